/*
 * Pins the random sequence behind the exercises and the grids filled from it. Each draw first
 * advances the seed held in ProgramState, then scales it to the range, so the type draw and the
 * bit draws must keep their order to reproduce an exercise.
 */
#include <gtest/gtest.h>

#include "core/program/catalogue.h"
#include "core/program/exercise.h"
#include "tests/core/recording_display.h"

namespace bitlayout {
namespace {

TEST(NextRandom, FollowsTheRecurrence) {
    ProgramState state;
    // A new state has seed 0, so the first step gives 0 * 134775813 + 1 = 1, and 2 * 1 >> 32 is 0.
    EXPECT_EQ(NextRandom(state, 2), 0u);
    EXPECT_EQ(state.RandomSeed, 1u);
    EXPECT_EQ(NextRandom(state, 2), 0u);  // 134775814 < 2^31
    EXPECT_EQ(state.RandomSeed, 134775814u);
    // 134775814 * 134775813 + 1 mod 2^32, by hand: 3698175007.
    EXPECT_EQ(NextRandom(state, 2), 1u);
    EXPECT_EQ(state.RandomSeed, 3698175007u);
}

TEST(NextRandom, StaysInRange) {
    ProgramState state;
    for (uint32_t range : {1u, 2u, 9u, 1000u, 0xFFFFFFFFu})
        for (int i = 0; i < 1000; ++i) EXPECT_LT(NextRandom(state, range), range);
    EXPECT_EQ(NextRandom(state, 0), 0u);
}

TEST(NextRandom, TwoIsTheTopBitOfTheSeed) {
    ProgramState a, b;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t bit = NextRandom(a, 2);
        // A range of 1 can only return 0 but still advances the seed, which keeps b in step with
        // a.
        NextRandom(b, 1);
        EXPECT_EQ(bit, b.RandomSeed >> 31);
    }
}

TEST(Exercise, FirstExercisesOfTheSequence) {
    // The first draw moves the seed to 1: 9 * 1 >> 32 = 0, "Single". Its 32
    // bits then come from seeds 134775814, 3698175007, ... (top bit each).
    ProgramState state;
    MemoryGrids grids;
    const int type = drawExerciseType(state);
    ASSERT_EQ(type, toInt(TypeIndex::Single));
    fillRandomBits(state, typeSize(type), grids);
    uint32_t seed = 1;
    for (int k = 1; k <= 4; ++k)
        for (int c = 0; c < 8; ++c) {
            seed = seed * 134775813u + 1u;
            EXPECT_EQ(grids.cellText(k, c), (seed >> 31) != 0 ? "1" : "0") << "grid " << k << " column " << c;
        }
    for (int k = 5; k <= kGridCount; ++k) EXPECT_EQ(test::row(grids, k), "");
    EXPECT_EQ(state.RandomSeed, seed);
}

}  // namespace
}  // namespace bitlayout
