// One operation on an integer type, as the processor does it in the type's
// width: two's complement, the result wrapped to the width, the carry and
// overflow flags; division truncated toward zero with its remainder.
#pragma once

#include <cstdint>

#include "core/calc/floating.h"

namespace bitlayout {

enum class IntegerOutcome : uint8_t {
    Ok,
    DivisionByZero,
    QuotientOverflow,  // the lowest value / -1: the quotient is one more than the largest value
};

struct IntegerEvaluation {
    int bits = 0;             // the type's width: 8, 16 or 32
    bool signedType = false;  // the type reads its top bit as the sign
    int64_t a = 0, b = 0;     // the operands read in the type
    uint32_t aBits = 0, bBits = 0;
    int64_t exact = 0;        // a op b in whole numbers; /: the quotient truncated toward zero
    int64_t remainder = 0;    // /: a - exact * b, with the sign of a
    uint32_t pattern = 0;     // the result's bits: the low `bits` of exact
    int64_t stored = 0;       // the pattern read in the type
    // +: a carry out of the top bit; -: a borrow (unsigned a < b); *: the
    // product does not fit the type's reading (as mul and imul set CF and OF).
    bool carry = false;
    // +, -: the result read signed differs from the signed operands' sum or
    // difference; *: as carry. /: neither flag means anything.
    bool overflow = false;
    IntegerOutcome outcome = IntegerOutcome::Ok;
};

// The operands are the type's bit patterns (the low `bits` bits).
IntegerEvaluation evaluateInteger(Operation op, uint32_t aBits, uint32_t bBits, int bits, bool signedType);

}  // namespace bitlayout
