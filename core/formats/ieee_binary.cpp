#include "core/formats/ieee_binary.h"

#include "core/formats/binary32.h"
#include "core/formats/binary64.h"
#include "core/arith/rounding.h"

namespace bitlayout {

namespace {

// Inlined into each format's own rounding, where the format's widths and masks
// are constants instead of loads and variable shifts.
[[gnu::always_inline]] inline IeeeRounding roundWith(Ext80 x, const IeeeTraits& f) {
    const uint64_t signBit = uint64_t{x.sign() ? 1u : 0u} << (f.bytes * 8 - 1);
    const uint64_t fracMask = (uint64_t{1} << f.fracBits()) - 1;
    const uint64_t infBits = signBit | (f.maxExp() << f.fracBits());
    // The values nearly every text gives: normal (integer bit set) and
    // normal in the format too. The rounded significand, its integer bit
    // included, is added to the exponent field less one: a carry out of the
    // significand then moves into the exponent as the steps below move it,
    // and an exponent field past the largest finite one is the overflow.
    const int32_t normalTarget = x.exp() - Ext80Traits::kBias + f.bias;
    if ((x.sig & Ext80Traits::kIntegerBit) != 0 && normalTarget >= 1 && static_cast<uint64_t>(normalTarget) < f.maxExp()) {
        const int drop = 64 - f.sigBits;
        uint64_t kept = x.sig >> drop;
        if (roundsUp(kept, x.sig << (64 - drop))) ++kept;
        const uint64_t bits = (static_cast<uint64_t>(normalTarget - 1) << f.fracBits()) + kept;
        if ((bits >> f.fracBits()) >= f.maxExp()) return {infBits, true};
        return {signBit | bits, false};
    }
    if (x.exp() == Ext80Traits::kMaxExp) {
        if (x.isNaN() || (x.sig & Ext80Traits::kIntegerBit) == 0) {
            // Quiet NaN carrying the top fraction bits of the source.
            const uint64_t payload = (x.sig << 1) >> (64 - f.fracBits());
            return {infBits | payload | (uint64_t{1} << (f.fracBits() - 1)), false};
        }
        return {infBits, false};
    }
    if (x.sig == 0) return {signBit, false};

    // Extended subnormals (exponent 1 in effect) and unnormals are read by
    // their value: normalised, they round like any other number.
    Normalised n{x.exp(), x.sig};
    if (n.exp == 0 || (n.sig & Ext80Traits::kIntegerBit) == 0) n = normalise(n.exp == 0 ? 1 : n.exp, n.sig);
    // Both fit easily: the exponent lies in -62 .. 32766.
    int32_t target = n.exp - Ext80Traits::kBias + f.bias;
    int32_t dropped = 64 - f.sigBits;
    if (target < 1) {  // a subnormal of the format: fewer bits kept
        dropped += 1 - target;
        target = 0;
    }
    const detail::U128 r = shiftRightJam(n.sig, dropped);
    uint64_t kept = r.hi;
    if (roundsUp(kept, r.lo)) ++kept;
    if (target == 0) {
        // A subnormal that rounded up to the smallest normal carries into the
        // exponent field by itself.
        return {signBit | kept, false};
    }
    if (kept >> f.sigBits) {
        kept >>= 1;
        ++target;
    }
    if (static_cast<uint64_t>(target) >= f.maxExp()) return {infBits, true};
    return {signBit | (static_cast<uint64_t>(target) << f.fracBits()) | (kept & fracMask), false};
}

}  // namespace

IeeeRounding roundToIeee(Ext80 x, const IeeeTraits& f) { return roundWith(x, f); }
IeeeRounding roundToBinary32(Ext80 x) { return roundWith(x, kBinary32); }
IeeeRounding roundToBinary64(Ext80 x) { return roundWith(x, kBinary64); }

Decoded decodeIeee(std::span<const uint8_t> bytes, const IeeeTraits& f) {
    const int fracBits = f.fracBits();
    const uint64_t hidden = uint64_t{1} << fracBits;
    Decoded d;
    d.negative = bitsAt(bytes, f.signBit, 1) != 0;
    d.biasedExponent = static_cast<uint32_t>(bitsAt(bytes, f.expLow, f.expBits));
    d.fraction = bitsAt(bytes, f.fracLow, fracBits);
    const bool fieldZero = d.biasedExponent == 0;
    d.integerBit = fieldZero ? 0 : 1;
    setFields(d, f);
    d.significand = fieldZero ? d.fraction : hidden | d.fraction;
    d.exponent = fieldZero ? 1 - f.bias : static_cast<int32_t>(d.biasedExponent) - f.bias;
    d.ulpExp2 = d.exponent - fracBits;
    if (d.biasedExponent == f.maxExp()) {
        // The top fraction bit tells a quiet NaN from a signalling one.
        const uint64_t quiet = hidden >> 1;
        d.payload = d.fraction & (quiet - 1);
        d.valueClass = d.fraction == 0              ? ValueClass::Infinity
                       : (d.fraction & quiet) != 0 ? ValueClass::QuietNaN
                                                   : ValueClass::SignallingNaN;
        return d;
    }
    d.valueClass = !fieldZero ? ValueClass::Normal : d.fraction == 0 ? ValueClass::Zero : ValueClass::Subnormal;
    d.value = Dyadic{d.negative, d.significand, d.ulpExp2};
    return d;
}

}  // namespace bitlayout
