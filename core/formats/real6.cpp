#include "core/formats/real6.h"

namespace bitlayout {

uint64_t real6Bits(Ext80 x) {
    // The top 40 bits of the significand (integer bit and 39 fraction bits),
    // rounded half up on the magnitude by adding bit 23.
    int32_t exp = x.exp();
    uint64_t top = (x.sig >> 24) + ((x.sig >> 23) & 1u);
    if (top >> 40) {  // carried out of the integer bit: 1.111... became 10.000...
        top = 0;
        ++exp;
    }
    const uint64_t frac = top & ((uint64_t{1} << Real6Traits::kFracBits) - 1);
    const int32_t e = exp - Real6Traits::kRebias;
    if (e <= 0) return 0;
    if (e >= 256) return kReal6Overflow;
    const uint64_t sign = x.sign() ? uint64_t{1} << 47 : 0;
    return sign | (frac << 8) | static_cast<uint64_t>(e);
}

std::optional<std::array<uint8_t, 6>> StoreReal6(Ext80 x) {
    const uint64_t bits = real6Bits(x);
    if (bits == kReal6Overflow) return std::nullopt;
    std::array<uint8_t, 6> out{};
    putLittleEndian(bits, out, 0, out.size());
    return out;
}

Decoded decodeReal6(std::span<const uint8_t> bytes) {
    using T = Real6Traits;
    const uint64_t high = littleEndian(bytes, 1, 5);  // the sign over 39 fraction bits
    Decoded d;
    d.negative = (high >> T::kFracBits) != 0;
    d.biasedExponent = static_cast<uint32_t>(littleEndian(bytes, 0, 1));
    d.fraction = high & ((uint64_t{1} << T::kFracBits) - 1);
    d.fields = {{{FieldKind::Sign, 47, 47, d.negative ? 1u : 0u},
                 {FieldKind::Fraction, 8, 8 + T::kFracBits - 1, d.fraction},
                 {FieldKind::Exponent, 0, 7, d.biasedExponent}}};
    d.fieldCount = 3;
    d.bias = T::kBias;
    d.fractionBits = T::kFracBits;
    d.precision = T::kFracBits + 1;
    d.exponent = static_cast<int32_t>(d.biasedExponent) - T::kBias;
    if (d.biasedExponent == 0) {
        d.valueClass = d.fraction == 0 ? ValueClass::Zero : ValueClass::ZeroWithFraction;
        // No subnormals: the last place at zero is the gap to the smallest value, 2^(1 - 129).
        d.ulpExp2 = 1 - T::kBias;
        d.value = Dyadic{d.negative, 0, d.ulpExp2};
        return d;
    }
    d.valueClass = ValueClass::Normal;
    d.integerBit = 1;
    d.significand = (uint64_t{1} << T::kFracBits) | d.fraction;
    d.ulpExp2 = d.exponent - T::kFracBits;
    d.value = Dyadic{d.negative, d.significand, d.ulpExp2};
    return d;
}

}  // namespace bitlayout
