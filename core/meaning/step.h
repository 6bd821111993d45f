// The neighbours of a stored value: the next larger and the next smaller
// value a type can hold, from the bytes its grids show.
//
// Every floating format orders its finite values, within one sign, by the
// key (exponent field, fraction field) read as one number, so a step is a
// +1 or -1 on the key with a carry between the two fields; the sign flips
// only through zero. What each format adds:
//   Single, Double  the key after the largest finite value is the infinity;
//                   NaNs hold no value to step from. -0 and +0 are one value,
//                   so a step from either goes straight to the smallest
//                   subnormal of the other sign.
//   Extended        only the patterns a conversion writes are stepped onto:
//                   the integer bit is set exactly when the exponent is not
//                   0. A pseudo-denormal or an unnormal steps from the value
//                   it holds; a pseudo-infinity or pseudo-NaN holds none.
//   Real            an exponent byte of 0 is zero whatever the other bits;
//                   the next values are +-2^-128 (exponent 1, fraction 0),
//                   and zero is written as six zero bytes. There is no
//                   infinity: the largest finite value has no next larger.
//   integers        one up or down, stopping at the type's ends: a wrap
//                   would step to the smallest value, not the next larger.
// Stepping to or from an infinity has no finite gap; every other step moves
// by a power of two, the last place of the smaller-magnitude neighbour.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/program/state.h"

namespace bitlayout {

enum class StepDirection { Up, Down };

enum class StepOutcome {
    Stepped,     // `bytes` hold the neighbour
    AtEnd,       // nothing lies beyond: +-infinity, the largest Real, an integer type's end
    NoValue,     // the bytes hold no value to step from: a NaN, a pseudo-infinity or pseudo-NaN
};

struct Step {
    StepOutcome outcome = StepOutcome::NoValue;
    std::array<uint8_t, ValueBuffer::kSize> bytes{};  // the type's shown bytes, byte 0 first
    bool infiniteGap = false;  // the step reached or left an infinity
    int32_t gapExp2 = 0;       // otherwise the neighbour lies 2^gapExp2 away
};

// `shown` holds at least the type's shown bytes, byte 0 first. No type:
// NoValue.
Step stepValue(int typeIndex, std::span<const uint8_t> shown, StepDirection direction);

}  // namespace bitlayout
