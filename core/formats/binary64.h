// "Double": IEEE 754 binary64, 8 bytes, little-endian.
//
//   byte:    7            6 ....................................... 0
//         +-+-----------+----------------------------------------------+
//         |s| exp (11)  |                 frac (52)                    |
//         +-+-----------+----------------------------------------------+
//          63 62      52 51                                            0
//
//   value = (-1)^s * 1.frac * 2^(exp - 1023); exp 0 holds zero and the
//   subnormals, exp 2047 infinities and NaNs.
#pragma once

#include "core/formats/ieee_binary.h"

namespace bitlayout {

inline constexpr FloatLayout kBinary64{.bytes = 8, .signBit = 63, .expLow = 52, .expBits = 11, .fracLow = 0,
                                       .sigBits = 53, .bias = 1023, .explicitInteger = false, .subnormals = true,
                                       .specials = true};
static_assert(detail::tiles(kBinary64));

using Binary64Codec = IeeeCodec<kBinary64, roundToBinary64>;

}  // namespace bitlayout
