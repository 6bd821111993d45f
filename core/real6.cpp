#include "core/real6.h"

namespace bitlayout {

std::optional<std::array<uint8_t, 6>> StoreReal6(Ext80 x) {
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
    std::array<uint8_t, 6> out{};
    if (e <= 0) return out;
    if (e >= 256) return std::nullopt;
    const uint32_t high = (x.sign() ? 0x80000000u : 0u) | static_cast<uint32_t>(frac >> 8);
    out[0] = static_cast<uint8_t>(e);
    out[1] = static_cast<uint8_t>(frac);
    for (size_t i = 0; i < 4; ++i) out[2 + i] = static_cast<uint8_t>(high >> (8 * i));
    return out;
}

}  // namespace bitlayout
