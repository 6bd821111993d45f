// Exercises for control mode: a random type and random bits in its grids,
// from a linear congruential generator that starts at 0 and is never
// reseeded, so every run draws the same sequence.
#pragma once

#include <cstdint>

#include "core/program/grids.h"
#include "core/program/state.h"

namespace bitlayout {

// RandomSeed <- RandomSeed * 0x08088405 + 1 (mod 2^32); returns the high 32
// bits of the 64-bit product of the new seed and range, so 0..range-1.
uint32_t NextRandom(ProgramState& state, uint32_t range);

// One draw of NextRandom(9).
int drawExerciseType(ProgramState& state);

// Cell c of grid k for k = 1..n, c = 0..7 in that order, each "0" or "1".
void fillRandomBits(ProgramState& state, int n, ByteGrids& grids);

}  // namespace bitlayout
