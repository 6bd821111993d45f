// "Single": IEEE 754 binary32, 4 bytes, little-endian.
//
//   byte:    3          2          1          0
//         +-+--------+-----------------------+
//         |s|exp (8) |      frac (23)        |
//         +-+--------+-----------------------+
//          31 30   23 22                     0
//
//   value = (-1)^s * 1.frac * 2^(exp - 127); exp 0 holds zero and the
//   subnormals, exp 255 infinities and NaNs.
#pragma once

#include "core/formats/ieee_binary.h"

namespace bitlayout {

inline constexpr FloatLayout kBinary32{.bytes = 4, .signBit = 31, .expLow = 23, .expBits = 8, .fracLow = 0,
                                       .sigBits = 24, .bias = 127, .explicitInteger = false, .subnormals = true,
                                       .specials = true};
static_assert(detail::tiles(kBinary32));

using Binary32Codec = IeeeCodec<kBinary32, roundToBinary32>;

}  // namespace bitlayout
