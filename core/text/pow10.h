// Powers of ten for the scaling step of the floating syntax.
#pragma once

#include <array>
#include <cstddef>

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

// The entries a scale by 10^m (0 < m < 5120) takes, in the order they are
// applied: for each table (0, 1, 2) its index, 0 where that factor is 1
// and skipped, and the entry itself, as a factor or as a divisor.
constexpr std::array<size_t, 3> scaleEntries(size_t m) { return {m % 32, (m / 32) % 16, m / 512}; }
inline const Ext80& powerEntry(int table, size_t i) { return table == 0 ? P0[i] : table == 1 ? P1[i] : P2[i]; }
inline const Divisor& divisorEntry(int table, size_t i) { return table == 0 ? D0[i] : table == 1 ? D1[i] : D2[i]; }

}  // namespace bitlayout
