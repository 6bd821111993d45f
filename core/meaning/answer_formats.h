// The floating types' stores as the answer search sees them. A magnitude is
// a key: the stored bits below the sign, in the type's own value order (IEEE
// exponent and fraction, Real exponent byte then fraction, an Extended
// value's position), so that the next magnitude up is the key plus one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/formats/decoded.h"
#include "core/meaning/answer_search.h"

namespace bitlayout::answer_detail {

// The key of the magnitude the type stores x as; nothing when it overflows.
std::optional<u128> storedKey(int type, Ext80 x);

// The search's target for a finite key: the extended values the type
// stores as it, and its value (key 0: zero).
Target targetOf(int type, u128 key);

// The shown bytes (byte 0 first) of a key with the sign.
std::array<uint8_t, 10> bytesOf(int type, u128 key, bool negative);

u128 largestFiniteKey(int type);

// The key of a decoded finite pattern of the type.
u128 keyOf(const Decoded& d);

// The key of a normal pattern (exponent field neither zero nor all ones,
// and an Extended one with its integer bit set), read straight from the
// shown bytes; kNotNormal for the others, which decode classifies. (A
// mark, not an optional: an optional of 128 bits came back through memory
// in halves and was read whole, which stalled the caller.)
inline constexpr u128 kNotNormal = ~u128{0};  // above every key
u128 normalKey(int type, std::span<const uint8_t> shown);

}  // namespace bitlayout::answer_detail
