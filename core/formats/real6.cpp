#include "core/formats/real6.h"

namespace bitlayout {

uint64_t real6Bits(Ext80 x) {
    // The top 40 bits of the significand (integer bit and 39 fraction bits),
    // rounded half up on the magnitude by adding bit 23, the first dropped.
    constexpr int kDropped = 64 - kReal6.sigBits;
    int32_t exp = x.exp();
    uint64_t top = (x.sig >> kDropped) + ((x.sig >> (kDropped - 1)) & 1u);
    if (top >> kReal6.sigBits) {  // carried out of the integer bit: 1.111... became 10.000...
        top = 0;
        ++exp;
    }
    const uint64_t frac = top & kReal6.fracMask();
    const int32_t e = exp - Real6Traits::kRebias;
    if (e <= 0) return 0;
    if (static_cast<uint64_t>(e) > kReal6.maxExp()) return kReal6Overflow;
    const uint64_t sign = x.sign() ? uint64_t{1} << kReal6.signBit : 0;
    return sign | (frac << kReal6.fracLow) | (static_cast<uint64_t>(e) << kReal6.expLow);
}

std::optional<std::array<uint8_t, 6>> StoreReal6(Ext80 x) {
    const uint64_t bits = real6Bits(x);
    if (bits == kReal6Overflow) return std::nullopt;
    std::array<uint8_t, 6> out{};
    putLittleEndian(bits, out, 0, out.size());
    return out;
}

Decoded decodeReal6(std::span<const uint8_t> bytes) {
    constexpr const FloatLayout& f = kReal6;
    Decoded d;
    d.negative = bitsAt(bytes, f.signBit, 1) != 0;
    d.biasedExponent = static_cast<uint32_t>(bitsAt(bytes, f.expLow, f.expBits));
    d.fraction = bitsAt(bytes, f.fracLow, f.fracBits());
    d.integerBit = d.biasedExponent == 0 ? 0 : 1;
    setFields(d, f);
    d.exponent = static_cast<int32_t>(d.biasedExponent) - f.bias;
    if (d.biasedExponent == 0) {
        d.valueClass = d.fraction == 0 ? ValueClass::Zero : ValueClass::ZeroWithFraction;
        // No subnormals: the last place at zero is the gap to the smallest value, 2^(1 - bias).
        d.ulpExp2 = 1 - f.bias;
        d.value = Dyadic{d.negative, 0, d.ulpExp2};
        return d;
    }
    d.valueClass = ValueClass::Normal;
    d.significand = (uint64_t{1} << f.fracBits()) | d.fraction;
    d.ulpExp2 = d.exponent - f.fracBits();
    d.value = Dyadic{d.negative, d.significand, d.ulpExp2};
    return d;
}

}  // namespace bitlayout
