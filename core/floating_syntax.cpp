#include "core/floating_syntax.h"

#include <cstdint>
#include <limits>

#include "core/pow10.h"

namespace bitlayout {

namespace {

constexpr Ext80 kTen{0x4002, 0xA000000000000000u};

// The exponent is read only while it stays below this before its last digit.
constexpr int kExponentStop = 500;
// At or below this scale the value is zero whatever its digits were.
constexpr int64_t kScaleCut = -5120;
// Significant digits that always fit in 64 bits: 10^19 - 1 < 2^64 - 1.
constexpr int kFastDigits = 19;
// The scales one entry of P0 or D0 covers.
constexpr int64_t kFastScale = 31;

bool isDigit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'} < 10u; }
unsigned digitOf(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

bool startsWith(const char* p, const char* end, std::string_view prefix) {
    if (static_cast<size_t>(end - p) < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (p[i] != prefix[i]) return false;
    return true;
}

// Leading zeros leave the value at 0 whatever the path, so a run of them
// is passed over eight bytes at a time.
const char* skipZeros(const char* p, const char* end) {
    constexpr uint64_t kEightZeros = 0x3030303030303030u;
    while (end - p >= 8) {
        uint64_t eight = 0;
        for (int i = 0; i < 8; ++i) eight |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        if (eight != kEightZeros) break;
        p += 8;
    }
    while (p != end && *p == '0') ++p;
    return p;
}

// v <- v * 10 + d, each step rounded to extended. While v fits in 64 bits
// every step is exact, so the digits are gathered in an integer until the
// next one would not fit, which gives the same bits much faster.
class DigitAccumulator {
public:
    explicit DigitAccumulator(uint64_t start = 0) : small_(start) {}

    // False once the value has overflowed: the text is rejected then.
    bool push(unsigned d) {
        if (!wide_) {
            // small_ * 10 + d fits in 64 bits (2^64 - 1 = 1844674407370955161 * 10 + 5).
            constexpr uint64_t kLimit = std::numeric_limits<uint64_t>::max() / 10;
            if (small_ < kLimit || (small_ == kLimit && d <= 5)) {
                small_ = small_ * 10 + d;
                return true;
            }
            value_ = ext80FromUint(small_);
            wide_ = true;
        }
        value_ = mul(value_, kTen, flags_);
        value_ = add(value_, ext80FromUint(d), flags_);
        return !(flags_.overflow || flags_.invalid);
    }
    Ext80 value() const { return wide_ ? value_ : ext80FromUint(small_); }
    FpFlags& flags() { return flags_; }

private:
    uint64_t small_;
    bool wide_ = false;
    Ext80 value_{};
    FpFlags flags_{};
};

// 10^|k| = P0[|k| % 32] * P1[(|k| / 32) % 16] * P2[|k| / 512]; a factor of
// 1 is skipped, which leaves every bit as it was.
Ext80 scale(Ext80 v, int64_t k, FpFlags& flags) {
    if (k <= kScaleCut) return Ext80{};
    if (k == 0) return v;
    const auto m = static_cast<uint64_t>(k < 0 ? -k : k);
    const size_t i0 = m % 32, i1 = (m / 32) % 16, i2 = m / 512;
    if (k > 0) {
        if (i0 != 0) v = mul(v, P0[i0], flags);
        if (i1 != 0) v = mul(v, P1[i1], flags);
        if (i2 != 0) v = mul(v, P2[i2], flags);
    } else {
        if (i0 != 0) v = div(v, D0[i0], flags);
        if (i1 != 0) v = div(v, D1[i1], flags);
        if (i2 != 0) v = div(v, D2[i2], flags);
    }
    return v;
}

// The digits of the text, read either way: the fast way gathers up to 19
// significant digits in a plain loop and moves to the accumulator only when
// more follow; the general way pushes every digit through the accumulator.
enum class Path { Fast, General };

template <Path kPath>
std::optional<Ext80> parse(std::string_view text, DecimalSeparator separator) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const mantissa = p;

    // Fast: w holds the significant digits read so far, `budget` how many
    // more fit; `many` says the accumulator has taken over.
    uint64_t w = 0;
    int budget = kFastDigits;
    bool many = kPath == Path::General;
    DigitAccumulator acc;
    const auto gather = [&]() -> bool {
        if (!many) {
            const char* const stop = end - p > budget ? p + budget : end;
            const char* const first = p;
            while (p != stop && isDigit(*p)) w = w * 10 + digitOf(*p++);
            budget -= static_cast<int>(p - first);
            if (p == end || !isDigit(*p)) return true;
            many = true;
            acc = DigitAccumulator(w);
        }
        for (; p != end && isDigit(*p); ++p)
            if (!acc.push(digitOf(*p))) return false;
        return true;
    };

    if constexpr (kPath == Path::Fast) p = skipZeros(p, end);
    if (!gather()) return std::nullopt;
    int64_t fractionDigits = 0;
    if (startsWith(p, end, separator.text())) {
        p += separator.text().size();
        const char* const fraction = p;
        if (kPath == Path::Fast && w == 0) p = skipZeros(p, end);  // not yet significant
        if (!gather()) return std::nullopt;
        fractionDigits = p - fraction;
    }
    if (p == mantissa) return std::nullopt;  // neither digits nor separator

    int64_t exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        while (p != end && isDigit(*p)) {
            exponent = exponent * 10 + digitOf(*p++);
            if (exponent >= kExponentStop) break;
        }
        if (negativeExponent) exponent = -exponent;
    }
    while (p != end && *p == ' ') ++p;
    if (p != end) return std::nullopt;

    const int64_t k = exponent - fractionDigits;
    Ext80 v;
    if (!many) {
        // At most 19 significant digits: w is exactly what the accumulator
        // would hold. With |k| <= 31 the scale is one table entry, P0[|k|]
        // or D0[|k|]; 0 stays 0 at any scale.
        FpFlags flags;
        if (w == 0) {
            v = Ext80{};
        } else if (k >= -kFastScale && k <= kFastScale) {
            v = ext80FromUint(w);
            if (k > 0) v = mul(v, P0[static_cast<size_t>(k)], flags);
            if (k < 0) v = div(v, D0[static_cast<size_t>(-k)], flags);
        } else {
            v = scale(ext80FromUint(w), k, flags);
            if (flags.overflow || flags.invalid) return std::nullopt;
        }
    } else {
        FpFlags& flags = acc.flags();
        v = scale(acc.value(), k, flags);
        if (flags.overflow || flags.invalid) return std::nullopt;
    }
    return negative ? negate(v) : v;
}

}  // namespace

std::optional<Ext80> parseFloating(std::string_view text, DecimalSeparator separator) {
    return parse<Path::Fast>(text, separator);
}

namespace detail {
std::optional<Ext80> parseFloatingGeneral(std::string_view text, DecimalSeparator separator) {
    return parse<Path::General>(text, separator);
}
}  // namespace detail

}  // namespace bitlayout
