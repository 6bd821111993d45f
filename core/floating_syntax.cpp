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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWith(std::string_view text, size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (text[pos + i] != prefix[i]) return false;
    return true;
}

// v <- v * 10 + d, each step rounded to extended. While v fits in 64 bits
// every step is exact, so the digits are gathered in an integer until the
// next one would not fit, which gives the same bits much faster.
class DigitAccumulator {
public:
    void push(unsigned d) {
        if (!wide_) {
            // small_ * 10 + d fits in 64 bits (2^64 - 1 = 1844674407370955161 * 10 + 5).
            constexpr uint64_t kLimit = std::numeric_limits<uint64_t>::max() / 10;
            if (small_ < kLimit || (small_ == kLimit && d <= 5)) {
                small_ = small_ * 10 + d;
                return;
            }
            value_ = ext80FromUint(small_);
            wide_ = true;
        }
        value_ = mul(value_, kTen, flags_);
        value_ = add(value_, ext80FromUint(d), flags_);
    }
    bool overflowed() const { return flags_.overflow || flags_.invalid; }
    Ext80 value() const { return wide_ ? value_ : ext80FromUint(small_); }
    FpFlags& flags() { return flags_; }

private:
    uint64_t small_ = 0;
    bool wide_ = false;
    Ext80 value_{};
    FpFlags flags_{};
};

}  // namespace

std::optional<Ext80> parseFloating(std::string_view text, DecimalSeparator separator) {
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n && text[pos] == ' ') ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    DigitAccumulator acc;
    const size_t mantissaStart = pos;
    for (; pos < n && isDigit(text[pos]); ++pos) {
        acc.push(static_cast<unsigned>(text[pos] - '0'));
        if (acc.overflowed()) return std::nullopt;
    }
    int64_t fractionDigits = 0;
    if (startsWith(text, pos, separator.text())) {
        pos += separator.text().size();
        for (; pos < n && isDigit(text[pos]); ++pos, ++fractionDigits) {
            acc.push(static_cast<unsigned>(text[pos] - '0'));
            if (acc.overflowed()) return std::nullopt;
        }
    }
    if (pos == mantissaStart) return std::nullopt;  // neither digits nor separator

    int64_t exponent = 0;
    if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        while (pos < n && isDigit(text[pos])) {
            exponent = exponent * 10 + (text[pos] - '0');
            ++pos;
            if (exponent >= kExponentStop) break;
        }
        if (negativeExponent) exponent = -exponent;
    }
    while (pos < n && text[pos] == ' ') ++pos;
    if (pos != n) return std::nullopt;

    Ext80 v = acc.value();
    FpFlags& flags = acc.flags();
    const int64_t k = exponent - fractionDigits;
    if (k <= kScaleCut) {
        v = Ext80{};
    } else if (k != 0) {
        // 10^|k| = P0[|k| % 32] * P1[(|k| / 32) % 16] * P2[|k| / 512]; a
        // factor of 1 is skipped, which leaves every bit as it was.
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
    }
    if (flags.overflow || flags.invalid) return std::nullopt;
    return negative ? negate(v) : v;
}

}  // namespace bitlayout
