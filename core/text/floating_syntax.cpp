#include "core/text/floating_syntax.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/arith/rounding.h"
#include "core/text/floating_scan.h"
#include "core/text/pow10.h"

namespace bitlayout {

namespace {

constexpr Ext80 kTen{0x4002, 0xA000000000000000u};

// At or below this scale the value is zero whatever its digits were.
constexpr int64_t kScaleCut = -5120;
// Significant digits that always fit in 64 bits: 10^19 - 1 < 2^64 - 1.
constexpr int kFastDigits = 19;
// The scales the first two tables cover: 10^|k| = P0[|k| % 32] * P1[|k| / 32];
// up to 31, one entry of P0 or D0.
constexpr int64_t kFastScale = 511;
constexpr int64_t kOneEntry = 31;

using syntax::digitOf;
using syntax::isDigit;
using syntax::kExponentStop;
using syntax::skipZeros;
using syntax::startsWith;

// A positive normal value from its biased exponent and its significand
// with the bits below it, rounded to nearest even. Only for exponents well
// inside the format, where neither overflow nor underflow can happen. The
// exponent stays a full-width integer between the steps of a scaling (as
// the 16-bit field of an Ext80 it went through the stack and came back in
// a wider load, which waited for the narrow store).
Normalised roundInside(int32_t exp, uint64_t sig, uint64_t extra) {
    if (roundsUp(sig, extra) && ++sig == 0) {
        sig = Ext80Traits::kIntegerBit;
        ++exp;
    }
    return {exp, sig};
}

Ext80 toExt80(Normalised v) { return Ext80{static_cast<uint16_t>(v.exp), v.sig}; }

// v * f and v / d for positive normal values whose result lies far
// inside the extended range: the exact product (64 x 64 -> 128 bits) or
// the exact quotient with its remainder (through the divisor's
// reciprocal), normalised and rounded once to 64 bits, as mul and div do
// it for such operands.
[[gnu::always_inline]] inline Normalised mulInside(Normalised v, const Ext80& f) {
    using T = Ext80Traits;
    detail::U128 p = detail::mul64x64(v.sig, f.sig);
    int32_t exp = v.exp + f.exp() - (T::kBias - 1);
    if ((p.hi & T::kIntegerBit) == 0) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exp;
    }
    return roundInside(exp, p.hi, p.lo);
}

[[gnu::always_inline]] inline Normalised divInside(Normalised v, const Divisor& d) {
    using T = Ext80Traits;
    const int32_t exp = v.exp + T::kBias - d.value.exp();
    uint64_t rem = 0;
    if (v.sig >= d.value.sig) {
        // sig * 2^64 / d in [2^64, 2^65): the bit below the 64 kept ones is
        // the quotient's lowest.
        const uint64_t q = detail::div128by64Reciprocal(v.sig - d.value.sig, d.value.sig, d.reciprocal, rem);
        return roundInside(exp, T::kIntegerBit | (q >> 1), (q << 63) | (rem != 0 ? 1u : 0u));
    }
    const uint64_t q = detail::div128by64Reciprocal(v.sig, d.value.sig, d.reciprocal, rem);
    // One more quotient bit from 2 * rem against d (rem < d, so 2 * rem - d fits).
    const bool half = (rem >> 63) != 0 || (rem << 1) >= d.value.sig;
    const uint64_t rest = half ? (rem << 1) - d.value.sig : (rem << 1);
    return roundInside(exp - 1, q, (half ? uint64_t{1} << 63 : 0u) | (rest != 0 ? 1u : 0u));
}

// v * 10^k for 31 < |k| <= 511, as fastScale says; out of its line.
[[gnu::noinline]] Normalised twoEntries(Normalised v, int64_t k) {
    const auto m = static_cast<size_t>(k < 0 ? -k : k);
    const size_t i0 = m % 32, i1 = m / 32;
    if (k > 0) {
        if (i0 != 0) v = mulInside(v, P0[i0]);
        return mulInside(v, P1[i1]);
    }
    if (i0 != 0) v = divInside(v, D0[i0]);
    return divInside(v, D1[i1]);
}

// v * 10^k for a positive normal v and any scale, the entries taken as
// fastScale takes them, while every step's result stays inside the range:
// the product or quotient of two normal values has, before and after its
// rounding, an exponent known to within one from theirs, so a step whose
// result cannot come near either end gives mul's or div's bits (as in
// fastScale). Nothing when one could; the general path decides then.
std::optional<Normalised> entriesInside(Normalised v, int64_t k) {
    using T = Ext80Traits;
    const auto m = static_cast<size_t>(k < 0 ? -k : k);
    if (m >= 5120) return std::nullopt;
    const std::array<size_t, 3> index = scaleEntries(m);
    constexpr int32_t kLow = 2, kHigh = T::kMaxExp - 2;
    for (int table = 0; table < 3; ++table) {
        const size_t i = index[static_cast<size_t>(table)];
        if (i == 0) continue;
        if (k > 0) {
            const Ext80& f = powerEntry(table, i);
            const int32_t e = v.exp + f.exp() - T::kBias;  // the result's, give or take one
            if (e - 1 < kLow || e + 1 > kHigh) return std::nullopt;
            v = mulInside(v, f);
        } else {
            const Divisor& d = divisorEntry(table, i);
            const int32_t e = v.exp + T::kBias - d.value.exp();
            if (e - 1 < kLow || e + 1 > kHigh) return std::nullopt;
            v = divInside(v, d);
        }
    }
    return v;
}

// The fast path: w * 10^k for 0 < w < 10^19 and 0 < |k| <= 511. It gives
// the bits of the general path, ext80FromUint(w) then scaleByPowerOfTen,
// for these reasons:
// - w < 2^64, so the accumulator would hold w exactly (the digits fit in
//   64 bits at every step) and ext80FromUint(w) is w itself.
// - The scale is at most two table entries, P0[|k| % 32] then P1[|k| / 32]
//   (or D0, D1), the entries the general path takes in the same order; the
//   third factor is 1 and skipped there too, and so is any other factor 1.
// - mul and div are correctly rounded: the exact product or quotient is
//   rounded once to 64 bits, here as there, with the same normalisation
//   and the same exponent arithmetic (mulInside, divInside).
// - Every operand and result lies between 10^-511 and 10^530, far inside
//   the extended range (about 10^-4951 to 10^4932), so none of their
//   special cases (zeros, infinities, NaNs, subnormal operands or results,
//   overflow) can arise; their flags stay clear, which the general path
//   would have checked.
// The same single rounding into the stored format then follows either way.
[[gnu::always_inline]] inline Ext80 fastScale(uint64_t w, int64_t k) {
    const int shift = std::countl_zero(w);
    const Normalised v{Ext80Traits::kBias + 63 - shift, w << shift};
    if (k >= -kOneEntry && k <= kOneEntry) {
        // One entry, the scale most texts have.
        return toExt80(k > 0 ? mulInside(v, P0[static_cast<size_t>(k)]) : divInside(v, D0[static_cast<size_t>(-k)]));
    }
    return toExt80(twoEntries(v, k));
}

// The digits of the text, read one of three ways: the short way, for texts
// of at most 19 characters, gathers every digit in an integer; the long
// way gathers up to 19 significant digits in one and hands over to the
// accumulator when more follow, whose wide steps then take short cuts; the
// general way pushes every digit through the accumulator as mul and add.
enum class Path { Short, Long, General };

// v <- v * 10 + d, each step rounded to extended. While v fits in 64 bits
// every step is exact, so the digits are gathered in an integer until the
// next one would not fit, which gives the same bits much faster.
template <Path kPath>
class DigitAccumulator {
public:
    explicit DigitAccumulator(uint64_t start = 0) : small_(start) {}

    // False once the value has overflowed: the text is rejected then.
    bool push(unsigned d) {
        using T = Ext80Traits;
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
        // Near the top of the range, where the product may overflow, and on
        // the general path: mul and add themselves.
        if (kPath == Path::General || value_.exp() >= T::kMaxExp - 5) {
            value_ = mul(value_, kTen, flags_);
            value_ = add(value_, ext80FromUint(d), flags_);
            return !(flags_.overflow || flags_.invalid);
        }
        // v * 10 as mul rounds it: v is normal and at least 2^60, so
        // sig * 10 has 67 or 68 bits, rounded once to 64 bits.
        const detail::U128 t = detail::mul64x64(value_.sig, 10);
        const int n = t.hi >= 8 ? 4 : 3;
        value_ = toExt80(roundInside(value_.exp() + n, (t.hi << (64 - n)) | (t.lo >> n), t.lo << (64 - n)));
        // + d: once the last place of v is worth 32 or more, d <= 9 is less
        // than half of it and the sum rounds back to v.
        if (value_.exp() < T::kBias + 63 + 5) {
            value_ = add(value_, ext80FromUint(d), flags_);
            return !(flags_.overflow || flags_.invalid);
        }
        return true;
    }
    // Past digits that leave the value as it is but for the step "* 10"
    // (the value far below overflow, and too large for a digit to change
    // it): the steps of push, in registers. Through the object, it went to
    // memory and came back at every digit, as the text's bytes may alias
    // it, which put a store and a load on the chain from one digit's value
    // to the next.
    const char* timesTenRun(const char* p, const char* end) {
        using T = Ext80Traits;
        if (kPath == Path::General || !wide_) return p;
        int32_t exp = value_.exp();
        uint64_t sig = value_.sig;
        while (p != end && isDigit(*p) && exp >= T::kBias + 63 + 5 && exp < T::kMaxExp - 5) {
            const detail::U128 t = detail::mul64x64(sig, 10);
            const int n = t.hi >= 8 ? 4 : 3;
            const Normalised r = roundInside(exp + n, (t.hi << (64 - n)) | (t.lo >> n), t.lo << (64 - n));
            exp = r.exp;
            sig = r.sig;
            ++p;
        }
        value_ = toExt80({exp, sig});
        return p;
    }
    Ext80 value() const { return wide_ ? value_ : ext80FromUint(small_); }
    FpFlags& flags() { return flags_; }

private:
    uint64_t small_;
    bool wide_ = false;
    Ext80 value_{};
    FpFlags flags_{};
};

// Up to `budget` more digits into w, in a plain loop: 19 digits always fit.
const char* gatherDigits(const char* p, const char* end, int budget, uint64_t& w) {
    const char* const stop = end - p > budget ? p + budget : end;
    while (p != stop && isDigit(*p)) w = w * 10 + digitOf(*p++);
    return p;
}

// The whole run of digits into w, for a text too short to hold more than 19.
const char* gatherAllDigits(const char* p, const char* end, uint64_t& w) {
    while (p != end && isDigit(*p)) w = w * 10 + digitOf(*p++);
    return p;
}

// The rest of a run of digits through the accumulator; nullptr once the
// value overflows (the rest of the text cannot save it).
template <Path kPath>
const char* accumulateDigits(const char* p, const char* end, DigitAccumulator<kPath>& acc) {
    while (p != end && isDigit(*p)) {
        if (!acc.push(digitOf(*p++))) return nullptr;
        p = acc.timesTenRun(p, end);
    }
    return p;
}

template <Path kPath>
Ext80 parse(std::string_view text, DecimalSeparator separator);

// The general way scales through mul and div alone.
template <Path kPath>
Ext80 scaleWith(Ext80 v, int64_t k, FpFlags& flags) {
    return kPath == Path::General ? detail::scaleByPowerOfTenGeneral(v, k, flags) : scaleByPowerOfTen(v, k, flags);
}

// The texts of more than 19 characters, out of the short way's line.
[[gnu::noinline]] Ext80 parseLong(std::string_view text, DecimalSeparator separator) {
    return parse<Path::Long>(text, separator);
}

// The value of the text, or detail::kNoFloating.
template <Path kPath>
Ext80 parse(std::string_view text, DecimalSeparator separator) {
    // A text of at most 19 characters has at most 19 digits, so w holds
    // all of them exactly, leading zeros included (they leave it at 0),
    // with no count kept: the short way. Longer texts go the long way.
    if (kPath == Path::Short && text.size() > static_cast<size_t>(kFastDigits)) return parseLong(text, separator);
    const char* p = text.data();
    const char* const end = p + text.size();
    // Blanks, sign and exponent as syntax:: reads them (scanFloating, held
    // to the same texts by the tests), spelt out: called, they cost a short
    // text a tenth more and a run of a million zeros a third.
    while (p != end && *p == ' ') ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char* const mantissa = p;

    // w holds the significant digits gathered so far and `budget` how many
    // more fit; `many` says the accumulator has taken over.
    uint64_t w = 0;
    int budget = kFastDigits;
    bool many = kPath == Path::General;
    DigitAccumulator<kPath> acc;
    if (kPath == Path::Short) {
        p = gatherAllDigits(p, end, w);
    } else if (kPath == Path::Long) {
        if (p != end && *p == '0') p = skipZeros(p, end);
        const char* const first = p;
        p = gatherDigits(p, end, budget, w);
        budget -= static_cast<int>(p - first);
        if (p != end && isDigit(*p)) {
            many = true;
            acc = DigitAccumulator<kPath>(w);
        }
    }
    if (many && !(p = accumulateDigits(p, end, acc))) return detail::kNoFloating;
    int64_t fractionDigits = 0;
    if (startsWith(p, end, separator.text())) {
        p += separator.text().size();
        const char* const fraction = p;
        // The integer part's steps again, written out: as one shared function
        // (or lambda) they were not inlined and cost a tenth more per text.
        if (kPath == Path::Short) {
            p = gatherAllDigits(p, end, w);
        } else if (!many) {
            if (w == 0 && p != end && *p == '0') p = skipZeros(p, end);  // not significant yet
            const char* const first = p;
            p = gatherDigits(p, end, budget, w);
            budget -= static_cast<int>(p - first);
            if (p != end && isDigit(*p)) {
                many = true;
                acc = DigitAccumulator<kPath>(w);
            }
        }
        if (many && !(p = accumulateDigits(p, end, acc))) return detail::kNoFloating;
        fractionDigits = p - fraction;
    }
    if (p == mantissa) return detail::kNoFloating;  // neither digits nor separator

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
    if (p != end) return detail::kNoFloating;

    const int64_t k = exponent - fractionDigits;
    Ext80 v;
    if (!many) {
        // At most 19 significant digits: w is what the accumulator would
        // hold. 0 stays 0 at any scale.
        if (w == 0) {
            v = Ext80{};
        } else if (k == 0) {
            v = ext80FromUint(w);
        } else if (k >= -kFastScale && k <= kFastScale) {
            v = fastScale(w, k);
        } else {
            FpFlags flags;
            v = scaleWith<kPath>(ext80FromUint(w), k, flags);
            if (flags.overflow || flags.invalid) return detail::kNoFloating;
        }
    } else {
        FpFlags& flags = acc.flags();
        v = scaleWith<kPath>(acc.value(), k, flags);
        if (flags.overflow || flags.invalid) return detail::kNoFloating;
    }
    return negative ? negate(v) : v;
}

std::optional<Ext80> valueOrNothing(Ext80 v) {
    if (detail::isNoFloating(v)) return std::nullopt;
    return v;
}

}  // namespace

// 10^|k| = P0[|k| % 32] * P1[(|k| / 32) % 16] * P2[|k| / 512]; a factor of
// 1 is skipped, which leaves every bit as it was.
Ext80 scaleByPowerOfTen(Ext80 v, int64_t k, FpFlags& flags) {
    if (k <= kScaleCut) return Ext80{};
    if (k == 0) return v;
    // A normal value at least 2^1800 inside both ends of the range, scaled
    // by at most 10^511 < 2^1700 in at most two entries: every operand and
    // result stays inside, where mulInside and divInside give mul's and
    // div's bits (see fastScale). Round to nearest even is symmetric, so the
    // sign is put back after.
    constexpr uint16_t kInsideFrom = 1800, kInsideTo = Ext80Traits::kMaxExp - 1800;
    if (k >= -kFastScale && k <= kFastScale && v.exp() >= kInsideFrom && v.exp() <= kInsideTo &&
        (v.sig & Ext80Traits::kIntegerBit) != 0) {
        const Normalised n{v.exp(), v.sig};
        Ext80 r;
        if (k >= -kOneEntry && k <= kOneEntry)
            r = toExt80(k > 0 ? mulInside(n, P0[static_cast<size_t>(k)]) : divInside(n, D0[static_cast<size_t>(-k)]));
        else
            r = toExt80(twoEntries(n, k));
        r.signExp |= static_cast<uint16_t>(v.signExp & Ext80Traits::kSignMask);
        return r;
    }
    if (v.exp() != 0 && v.exp() < Ext80Traits::kMaxExp && (v.sig & Ext80Traits::kIntegerBit) != 0)
        if (const std::optional<Normalised> r = entriesInside({v.exp(), v.sig}, k)) {
            Ext80 out = toExt80(*r);
            out.signExp |= static_cast<uint16_t>(v.signExp & Ext80Traits::kSignMask);
            return out;
        }
    return detail::scaleByPowerOfTenGeneral(v, k, flags);
}

namespace detail {
Ext80 scaleByPowerOfTenGeneral(Ext80 v, int64_t k, FpFlags& flags) {
    if (k <= kScaleCut) return Ext80{};
    if (k == 0) return v;
    const auto m = static_cast<size_t>(k < 0 ? -k : k);  // below 5120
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
}  // namespace detail

std::optional<Ext80> parseFloating(std::string_view text, DecimalSeparator separator) {
    return valueOrNothing(parse<Path::Short>(text, separator));
}

namespace detail {
Ext80 parseFloatingOrNone(std::string_view text, DecimalSeparator separator) {
    return parse<Path::Short>(text, separator);
}

std::optional<Ext80> parseFloatingGeneral(std::string_view text, DecimalSeparator separator) {
    return valueOrNothing(parse<Path::General>(text, separator));
}
}  // namespace detail

}  // namespace bitlayout
