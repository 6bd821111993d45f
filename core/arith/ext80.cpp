#include "core/arith/ext80.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace bitlayout {

namespace {

using T = Ext80Traits;

// The x87 "real indefinite": what an invalid operation returns when masked.
constexpr Ext80 kDefaultNaN{0xFFFF, 0xC000000000000000u};

constexpr Ext80 pack(bool sign, int32_t exp, uint64_t sig) {
    return Ext80{static_cast<uint16_t>((sign ? T::kSignMask : 0u) | static_cast<uint32_t>(exp)), sig};
}

constexpr Ext80 infinity(bool sign) { return pack(sign, T::kMaxExp, T::kIntegerBit); }
constexpr Ext80 zero(bool sign) { return pack(sign, 0, 0); }

// A finite non-zero operand with its significand normalised (bit 63 set);
// subnormals, whose exponent is that of the smallest normal, 1, get
// exponents below 1.
using Unpacked = Normalised;

Unpacked unpack(Ext80 a) { return normalise(a.exp() == 0 ? 1 : a.exp(), a.sig); }

// Formats the x87 refuses as operands: a non-zero exponent without the
// integer bit (unnormals, pseudo-infinities, pseudo-NaNs).
bool unsupported(Ext80 a) { return a.exp() != 0 && (a.sig & T::kIntegerBit) == 0; }

Ext80 propagateNaN(Ext80 a, Ext80 b, FpFlags& flags) {
    const Ext80 n = a.isNaN() ? a : b;
    if ((n.sig & 0x4000000000000000u) == 0) flags.invalid = true;  // signalling
    return Ext80{n.signExp, n.sig | 0xC000000000000000u};
}

// A pseudo-denormal (exponent 0 with the integer bit set) has the value of
// the normal number with exponent 1, which is how the x87 writes it back.
Ext80 canonical(Ext80 a) {
    if (a.exp() == 0 && (a.sig & T::kIntegerBit) != 0) a.signExp |= 1;
    return a;
}

Ext80 invalid(FpFlags& flags) {
    flags.invalid = true;
    return kDefaultNaN;
}

// The one exit of every operation. The value is (sig + extra / 2^64) / 2^63
// * 2^(exp - bias) with bit 63 of sig set; exp may lie outside the format.
Ext80 roundPack(bool sign, int32_t exp, uint64_t sig, uint64_t extra, FpFlags& flags) {
    if (exp <= 0) {
        // Tiny: denormalise first, then round at the subnormal precision, as
        // the x87 does with underflow masked.
        const detail::U128 s = shiftRightJam(sig, extra, 1 - exp);
        sig = s.hi;
        extra = s.lo;
        if (extra != 0) {
            flags.inexact = true;
            flags.underflow = true;
        }
        if (roundsUp(sig, extra)) ++sig;  // cannot wrap: sig < 2^63 here
        return pack(sign, (sig & T::kIntegerBit) != 0 ? 1 : 0, sig);
    }
    if (extra != 0) flags.inexact = true;
    if (roundsUp(sig, extra)) {
        if (++sig == 0) {
            sig = T::kIntegerBit;
            ++exp;
        }
    }
    if (exp >= T::kMaxExp) {
        flags.overflow = true;
        flags.inexact = true;
        return infinity(sign);
    }
    return pack(sign, exp, sig);
}

// (hi:lo) / d with hi < d: one divq on x86-64, else two steps in base 2^32.
uint64_t div128by64(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    uint64_t q;
    __asm__("divq %[d]" : "=a"(q), "=d"(rem) : [d] "r"(d), "a"(lo), "d"(hi) : "cc");
    return q;
#else
    return detail::div128by64Portable(hi, lo, d, rem);
#endif
}

Ext80 addMagnitudes(bool sign, Unpacked a, Unpacked b, FpFlags& flags) {
    if (a.exp < b.exp) std::swap(a, b);
    const detail::U128 bs = shiftRightJam(b.sig, 0, a.exp - b.exp);
    uint64_t hi = a.sig + bs.hi;
    uint64_t lo = bs.lo;
    int32_t exp = a.exp;
    if (hi < a.sig) {  // carry out of bit 63
        lo = (lo >> 1) | (lo & 1u) | (hi << 63);
        hi = (hi >> 1) | T::kIntegerBit;
        ++exp;
    }
    return roundPack(sign, exp, hi, lo, flags);
}

Ext80 subtractMagnitudes(bool signA, Unpacked a, Unpacked b, FpFlags& flags) {
    bool sign = signA;
    if (a.exp < b.exp || (a.exp == b.exp && a.sig < b.sig)) {
        std::swap(a, b);
        sign = !sign;
    }
    if (a.exp == b.exp && a.sig == b.sig) return zero(false);
    const detail::U128 bs = shiftRightJam(b.sig, 0, a.exp - b.exp);
    uint64_t lo = 0 - bs.lo;
    uint64_t hi = a.sig - bs.hi - (bs.lo != 0 ? 1u : 0u);
    int32_t exp = a.exp;
    if (hi == 0) {
        hi = lo;
        lo = 0;
        exp -= 64;
    }
    const int shift = std::countl_zero(hi);
    if (shift > 0) {
        hi = (hi << shift) | (lo >> (64 - shift));
        lo <<= shift;
        exp -= shift;
    }
    return roundPack(sign, exp, hi, lo, flags);
}

}  // namespace

Ext80 loadExtended(std::span<const uint8_t> bytes) {
    return Ext80{static_cast<uint16_t>(littleEndian(bytes, 8, 2)), littleEndian(bytes, 0, 8)};
}

Decoded decodeExtended(Ext80 x) {
    constexpr uint64_t kFracMask = T::kIntegerBit - 1;
    constexpr uint64_t kQuiet = T::kIntegerBit >> 1;
    Decoded d;
    d.negative = x.sign();
    d.biasedExponent = x.exp();
    d.integerBit = (x.sig & T::kIntegerBit) != 0 ? 1 : 0;
    d.fraction = x.sig & kFracMask;
    d.significand = x.sig;
    setFields(d, kExtended80);
    d.exponent = x.exp() == 0 ? kExtended80.minExponent() : int32_t{x.exp()} - T::kBias;
    d.ulpExp2 = d.exponent - kExtended80.fracBits();
    const bool integerBit = d.integerBit != 0;
    if (x.exp() == T::kMaxExp) {
        d.payload = d.fraction & (kQuiet - 1);
        d.invalidOperand = !integerBit;
        if (!integerBit)
            d.valueClass = d.fraction == 0 ? ValueClass::PseudoInfinity : ValueClass::PseudoNaN;
        else if (d.fraction == 0)
            d.valueClass = ValueClass::Infinity;
        else if (x == kDefaultNaN)
            d.valueClass = ValueClass::Indefinite;
        else
            d.valueClass = (d.fraction & kQuiet) != 0 ? ValueClass::QuietNaN : ValueClass::SignallingNaN;
        return d;
    }
    if (x.exp() == 0)
        d.valueClass = x.sig == 0 ? ValueClass::Zero : integerBit ? ValueClass::PseudoDenormal : ValueClass::Denormal;
    else
        d.valueClass = integerBit ? ValueClass::Normal : ValueClass::Unnormal;
    d.invalidOperand = unsupported(x);
    d.value = Dyadic{d.negative, x.sig, d.ulpExp2};
    return d;
}

std::optional<Ext80> ext80FromDyadic(const Dyadic& d) {
    if (d.sig == 0) return zero(d.negative);
    // d = sig / 2^63 * 2^(exp - bias) once sig is normalised.
    const int shift = std::countl_zero(d.sig);
    const uint64_t sig = d.sig << shift;
    const int64_t exp = int64_t{d.exp2} + 63 - shift + T::kBias;
    if (exp >= T::kMaxExp) return std::nullopt;
    if (exp >= 1) return pack(d.negative, static_cast<int32_t>(exp), sig);
    // Tiny: denormalise, then round at the denormals' precision.
    const detail::U128 r = shiftRightJam(sig, 1 - exp > 200 ? 200 : static_cast<int32_t>(1 - exp));
    uint64_t kept = r.hi;
    if (roundsUp(kept, r.lo)) ++kept;  // cannot wrap: kept < 2^63 here
    // Rounding up to 2^63 reaches the smallest normal, exponent field 1.
    return pack(d.negative, (kept & T::kIntegerBit) != 0 ? 1 : 0, kept);
}

Ext80 ext80FromUint(uint64_t v) {
    if (v == 0) return zero(false);
    const Normalised n = normalise(T::kBias + 63, v);
    return pack(false, n.exp, n.sig);
}

Ext80 mul(Ext80 a, Ext80 b, FpFlags& flags) {
    const bool sign = a.sign() != b.sign();
    if (unsupported(a) || unsupported(b)) return invalid(flags);
    if (a.isNaN() || b.isNaN()) return propagateNaN(a, b, flags);
    if (a.isInf() || b.isInf()) {
        if (a.isZero() || b.isZero()) return invalid(flags);
        return infinity(sign);
    }
    if (a.isZero() || b.isZero()) return zero(sign);
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    detail::U128 p = detail::mul64x64(ua.sig, ub.sig);
    int32_t exp = ua.exp + ub.exp - (T::kBias - 1);
    if ((p.hi & T::kIntegerBit) == 0) {
        p.hi = (p.hi << 1) | (p.lo >> 63);
        p.lo <<= 1;
        --exp;
    }
    return roundPack(sign, exp, p.hi, p.lo, flags);
}

namespace {

// The division's phases: special values, then the significands' quotient
// with a rounding bit and a sticky bit, then one round-and-pack.
template <class Quotient>
Ext80 divide(Ext80 a, Ext80 b, FpFlags& flags, Quotient quotient) {
    const bool sign = a.sign() != b.sign();
    if (unsupported(a) || unsupported(b)) return invalid(flags);
    if (a.isNaN() || b.isNaN()) return propagateNaN(a, b, flags);
    if (a.isInf()) return b.isInf() ? invalid(flags) : infinity(sign);
    if (b.isInf()) return zero(sign);
    if (b.isZero()) {
        if (a.isZero()) return invalid(flags);
        flags.divByZero = true;
        return infinity(sign);
    }
    if (a.isZero()) return zero(sign);
    const Unpacked ua = unpack(a);
    const Unpacked ub = unpack(b);
    int32_t exp = ua.exp - ub.exp + T::kBias;
    uint64_t sig;
    uint64_t extra;
    uint64_t rem;
    if (ua.sig >= ub.sig) {
        // The quotient a.sig * 2^64 / b.sig lies in [2^64, 2^65): divide the
        // part above 2^64 and keep its lowest bit as the rounding bit.
        const uint64_t q = quotient(ua.sig - ub.sig, ub.sig, rem);
        sig = T::kIntegerBit | (q >> 1);
        extra = (q << 63) | (rem != 0 ? 1u : 0u);
    } else {
        const uint64_t q = quotient(ua.sig, ub.sig, rem);
        sig = q;
        --exp;
        // One more quotient bit from 2*rem against the divisor; rem < b.sig,
        // so 2*rem - b.sig fits even when 2*rem does not.
        const bool half = (rem & kHalf) != 0 || (rem << 1) >= ub.sig;
        const uint64_t rest = half ? (rem << 1) - ub.sig : (rem << 1);
        extra = (half ? kHalf : 0u) | (rest != 0 ? 1u : 0u);
    }
    return roundPack(sign, exp, sig, extra, flags);
}

}  // namespace

Ext80 div(Ext80 a, Ext80 b, FpFlags& flags) {
    return divide(a, b, flags, [](uint64_t hi, uint64_t d, uint64_t& rem) { return div128by64(hi, 0, d, rem); });
}

Ext80 div(Ext80 a, const Divisor& b, FpFlags& flags) {
    const uint64_t v = b.reciprocal;
    return divide(a, b.value, flags,
                  [v](uint64_t hi, uint64_t d, uint64_t& rem) { return detail::div128by64Reciprocal(hi, d, v, rem); });
}

Ext80 add(Ext80 a, Ext80 b, FpFlags& flags) {
    if (unsupported(a) || unsupported(b)) return invalid(flags);
    if (a.isNaN() || b.isNaN()) return propagateNaN(a, b, flags);
    if (a.isInf() || b.isInf()) {
        if (a.isInf() && b.isInf() && a.sign() != b.sign()) return invalid(flags);
        return a.isInf() ? a : b;
    }
    if (a.isZero() && b.isZero()) return zero(a.sign() && b.sign());
    if (a.isZero()) return canonical(b);
    if (b.isZero()) return canonical(a);
    if (a.sign() == b.sign()) return addMagnitudes(a.sign(), unpack(a), unpack(b), flags);
    return subtractMagnitudes(a.sign(), unpack(a), unpack(b), flags);
}

namespace detail {

U128 mul64x64Portable(uint64_t a, uint64_t b) {
    const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const uint64_t ll = aLo * bLo;
    const uint64_t lh = aLo * bHi;
    const uint64_t hl = aHi * bLo;
    const uint64_t hh = aHi * bHi;
    const uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

}  // namespace detail

}  // namespace bitlayout
