// One floating-point operation, done the way the hardware does it and kept
// step by step: unpack, special values, align (+ and -), multiply or divide
// the significands, normalise, then one round-and-pack. Every format is
// described by its precision and exponent range, so the same code rounds
// once into the type (as an SSE instruction does for Single and Double) and
// into the 80-bit unit's 64-bit significand.
//
// The exact result is carried in a 128-bit significand whose lowest bit is
// "jammed" (ORed with every bit shifted out below it): 128 bits leave at
// least 62 below the round bit of a 64-bit precision, so the guard, round
// and sticky bits read from it are those of the exact result.
#pragma once

#include <cstdint>

#include "core/arith/ext80.h"
#include "core/arith/rounding.h"
#include "core/formats/binary32.h"
#include "core/formats/binary64.h"
#include "core/formats/real6.h"

namespace bitlayout {

enum class Operation : uint8_t { Add, Subtract, Multiply, Divide };

// What a format can hold. Exponents are powers of two of the significand's
// leading bit.
struct FloatFormat {
    int precision;    // significand bits with the integer bit
    int32_t minExp;   // the smallest normal's
    int32_t maxExp;   // the largest finite value's
    bool subnormals;  // gradual underflow; without it a result below the smallest normal is zero
    bool specials;    // infinities, NaNs and a negative zero
};

constexpr FloatFormat ieeeFormat(const IeeeTraits& t) {
    return {t.sigBits, 1 - t.bias, static_cast<int32_t>(t.maxExp()) - 1 - t.bias, true, true};
}
inline constexpr FloatFormat kSingleFormat = ieeeFormat(kBinary32);
inline constexpr FloatFormat kDoubleFormat = ieeeFormat(kBinary64);
inline constexpr FloatFormat kExtendedFormat{64, 1 - Ext80Traits::kBias, Ext80Traits::kMaxExp - 1 - Ext80Traits::kBias,
                                             true, true};
// Exponent bytes 1..255, no subnormals, no infinities or NaNs.
inline constexpr FloatFormat kRealFormat{Real6Traits::kFracBits + 1, 1 - Real6Traits::kBias, 255 - Real6Traits::kBias,
                                         false, false};

enum class FloatKind : uint8_t { Zero, Finite, Infinity, NaN };

// An operand or a result, unpacked. Finite: value = sig / 2^63 * 2^exp with
// bit 63 of sig set. NaN: sig holds the integer bit and the fraction, top
// aligned, so the quiet bit is bit 62 whatever the format.
struct FloatValue {
    FloatKind kind = FloatKind::Zero;
    bool negative = false;
    int32_t exp = 0;
    uint64_t sig = 0;

    friend constexpr bool operator==(const FloatValue&, const FloatValue&) = default;
};

// The NaN an invalid operation gives: negative, quiet, no payload (the
// x87's indefinite, and SSE's default NaN).
inline constexpr FloatValue kDefaultNaN{FloatKind::NaN, true, 0, 0xC000000000000000u};

// `width` bits of a number, right-aligned in hi:lo; width at most 128.
struct WideBits {
    uint64_t hi = 0;
    uint64_t lo = 0;
    int width = 0;

    constexpr bool bit(int i) const { return i >= 64 ? ((hi >> (i - 64)) & 1u) != 0 : ((lo >> i) & 1u) != 0; }
};

// How the operation was decided before any significand was touched.
enum class SpecialCase : uint8_t {
    None,            // both operands finite and not zero: the general steps
    NaNOperand,      // a NaN operand comes out, quieted
    Invalid,         // inf - inf, 0 * inf, 0 / 0, inf / inf, or an operand the unit refuses: the default NaN
    DivisionByZero,  // finite / 0: an infinity
    Infinity,        // an infinite operand: an infinity, or a zero as the quotient of finite / inf
    Zero,            // a zero operand: the other operand, or a zero
    Cancellation,    // x - x: exactly zero, positive
};

// + and -: the smaller magnitude aligned under the larger within the
// format's P bits, then added or subtracted.
struct AlignSteps {
    bool subtract = false;      // the magnitudes are subtracted
    bool swapped = false;       // B has the larger magnitude
    int32_t expDiff = 0;        // the larger's exponent minus the smaller's
    WideBits shifted;           // the smaller significand shifted right, P bits
    bool guard = false, round = false, sticky = false;  // what was shifted out
    WideBits sum;               // the sum, P + 1 bits with the carry on top, or the difference, P bits
    bool sumGuard = false, sumRound = false, sumSticky = false;
    int normaliseShift = 0;     // 1: a carry out, shifted right; -k: shifted left by k after cancellation
};

// x: the significands' full product and the exponents added.
struct MultiplySteps {
    WideBits product;    // 2P bits, two before the point
    int32_t expSum = 0;  // the operands' exponents added
    bool carry = false;  // the product is 2 or more: shifted right, exponent + 1
};

// /: the quotient bits of the significands by long division, and the
// remainder left after them.
struct DivideSteps {
    int32_t expDiff = 0;      // the dividend's exponent minus the divisor's
    bool belowOne = false;    // the dividend's significand is the smaller: exponent - 1
    WideBits quotient;        // P + 2 bits from the leading 1: the kept bits, then G and R
    uint64_t remainder = 0;   // what is left over the divisor's significand, top aligned
    uint64_t divisor = 0;
};

enum class RoundingRule : uint8_t {
    TiesToEven,  // to nearest, a tie to the even neighbour: every IEEE operation and store
    HalfUp,      // to nearest, a tie away from zero: the store into Real
};

// The one rounding at the end: which bits are kept and what the bits below
// them decide.
struct RoundingStep {
    RoundingRule rule = RoundingRule::TiesToEven;
    int32_t exp = 0;        // the exact result's exponent
    int kept = 0;           // bits kept: the precision, fewer in the subnormals, 0 or less for none
    uint64_t keptBits = 0;  // those bits before rounding, right-aligned
    bool guard = false, round = false, sticky = false;
    bool up = false;
    bool carry = false;      // rounding up carried out of the kept bits: 1.11…1 became 10.00…0
    bool subnormal = false;  // below the smallest normal: fewer bits kept
    bool flushed = false;    // no subnormals in the format: below the smallest normal, zero
    bool overflow = false;   // beyond the largest finite value

    constexpr bool exact() const { return !guard && !round && !sticky; }
    constexpr bool lastKept() const { return kept > 0 && (keptBits & 1u) != 0; }
};

// One operation rounded into one format.
struct Evaluation {
    FloatFormat format{};
    FloatValue a, b;  // the operands as the format holds them
    SpecialCase special = SpecialCase::None;
    AlignSteps align;
    MultiplySteps multiply;
    DivideSteps divide;
    bool rounded = false;  // the general steps ran and `rounding` holds their rounding
    RoundingStep rounding;
    FloatValue result;
    FpFlags flags;
};

// a op b rounded once into `format`, to nearest with ties to even; the
// exceptions as IEEE 754 defines them (underflow: tiny after rounding and
// inexact, as x86 detects it). `x87Nan`: of two NaN operands the x87's
// choice comes out (a quiet one over a signalling one, then the larger
// significand, then the positive one); otherwise the first, as in SSE.
Evaluation evaluate(Operation op, FloatValue a, FloatValue b, const FloatFormat& format, bool x87Nan);

// A value rounded into another format by `rule`: the second rounding, of
// the unit's result into the type.
struct StoreResult {
    RoundingStep rounding;
    bool rounded = false;  // a finite non-zero value, rounded; otherwise passed through
    FloatValue result;
    FpFlags flags;
};
StoreResult storeInto(FloatValue x, const FloatFormat& format, RoundingRule rule);

// Between the two: a finite value exactly, (-1)^negative * sig * 2^exp2.
Dyadic toDyadic(const FloatValue& v);
// A value loaded into the 80-bit unit from a narrower format: exact, but a
// signalling NaN arrives quieted, raising invalid.
FloatValue loadIntoUnit(FloatValue v, FpFlags& flags);
FloatValue fromDyadic(const Dyadic& d);

// The unit's register for a value: the extended pattern.
Ext80 toExt80(const FloatValue& v);
FloatValue fromExt80(Ext80 x);

}  // namespace bitlayout
