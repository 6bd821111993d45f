/*
 * Draws exercises by stepping the seed kept in the program state, so the order and number of
 * earlier draws decide each result.
 */
#include "core/program/exercise.h"

#include "core/program/catalogue.h"

namespace bitlayout {

uint32_t NextRandom(ProgramState& state, uint32_t range) {
    state.RandomSeed = state.RandomSeed * 134775813u + 1u;
    // From seed 0 the first step gives 1, so that draw is 0; seed 0x80000000 with range 9 gives 4.
    return static_cast<uint32_t>((uint64_t{state.RandomSeed} * range) >> 32);
}

int drawExerciseType(ProgramState& state) { return static_cast<int>(NextRandom(state, kTypeCount)); }

void fillRandomBits(ProgramState& state, int n, ByteGrids& grids) {
    for (int k = 1; k <= n; ++k)
        for (int c = 0; c < kGridColumns; ++c) grids.setCellText(k, c, NextRandom(state, 2) != 0 ? "1" : "0");
}

}  // namespace bitlayout
