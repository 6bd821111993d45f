// A finite binary value exactly: (-1)^negative * sig * 2^exp2. Every finite
// pattern of every stored type is one of these (an integer has exp2 0), and
// so is every value a misreading of the bits gives; the exact decimal
// expansion and the conversion error are computed from it.
#pragma once

#include <cstdint>

namespace bitlayout {

struct Dyadic {
    bool negative = false;
    uint64_t sig = 0;
    int32_t exp2 = 0;

    constexpr bool isZero() const { return sig == 0; }
    friend constexpr bool operator==(const Dyadic&, const Dyadic&) = default;
};

}  // namespace bitlayout
