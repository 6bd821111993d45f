// Powers of ten for the scaling step of the floating syntax.
#pragma once

#include <array>

#include "core/arith/ext80.h"

namespace bitlayout {

// Each entry is the extended value nearest to its power of ten:
//   P0[i] = 10^i        for i = 0..31   (exact up to 10^27, since 5^27 < 2^63)
//   P1[j] = 10^(32*j)   for j = 0..15   (P1[0] = 1 is never used)
//   P2[j] = 10^(512*j)  for j = 0..9    (P2[0] = 1 is never used)
// A scale factor 10^k with 0 < k < 5120 is P0[k % 32] * P1[(k / 32) % 16] *
// P2[k / 512], each product rounded to extended.
extern const std::array<Ext80, 32> P0;
extern const std::array<Ext80, 16> P1;
extern const std::array<Ext80, 10> P2;

// The same powers prepared as divisors (each with its reciprocal), for the
// scaling of texts with fraction digits or negative exponents.
extern const std::array<Divisor, 32> D0;
extern const std::array<Divisor, 16> D1;
extern const std::array<Divisor, 10> D2;

}  // namespace bitlayout
