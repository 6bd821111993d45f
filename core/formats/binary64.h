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

inline constexpr IeeeTraits kBinary64{53, 11, 1023, 8};

}  // namespace bitlayout
