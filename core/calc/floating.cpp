/*
 * Software arithmetic on unpacked floating values, with each step recorded for the caller.
 * evaluate settles NaNs, infinities and zeros by rule and passes finite non-zero pairs to the add,
 * multiply or divide helper. Those build a 128-bit significand whose lowest bit stands for
 * anything lost below it, and roundExact alone turns that into a result with its flags. storeInto
 * sends a finished value through the same rounding a second time, as a store from the unit does.
 * Finite values keep bit 63 of sig set throughout and mean sig / 2^63 * 2^exp; the helpers rely on
 * this.
 */
#include "core/calc/floating.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace bitlayout {

namespace {

using detail::U128;

// The exact result before rounding: sig / 2^127 * 2^exp, bit 127 of sig set,
// its bit 0 jammed.
struct Exact {
    bool negative = false;
    int32_t exp = 0;
    U128 sig{};
};

constexpr bool isZero(U128 x) { return x.hi == 0 && x.lo == 0; }

constexpr U128 shiftLeft(U128 x, int n) {
    // The cases are split because shifting a 64-bit word by 64 is undefined: n = 0 would need x.lo
    // >> 64 in the last line.
    if (n <= 0) return x;
    if (n >= 128) return {0, 0};
    if (n >= 64) return {x.lo << (n - 64), 0};
    return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
}

// Bits shifted out are lost here, so a caller that needs them for the sticky bit has to save them
// first.
constexpr U128 shiftRight(U128 x, int n) {
    if (n <= 0) return x;
    if (n >= 128) return {0, 0};
    if (n >= 64) return {0, x.hi >> (n - 64)};
    return {x.hi >> n, (x.lo >> n) | (x.hi << (64 - n))};
}

constexpr int countLeadingZeros(U128 x) {
    return x.hi != 0 ? std::countl_zero(x.hi) : 64 + std::countl_zero(x.lo);
}

// Bit j of x counted from the top (j = 0 is bit 127); 0 outside.
constexpr bool bitFromTop(U128 x, int64_t j) {
    // Positions outside the word read as 0, which roundExact needs when it keeps no bits and its
    // guard position falls above the top.
    if (j < 0 || j > 127) return false;
    const int i = 127 - static_cast<int>(j);
    return i >= 64 ? ((x.hi >> (i - 64)) & 1u) != 0 : ((x.lo >> i) & 1u) != 0;
}

// Whether any bit from position j from the top down is set.
constexpr bool anyFrom(U128 x, int64_t j) {
    // A position above the top takes in the whole word.
    if (j <= 0) return !isZero(x);
    if (j >= 128) return false;
    return !isZero(shiftLeft(x, static_cast<int>(j)));
}

// The top n bits of x (0 < n <= 128), right-aligned.
constexpr WideBits topBits(U128 x, int n) {
    // For n = 24 this is bits 127 to 104, moved down to bits 23 to 0.
    const U128 t = shiftRight(x, 128 - n);
    return {t.hi, t.lo, n};
}

// A format without specials has no negative zero, so the sign is dropped there.
constexpr FloatValue zeroValue(bool negative, const FloatFormat& f) {
    return {FloatKind::Zero, negative && f.specials, 0, 0};
}

constexpr FloatValue infinityValue(bool negative) {
    return {FloatKind::Infinity, negative, 0, Ext80Traits::kIntegerBit};
}

// Bit 62 is the quiet bit. Setting it with the integer bit leaves the sign and the rest of the
// payload as they were.
FloatValue quieted(FloatValue nan, FpFlags& flags) {
    if ((nan.sig & 0x4000000000000000u) == 0) flags.invalid = true;  // signalling
    nan.sig |= 0xC000000000000000u;
    return nan;
}

bool isSignalling(const FloatValue& v) { return v.kind == FloatKind::NaN && (v.sig & 0x4000000000000000u) == 0; }

// The one exit: x rounded into f by `rule`, with the exceptions it raises.
RoundingStep roundExact(const Exact& x, const FloatFormat& f, RoundingRule rule, FloatValue& out, FpFlags& flags) {
    RoundingStep r;
    r.rule = rule;
    r.exp = x.exp;
    int64_t kept = f.precision;
    // With precision 24 and minExp -126, a value with exp -130 keeps 24 - 4 = 20 bits. At the
    // floor of -2 the guard and round positions both lie above the top, so the whole significand
    // counts as sticky: it rounds to zero but is still inexact.
    if (f.subnormals && x.exp < f.minExp) {
        // Below the smallest normal the last bit stays where it is there:
        // a bit fewer for each power of two further down.
        kept = std::max<int64_t>(int64_t{f.precision} - (int64_t{f.minExp} - x.exp), -2);
        r.subnormal = true;
    }
    r.kept = static_cast<int>(kept);
    if (kept > 0) r.keptBits = topBits(x.sig, r.kept).lo;
    r.guard = bitFromTop(x.sig, kept);
    r.round = bitFromTop(x.sig, kept + 1);
    r.sticky = anyFrom(x.sig, kept + 2);
    // Half up needs the guard bit alone. Ties to even also needs something below the guard or an
    // odd last kept bit; with kept = 0 an exact half therefore goes to zero.
    r.up = rule == RoundingRule::HalfUp ? r.guard : r.guard && (r.round || r.sticky || r.lastKept());
    const bool inexact = !r.exact();

    // The rounded value is (keptBits + up) * 2^(exp - kept + 1).
    int64_t ulpExp = int64_t{x.exp} - kept + 1;
    // When no bits are kept, rounding up gives k = 1, the smallest subnormal.
    uint64_t k = r.keptBits + (r.up ? 1u : 0u);
    // Rounding up all ones spills into a new bit. For 24 bits 0xFFFFFF becomes 0x1000000, which is
    // halved to 0x800000 with the exponent raised by one; for 64 bits the sum wraps to 0 and the
    // integer bit is put back by hand.
    if (r.up && kept > 0 && (kept == 64 ? k == 0 : (k >> kept) != 0)) {
        r.carry = true;
        k = kept == 64 ? Ext80Traits::kIntegerBit : k >> 1;
        ++ulpExp;
    }
    if (k == 0) {
        out = zeroValue(x.negative, f);
    } else {
        // Moves the top bit of k to bit 63 and adjusts the exponent to match: k = 3 has lz = 62,
        // so exp is ulpExp + 1 and sig 0xC000000000000000.
        const int lz = std::countl_zero(k);
        out = {FloatKind::Finite, x.negative, static_cast<int32_t>(ulpExp + 63 - lz), k << lz};
    }
    if (inexact) flags.inexact = true;

    // Tested after rounding, so a carry out of the largest significand overflows as well. The
    // result is an infinity even in a format without specials, and the caller has to turn that
    // into a failure.
    if (out.kind == FloatKind::Finite && out.exp > f.maxExp) {
        r.overflow = true;
        flags.overflow = true;
        flags.inexact = true;
        out = infinityValue(x.negative);
        return r;
    }
    if (!f.subnormals) {
        // Also tested after rounding: a value that rounds up to the smallest normal is kept.
        // Anything flushed is inexact, even if its bits fitted the precision.
        if (out.kind == FloatKind::Finite && out.exp < f.minExp) {
            r.flushed = true;
            flags.underflow = true;
            flags.inexact = true;
            out = zeroValue(x.negative, f);
        }
        return r;
    }
    // Tiny after rounding: the value rounded to the full precision with an
    // unbounded exponent lies below the smallest normal. Just below it,
    // only a significand of all ones that rounds up reaches it.
    bool tiny = x.exp < f.minExp;
    if (x.exp == f.minExp - 1) {
        // The test needs the full precision, not the shorter r.keptBits. With precision 24, 24
        // ones followed by a set guard bit round up to 2^minExp and so are not tiny.
        const uint64_t top = topBits(x.sig, f.precision).lo;
        const uint64_t ones = f.precision == 64 ? ~uint64_t{0} : (uint64_t{1} << f.precision) - 1;
        const bool g = bitFromTop(x.sig, f.precision), rest = anyFrom(x.sig, f.precision + 1);
        const bool reaches = top == ones && (rule == RoundingRule::HalfUp ? g : g && (rest || (top & 1u) != 0));
        tiny = !reaches;
    }
    // A tiny result that is exact raises nothing.
    if (tiny && inexact) flags.underflow = true;
    return r;
}

// + and - of two finite non-zero values; `bNegative` is B's sign as added.
void addFinite(Evaluation& e, bool bNegative) {
    const FloatFormat& f = e.format;
    AlignSteps& s = e.align;
    FloatValue big = e.a, small = e.b;
    bool bigNegative = e.a.negative;
    s.subtract = e.a.negative != bNegative;
    // Puts the larger magnitude first, so the difference below can't go negative and the result
    // takes that operand's sign. Comparing exponents first is valid because both significands are
    // normalised.
    if (small.exp > big.exp || (small.exp == big.exp && small.sig > big.sig)) {
        std::swap(big, small);
        bigNegative = bNegative;
        s.swapped = true;
    }
    s.expDiff = big.exp - small.exp;
    const U128 large{big.sig, 0};
    // Up to an exponent difference of 64 no bit is lost. Beyond that a subtraction cancels at most
    // one leading bit, so the jammed bit stays well below the guard and round bits.
    const U128 aligned = shiftRightJam(small.sig, 0, s.expDiff);
    const int p = f.precision;
    s.shifted = topBits(aligned, p);
    s.guard = bitFromTop(aligned, p);
    s.round = bitFromTop(aligned, p + 1);
    s.sticky = anyFrom(aligned, p + 2);

    Exact x{bigNegative, big.exp, {}};
    if (!s.subtract) {
        U128 sum{large.hi + aligned.hi, large.lo + aligned.lo};
        if (sum.lo < large.lo) ++sum.hi;
        // A sum that comes out smaller than one of its terms has wrapped past 128 bits.
        const bool carry = sum.hi < large.hi || (sum.hi == large.hi && sum.lo < large.lo);
        const WideBits top = topBits(sum, p);
        // The recorded sum has p + 1 bits, before normalising. The carry is bit p, which for p =
        // 64 lands in the upper word.
        s.sum = {carry && p == 64 ? 1u : top.hi, top.lo | (carry && p < 64 ? uint64_t{1} << p : 0u), p + 1};
        s.sumGuard = bitFromTop(sum, p);
        s.sumRound = bitFromTop(sum, p + 1);
        s.sumSticky = anyFrom(sum, p + 2);
        if (carry) {
            // The shift makes room for the carry, and the bit it drops is ORed back for the sticky
            // bit. For 1.5 + 1.5 the upper word wraps to 0x8000000000000000, is shifted to
            // 0x4000000000000000 and becomes 0xC000000000000000 with the carry; exp 1 makes it 3.
            const bool lost = (sum.lo & 1u) != 0;
            sum = shiftRight(sum, 1);
            sum.hi |= Ext80Traits::kIntegerBit;
            sum.lo |= lost ? 1u : 0u;
            ++x.exp;
            s.normaliseShift = 1;
        }
        x.sig = sum;
    } else {
        // Equal magnitudes have to leave here, since roundExact needs bit 127 set and a zero has
        // no leading bit. To nearest, the sum is +0.
        if (s.expDiff == 0 && big.sig == small.sig) {
            e.special = SpecialCase::Cancellation;
            e.result = zeroValue(false, f);
            return;
        }
        U128 diff{large.hi - aligned.hi, large.lo - aligned.lo};
        if (large.lo < aligned.lo) --diff.hi;
        s.sum = topBits(diff, p);
        s.sumGuard = bitFromTop(diff, p);
        s.sumRound = bitFromTop(diff, p + 1);
        s.sumSticky = anyFrom(diff, p + 2);
        // Cancellation can clear many leading bits. 1 - 0.75 leaves 0x2000000000000000 in the
        // upper word, so lz is 2 and the result is 1.0 * 2^-2.
        const int lz = countLeadingZeros(diff);
        x.sig = shiftLeft(diff, lz);
        x.exp -= lz;
        s.normaliseShift = -lz;
    }
    e.rounded = true;
    e.rounding = roundExact(x, f, RoundingRule::TiesToEven, e.result, e.flags);
}

void multiplyFinite(Evaluation& e) {
    const int p = e.format.precision;
    MultiplySteps& s = e.multiply;
    // Both factors lie in [2^63, 2^64), so the exact product lies in [2^126, 2^128) and one shift
    // at most normalises it. 1.5 * 1.5 gives 2.25 * 2^126: bit 127 is set, and the result is 1.125
    // with the exponent raised by one.
    const U128 product = detail::mul64x64(e.a.sig, e.b.sig);  // product / 2^126 * 2^(expA + expB)
    s.product = topBits(product, 2 * p);
    s.expSum = e.a.exp + e.b.exp;
    s.carry = (product.hi & Ext80Traits::kIntegerBit) != 0;
    Exact x{e.a.negative != e.b.negative, s.expSum + (s.carry ? 1 : 0), s.carry ? product : shiftLeft(product, 1)};
    e.rounded = true;
    e.rounding = roundExact(x, e.format, RoundingRule::TiesToEven, e.result, e.flags);
}

void divideFinite(Evaluation& e) {
    const int p = e.format.precision;
    DivideSteps& s = e.divide;
    const uint64_t d = e.b.sig;
    uint64_t r = e.a.sig;
    s.expDiff = e.a.exp - e.b.exp;
    s.belowOne = r < d;
    s.divisor = d;
    // Restoring long division, one quotient bit a step, until the kept
    // bits, the guard and the round bit are there. Both significands lie
    // in [2^63, 2^64), so the first 1 comes at the first or second step.
    U128 q{0, 0};
    int bits = 0;
    if (!s.belowOne) {
        r -= d;
        q.lo = 1;
        bits = 1;
    }
    // If the first quotient digit was 0, the first step here gives a 1, because 2r >= 2^64 > d.
    // The quotient thus has exactly p + 2 bits from its leading 1.
    while (bits < p + 2) {
        // 2r may not fit in 64 bits; 2r - d always does, since r < d.
        const bool top = (r & kHalf) != 0;
        // When the top bit is shifted out, the subtraction wraps modulo 2^64 and still leaves the
        // right remainder.
        r <<= 1;
        const bool one = top || r >= d;
        if (one) r -= d;
        q = shiftLeft(q, 1);
        q.lo |= one ? 1u : 0u;
        ++bits;
    }
    s.quotient = {q.hi, q.lo, p + 2};
    s.remainder = r;
    // Puts the leading 1 at bit 127. A remainder that isn't zero is jammed into bit 0, far below
    // the round bit, so an inexact quotient is never taken for a tie.
    U128 sig = shiftLeft(q, 128 - (p + 2));
    sig.lo |= r != 0 ? 1u : 0u;
    Exact x{e.a.negative != e.b.negative, s.expDiff - (s.belowOne ? 1 : 0), sig};
    e.rounded = true;
    e.rounding = roundExact(x, e.format, RoundingRule::TiesToEven, e.result, e.flags);
}

}  // namespace

// Operands must already fit f, because several special cases return one of them unrounded. The
// order matters: NaNs, then infinities, then zeros, so that the helpers see only finite non-zero
// values.
Evaluation evaluate(Operation op, FloatValue a, FloatValue b, const FloatFormat& f, bool x87Nan) {
    Evaluation e;
    e.format = f;
    e.a = a;
    e.b = b;
    // Leaves e.rounded false, and passes zeros through zeroValue so that their sign suits the
    // format.
    const auto decided = [&](SpecialCase c, FloatValue v) {
        e.special = c;
        e.result = v.kind == FloatKind::Zero ? zeroValue(v.negative, f) : v;
    };
    if (a.kind == FloatKind::NaN || b.kind == FloatKind::NaN) {
        // Without the x87 rule the first operand wins if both are NaNs.
        FloatValue n = a.kind == FloatKind::NaN ? a : b;
        if (x87Nan && a.kind == FloatKind::NaN && b.kind == FloatKind::NaN) {
            // The x87's choice: a quiet NaN over a signalling one, else the
            // larger significand, else the positive one.
            if (isSignalling(a) != isSignalling(b))
                n = isSignalling(a) ? b : a;
            else if ((b.sig << 1) != (a.sig << 1))
                n = (b.sig << 1) > (a.sig << 1) ? b : a;
            else
                n = a.negative ? b : a;
        }
        // Looks at both operands, since the chosen NaN may be quiet while the other one is
        // signalling.
        if (isSignalling(a) || isSignalling(b)) e.flags.invalid = true;
        decided(SpecialCase::NaNOperand, quieted(n, e.flags));
        return e;
    }
    const auto invalid = [&] {
        e.flags.invalid = true;
        decided(SpecialCase::Invalid, kDefaultNaN);
    };
    const bool aInf = a.kind == FloatKind::Infinity, bInf = b.kind == FloatKind::Infinity;
    const bool aZero = a.kind == FloatKind::Zero, bZero = b.kind == FloatKind::Zero;
    switch (op) {
        case Operation::Add:
        case Operation::Subtract: {
            // Subtraction is addition with B's sign flipped, so the sign rules below serve both.
            const bool bNegative = op == Operation::Subtract ? !b.negative : b.negative;
            if (aInf || bInf) {
                if (aInf && bInf && a.negative != bNegative) return invalid(), e;
                decided(SpecialCase::Infinity, infinityValue(aInf ? a.negative : bNegative));
                return e;
            }
            // To nearest, a sum of zeros is -0 only when both are -0.
            if (aZero && bZero) return decided(SpecialCase::Zero, zeroValue(a.negative && bNegative, f)), e;
            if (aZero) return decided(SpecialCase::Zero, FloatValue{b.kind, bNegative, b.exp, b.sig}), e;
            if (bZero) return decided(SpecialCase::Zero, a), e;
            addFinite(e, bNegative);
            return e;
        }
        case Operation::Multiply: {
            const bool negative = a.negative != b.negative;
            if (aInf || bInf) {
                if (aZero || bZero) return invalid(), e;
                return decided(SpecialCase::Infinity, infinityValue(negative)), e;
            }
            if (aZero || bZero) return decided(SpecialCase::Zero, zeroValue(negative, f)), e;
            multiplyFinite(e);
            return e;
        }
        case Operation::Divide: {
            const bool negative = a.negative != b.negative;
            // Tested before the zero divisor: an infinity divided by zero is an infinity and does
            // not raise divByZero.
            if (aInf) {
                if (bInf) return invalid(), e;
                return decided(SpecialCase::Infinity, infinityValue(negative)), e;
            }
            if (bInf) return decided(SpecialCase::Infinity, zeroValue(negative, f)), e;
            if (bZero) {
                if (aZero) return invalid(), e;
                e.flags.divByZero = true;
                return decided(SpecialCase::DivisionByZero, infinityValue(negative)), e;
            }
            if (aZero) return decided(SpecialCase::Zero, zeroValue(negative, f)), e;
            divideFinite(e);
            return e;
        }
    }
    return e;
}

// The second rounding of a value that the unit has already rounded. Infinities pass unchanged even
// if f has none, so the caller must check the kind.
StoreResult storeInto(FloatValue x, const FloatFormat& f, RoundingRule rule) {
    StoreResult s;
    switch (x.kind) {
        case FloatKind::NaN: s.result = quieted(x, s.flags); return s;
        case FloatKind::Infinity: s.result = x; return s;
        case FloatKind::Zero: s.result = zeroValue(x.negative, f); return s;
        case FloatKind::Finite: break;
    }
    s.rounded = true;
    s.rounding = roundExact({x.negative, x.exp, {x.sig, 0}}, f, rule, s.result, s.flags);
    return s;
}

FloatValue loadIntoUnit(FloatValue v, FpFlags& flags) { return v.kind == FloatKind::NaN ? quieted(v, flags) : v; }

Dyadic toDyadic(const FloatValue& v) {
    // Infinities and NaNs come out with a zero significand, so the kind has to be tested before
    // the number is used.
    if (v.kind != FloatKind::Finite) return {v.negative, 0, 0};
    return {v.negative, v.sig, v.exp - 63};
}

FloatValue fromDyadic(const Dyadic& d) {
    if (d.sig == 0) return {FloatKind::Zero, d.negative, 0, 0};
    // Normalises as it converts: sig 1 with exp2 0 has lz = 63, giving exp 0 and only bit 63 set,
    // which is 1.0.
    const int lz = std::countl_zero(d.sig);
    return {FloatKind::Finite, d.negative, d.exp2 + 63 - lz, d.sig << lz};
}

// Packs without rounding; a denormal's low bits are shifted out, so v must have been rounded to
// the extended format before.
Ext80 toExt80(const FloatValue& v) {
    const uint16_t sign = v.negative ? Ext80Traits::kSignMask : 0;
    switch (v.kind) {
        case FloatKind::Zero: return {sign, 0};
        case FloatKind::Infinity: return {static_cast<uint16_t>(sign | Ext80Traits::kMaxExp), Ext80Traits::kIntegerBit};
        case FloatKind::NaN:
            return {static_cast<uint16_t>(sign | Ext80Traits::kMaxExp), v.sig | Ext80Traits::kIntegerBit};
        case FloatKind::Finite: break;
    }
    const int32_t biased = v.exp + Ext80Traits::kBias;
    if (biased >= 1) return {static_cast<uint16_t>(sign | static_cast<uint32_t>(biased)), v.sig};
    // A denormal: exponent field 0 counts as 1.
    return {sign, 1 - biased >= 64 ? 0 : v.sig >> (1 - biased)};
}

FloatValue fromExt80(Ext80 x) {
    // The integer bit is ignored in telling infinities from NaNs and is set in the result either
    // way.
    if (x.exp() == Ext80Traits::kMaxExp)
        return (x.sig << 1) != 0 ? FloatValue{FloatKind::NaN, x.sign(), 0, x.sig | Ext80Traits::kIntegerBit}
                                 : infinityValue(x.sign());
    if (x.sig == 0) return {FloatKind::Zero, x.sign(), 0, 0};
    // Exponent field 0 counts as 1. Normalising covers denormals and also patterns with a non-zero
    // exponent and a clear integer bit. The smallest denormal, sig 1, gives 1 - 63 - 16383 =
    // -16445.
    const Normalised n = normalise(x.exp() == 0 ? 1 : x.exp(), x.sig);
    return {FloatKind::Finite, x.sign(), n.exp - Ext80Traits::kBias, n.sig};
}

}  // namespace bitlayout
