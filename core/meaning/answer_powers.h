// Products by powers of ten taken nearly exactly, in integers: what the
// answer's first guess uses where the conversion's own scaling, with its
// roundings, is only needed to decide a text near the edge of what the
// bytes hold.
#pragma once

#include <optional>

#include "core/arith/ext80.h"
#include "core/meaning/answer_search.h"

namespace bitlayout::answer_detail {

// The powers of ten within this reach of 10^0 are tabled (the scales of
// Single, Real and Double values and their texts).
inline constexpr int kPowerReach = 350;

// x * 10^k for a normal positive x and |k| <= kPowerReach, within 3 * 2^-64
// of the exact product (relative): 10^k rounded to 64 bits (within 2^-64),
// and the product cut to 64 bits (less than 2^-63 off). Nothing outside the
// reach and where the result would not be normal.
std::optional<Ext80> scaledNear(Ext80 x, int k);

// Where the conversion's scaling of an integer below 2^64 by 10^k (k within
// the reach and |k| <= 511) lands against the positions [lo, hi]: -1 below,
// 0 inside, 1 above, decided from the near product when that lies far
// enough inside or outside; nothing when it lies close to an end.
std::optional<int> placeOfScaled(uint64_t d, int k, Ord lo, Ord hi);

}  // namespace bitlayout::answer_detail
