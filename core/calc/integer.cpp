/*
 * Computes one integer operation in 64-bit arithmetic and then cuts the result down to the type's
 * width. The operands are masked and read twice, once as the type reads them for the result and
 * once as signed for the overflow flag, while carry compares the unsigned patterns. Unless the
 * divisor is zero, every operation ends in the same wrap and read-back.
 */
#include "core/calc/integer.h"

namespace bitlayout {

namespace {

// Width 32 is handled apart because shifting a 32-bit value by 32 is undefined.
uint32_t mask(int bits) { return bits >= 32 ? ~uint32_t{0} : (uint32_t{1} << bits) - 1; }

// The low `bits` of v read unsigned or in two's complement.
int64_t readAs(uint64_t v, int bits, bool signedRead) {
    const int64_t low = static_cast<int64_t>(v & mask(bits));
    const int64_t top = int64_t{1} << (bits - 1);
    // A set top bit counts as minus its weight: 8-bit 0xFF gives 255 - 256 = -1.
    return signedRead && (low & top) != 0 ? low - 2 * top : low;
}

}  // namespace

IntegerEvaluation evaluateInteger(Operation op, uint32_t aBits, uint32_t bBits, int bits, bool signedType) {
    IntegerEvaluation e;
    e.bits = bits;
    e.signedType = signedType;
    e.aBits = aBits & mask(bits);
    e.bBits = bBits & mask(bits);
    e.a = readAs(e.aBits, bits, signedType);
    e.b = readAs(e.bBits, bits, signedType);
    const int64_t ua = e.aBits, ub = e.bBits;
    const int64_t sa = readAs(e.aBits, bits, true), sb = readAs(e.bBits, bits, true);
    const int64_t lowest = signedType ? -(int64_t{1} << (bits - 1)) : 0;
    const int64_t highest = signedType ? (int64_t{1} << (bits - 1)) - 1 : int64_t{mask(bits)};
    switch (op) {
        case Operation::Add:
            e.exact = e.a + e.b;
            e.carry = ua + ub > int64_t{mask(bits)};
            // Signed overflow shows as a sum that does not survive the wrap: in 8 bits 127 + 1 =
            // 128 reads back as -128, though carry stays clear.
            e.overflow = readAs(static_cast<uint64_t>(sa + sb), bits, true) != sa + sb;
            break;
        case Operation::Subtract:
            e.exact = e.a - e.b;
            e.carry = ua < ub;
            e.overflow = readAs(static_cast<uint64_t>(sa - sb), bits, true) != sa - sb;
            break;
        case Operation::Multiply:
            // At most 2^31 * 2^32 in magnitude: within 64 bits.
            e.exact = e.a * e.b;
            e.carry = e.overflow = e.exact < lowest || e.exact > highest;
            break;
        case Operation::Divide:
            if (e.b == 0) {
                e.outcome = IntegerOutcome::DivisionByZero;
                // Leaves exact, remainder, pattern and stored at 0, so callers must look at
                // outcome first.
                return e;
            }
            e.exact = e.a / e.b;  // C++ truncates toward zero, as idiv and div do
            e.remainder = e.a % e.b;
            if (e.exact > highest) e.outcome = IntegerOutcome::QuotientOverflow;
            break;
    }
    // Going through uint64_t wraps a negative result modulo 2^64, so its low bits are already
    // two's complement.
    e.pattern = static_cast<uint32_t>(static_cast<uint64_t>(e.exact) & mask(bits));
    e.stored = readAs(e.pattern, bits, signedType);
    return e;
}

}  // namespace bitlayout
