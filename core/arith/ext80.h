// The 80-bit extended format and the arithmetic the floating syntax needs,
// done in software so that every host gets the bits an x87 unit would give
// at 64-bit precision with round to nearest even.
//
//   byte:   9        8        7 ...................................... 0
//         +-+-------------+-+---------------------------------------------+
//         |s| exp (15)    |i|               frac (63)                     |
//         +-+-------------+-+---------------------------------------------+
//          79 78        64 63 62                                          0
//
//   sig = i:frac, the significand with its explicit integer bit.
//   value = (-1)^s * sig / 2^63 * 2^(exp - 16383); exp 0 holds zero and the
//   subnormals (value = sig / 2^63 * 2^-16382), exp 0x7FFF infinities and NaNs.
#pragma once

#include <array>
#include <cstdint>

#include <optional>
#include <span>

#include "core/formats/conversion.h"
#include "core/formats/decoded.h"
#include "core/formats/layout.h"
#include "core/arith/dyadic.h"
#include "core/arith/rounding.h"

namespace bitlayout {

inline constexpr FloatLayout kExtended80{.bytes = 10, .signBit = 79, .expLow = 64, .expBits = 15, .fracLow = 0,
                                         .sigBits = 64, .bias = 16383, .explicitInteger = true, .subnormals = true,
                                         .specials = true};
static_assert(detail::tiles(kExtended80));

// The layout as the arithmetic uses it: the sign and exponent as one 16-bit
// word above the 64-bit significand.
struct Ext80Traits {
    static constexpr int kBytes = kExtended80.bytes;
    static constexpr int kExpBits = kExtended80.expBits;
    static constexpr int kBias = kExtended80.bias;
    static constexpr auto kMaxExp = static_cast<uint16_t>(kExtended80.maxExp());  // infinities and NaNs
    static constexpr auto kSignMask = static_cast<uint16_t>(1u << (kExtended80.signBit - kExtended80.expLow));
    static constexpr uint64_t kIntegerBit = uint64_t{1} << kExtended80.integerBit();
};
static_assert(kExtended80.expLow == 64, "the sign and exponent word follows the significand's eight bytes");

// Exception flags of one computation; sticky, like the x87 status word, but
// owned by the caller instead of living in a global.
struct FpFlags {
    bool invalid = false;
    bool overflow = false;
    bool divByZero = false;
    bool underflow = false;
    bool inexact = false;
};

struct Ext80 {
    uint16_t signExp = 0;  // bit 15 sign, bits 14..0 biased exponent
    uint64_t sig = 0;

    constexpr bool sign() const { return (signExp & Ext80Traits::kSignMask) != 0; }
    constexpr uint16_t exp() const { return signExp & Ext80Traits::kMaxExp; }
    constexpr bool isZero() const { return exp() == 0 && sig == 0; }
    constexpr bool isInf() const {
        return exp() == Ext80Traits::kMaxExp && (sig << 1) == 0;
    }
    constexpr bool isNaN() const {
        return exp() == Ext80Traits::kMaxExp && (sig << 1) != 0;
    }

    friend constexpr bool operator==(const Ext80&, const Ext80&) = default;
};

constexpr Ext80 negate(Ext80 a) {
    return Ext80{static_cast<uint16_t>(a.signExp ^ Ext80Traits::kSignMask), a.sig};
}

// The value of ten stored bytes (memory order), bit for bit.
Ext80 loadExtended(std::span<const uint8_t> bytes);

// The fields, class and value of an extended pattern; see ValueClass for
// the x87's names of the patterns outside IEEE 754.
Decoded decodeExtended(Ext80 x);

// The codec (core/formats/codec.h). Every value fits: the significand goes
// into bytes 0..7, sign and exponent into 8 and 9.
struct Extended80Codec {
    static constexpr const FloatLayout& kLayout = kExtended80;
    static Decoded decode(std::span<const uint8_t> bytes) { return decodeExtended(loadExtended(bytes)); }
    template <class Out>
    [[gnu::always_inline]] static void store(Ext80 x, Out& out) {
        out.template put<8>(x.sig, 0);
        out.template put<2>(x.signExp, 8);
        out.done(kExtended80.bytes);
    }
};

// The extended value nearest d (ties to even, with gradual underflow into
// the denormals); nothing when d lies beyond the largest finite value.
std::optional<Ext80> ext80FromDyadic(const Dyadic& d);

// Exact conversion of a small unsigned integer (digits, 10).
Ext80 ext80FromUint(uint64_t v);

// Correctly rounded operations (round to nearest, ties to even, 64-bit
// significand, extended exponent range with gradual underflow). Results that
// overflow become infinities and raise `overflow`; x/0 gives an infinity and
// raises `divByZero`; 0*inf, inf/inf, 0/0 and inf-inf give the default NaN
// and raise `invalid`.
Ext80 mul(Ext80 a, Ext80 b, FpFlags& flags);
Ext80 div(Ext80 a, Ext80 b, FpFlags& flags);
Ext80 add(Ext80 a, Ext80 b, FpFlags& flags);

namespace detail {
// Wide-integer helpers, exposed so the tests can check the portable paths
// against the compiler's 128-bit integers.
U128 mul64x64Portable(uint64_t a, uint64_t b);

#if defined(__SIZEOF_INT128__)
inline U128 mul64x64(uint64_t a, uint64_t b) {
    __extension__ typedef unsigned __int128 uint128;
    const uint128 p = static_cast<uint128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}
#else
inline U128 mul64x64(uint64_t a, uint64_t b) { return mul64x64Portable(a, b); }
#endif

// (hi:0) / d with hi < d through the divisor's reciprocal v: the quotient
// estimate from v*hi is at most one too small or too large, and the
// remainder says which (Moller and Granlund, algorithm 4).
inline uint64_t div128by64Reciprocal(uint64_t hi, uint64_t d, uint64_t v, uint64_t& rem) {
    // In plain words, not a U128 updated in place: the struct stayed in
    // memory and its halves were stored and loaded again.
    const U128 p = mul64x64(v, hi);
    const uint64_t lo = p.lo;  // + u0, which is 0 here
    uint64_t q = p.hi + hi + 1;
    uint64_t r = 0 - q * d;  // u0 - q1*d mod 2^64, u0 = 0
    if (r > lo) {
        --q;
        r += d;
    }
    if (r >= d) {
        ++q;
        r -= d;
    }
    rem = r;
    return q;
}

// (hi:lo) / d for a normalised divisor (bit 63 set) and hi < d, so that the
// quotient fits in 64 bits: two steps of schoolbook division in base 2^32
// (Knuth's algorithm D for a two-digit divisor), each quotient digit
// estimated from the divisor's top digit and corrected at most twice.
constexpr uint64_t div128by64Portable(uint64_t hi, uint64_t lo, uint64_t d, uint64_t& rem) {
    constexpr uint64_t b = 1ull << 32;
    const uint64_t dHi = d >> 32, dLo = d & 0xFFFFFFFFu;
    const uint64_t lo1 = lo >> 32, lo0 = lo & 0xFFFFFFFFu;
    uint64_t q1 = hi / dHi;
    uint64_t rhat = hi - q1 * dHi;
    while (q1 >= b || q1 * dLo > ((rhat << 32) | lo1)) {
        --q1;
        rhat += dHi;
        if (rhat >= b) break;
    }
    const uint64_t mid = (hi << 32) + lo1 - q1 * d;
    uint64_t q0 = mid / dHi;
    rhat = mid - q0 * dHi;
    while (q0 >= b || q0 * dLo > ((rhat << 32) | lo0)) {
        --q0;
        rhat += dHi;
        if (rhat >= b) break;
    }
    rem = (mid << 32) + lo0 - q0 * d;
    return (q1 << 32) | q0;
}

// floor((2^128 - 1) / d) - 2^64 for a normalised d: the reciprocal that
// turns a division by d into two multiplications.
constexpr uint64_t reciprocal(uint64_t d) {
    uint64_t rem = 0;
    return div128by64Portable(~d, ~uint64_t{0}, d, rem);
}
}  // namespace detail

// A divisor used again and again (the powers of ten), with the reciprocal
// of its significand, so that dividing by it needs no division instruction
// (Moller and Granlund, "Improved division by invariant integers", 2011).
// The value must be a normal number.
struct Divisor {
    Ext80 value;
    uint64_t reciprocal;
};

constexpr Divisor makeDivisor(Ext80 v) { return {v, detail::reciprocal(v.sig)}; }

// The same correctly rounded quotient as div(a, b.value, flags).
Ext80 div(Ext80 a, const Divisor& b, FpFlags& flags);

}  // namespace bitlayout
