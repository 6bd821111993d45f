// Where the time of `bitlayout-cli exercise --answers` goes: the sheet's
// exercises (fixed seed 0, as the companion draws them) grouped by type, and
// the answer search timed on each group.
//   sheet_answers [COUNT] [ROUNDS]     (default 100000 exercises, 3 rounds)
// Each round times the nine groups in a new random order; per type it prints
// the median over the rounds of the mean time per answer, and the slowest
// single answer seen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/program/exercise.h"

using namespace bitlayout;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    ProgramState state;
    MemoryGrids grids;
    std::vector<std::vector<uint8_t>> byType[kTypeCount];
    for (long i = 0; i < count; ++i) {
        const int type = drawExerciseType(state);
        const int n = typeSize(type);
        fillRandomBits(state, n, grids);
        std::vector<uint8_t> bytes;
        for (int k = 1; k <= n; ++k) {
            unsigned v = 0;
            for (int c = 0; c < kGridColumns; ++c) v = v * 2 + (grids.cellText(k, c) == "1" ? 1u : 0u);
            bytes.push_back(static_cast<uint8_t>(v));
        }
        byType[type].push_back(std::move(bytes));
    }
    std::vector<double> meanUs[kTypeCount];
    double worstMs[kTypeCount] = {};
    size_t answered[kTypeCount] = {};
    std::mt19937 random(1);
    std::vector<int> order(kTypeCount);
    for (int t = 0; t < kTypeCount; ++t) order[static_cast<size_t>(t)] = t;
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(order.begin(), order.end(), random);
        for (const int t : order) {
            answered[t] = 0;
            const Clock::time_point start = Clock::now();
            for (const std::vector<uint8_t>& b : byType[t]) {
                const Clock::time_point one = Clock::now();
                if (findAnswer(t, b, DecimalSeparator{}).found) ++answered[t];
                worstMs[t] = std::max(worstMs[t], std::chrono::duration<double, std::milli>(Clock::now() - one).count());
            }
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            meanUs[t].push_back(us / static_cast<double>(std::max<size_t>(1, byType[t].size())));
        }
    }
    std::printf("%-9s %9s %9s %14s %12s %14s\n", "type", "exercises", "answered", "mean us/answer", "worst ms", "group total ms");
    for (int t = 0; t < kTypeCount; ++t) {
        std::vector<double>& m = meanUs[t];
        std::sort(m.begin(), m.end());
        const double median = m[m.size() / 2];
        std::printf("%-9s %9zu %9zu %14.2f %12.2f %14.1f\n", std::string(typeName(t)).c_str(), byType[t].size(),
                    answered[t], median, worstMs[t], median * static_cast<double>(byType[t].size()) / 1000);
    }
    return 0;
}
