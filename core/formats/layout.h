// Where a floating format keeps its fields: one of these per format, in the
// format's own header (kBinary32, kBinary64, kReal6, kExtended80), read by
// its codec and by everything that explains or steps its bits.
//
// Bits are numbered within the format's bytes, bit 0 the least significant
// bit of byte 0, as the format files' bit rulers draw them.
#pragma once

#include <cstdint>

namespace bitlayout {

struct FloatLayout {
    int bytes;
    int signBit;
    int expLow;
    int expBits;
    int fracLow;
    int sigBits;           // significand bits with the integer bit
    int32_t bias;
    bool explicitInteger;  // the integer bit is stored, just above the fraction (else hidden: 1 unless exp is 0)
    bool subnormals;       // exponent field 0 holds 0.f * 2^(1 - bias); without them it holds zero alone
    bool specials;         // the largest exponent field holds infinities and NaNs

    constexpr int totalBits() const { return 8 * bytes; }
    constexpr int fracBits() const { return sigBits - 1; }
    constexpr uint64_t fracMask() const { return (uint64_t{1} << fracBits()) - 1; }
    constexpr uint64_t maxExp() const { return (uint64_t{1} << expBits) - 1; }
    constexpr int integerBit() const { return fracLow + fracBits(); }
    // The power of two of the smallest normal's integer bit.
    constexpr int32_t minExponent() const { return 1 - bias; }
};

// The binary interchange formats' code knows the layout by this name.
using IeeeTraits = FloatLayout;

namespace detail {
// The fields cover the bytes exactly once, the sign on top, and each one
// lies within eight bytes once shifted down to its first byte.
constexpr bool fitsInOneWord(int low, int width) { return low % 8 + width <= 64; }
constexpr bool tiles(const FloatLayout& f) {
    const int integer = f.explicitInteger ? 1 : 0;
    if (f.signBit != f.totalBits() - 1) return false;
    if (1 + f.expBits + integer + f.fracBits() != f.totalBits()) return false;
    const bool fracBelowExp = f.fracLow + f.fracBits() + integer == f.expLow && f.expLow + f.expBits == f.signBit;
    const bool expBelowFrac = f.expLow == 0 && f.expBits == f.fracLow && f.integerBit() + integer == f.signBit;
    return (fracBelowExp || expBelowFrac) && fitsInOneWord(f.expLow, f.expBits) &&
           fitsInOneWord(f.fracLow, f.fracBits());
}
}  // namespace detail

}  // namespace bitlayout
