// The answer search per type: time and conversions per answer over the
// patterns the exercise sequence draws for that type (its fixed seed). Each
// answer is timed on its own, so that Extended's heavy tail (long answers,
// and the proofs that no text exists) shows as median, 99th percentile and
// largest beside the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/program/exercise.h"
#include "core/program/grids.h"

namespace {

using namespace bitlayout;

constexpr size_t kPatterns = 2000;

using Pattern = std::array<uint8_t, 10>;

// The first kPatterns exercises of every type, read from the cells.
const std::vector<std::vector<Pattern>>& patterns() {
    static const std::vector<std::vector<Pattern>> all = [] {
        std::vector<std::vector<Pattern>> byType(kTypeCount);
        ProgramState state;
        MemoryGrids grids;
        auto full = [&] {
            return std::all_of(byType.begin(), byType.end(), [](const auto& v) { return v.size() >= kPatterns; });
        };
        while (!full()) {
            const int type = drawExerciseType(state);
            fillRandomBits(state, typeSize(type), grids);
            auto& list = byType[static_cast<size_t>(type)];
            if (list.size() >= kPatterns) continue;
            Pattern p{};
            for (int k = 1; k <= typeSize(type); ++k) {
                uint8_t v = 0;
                for (int c = 0; c < kGridColumns; ++c) v = static_cast<uint8_t>((v << 1) | (grids.cellText(k, c) == "1"));
                p[static_cast<size_t>(k - 1)] = v;
            }
            list.push_back(p);
        }
        return byType;
    }();
    return all;
}

// Extended exercises made finite and canonical (integer bit set, exponent
// not all ones): the values a search has to work for.
const std::vector<Pattern>& finiteExtended() {
    static const std::vector<Pattern> list = [] {
        std::vector<Pattern> out;
        for (Pattern p : patterns()[static_cast<size_t>(toInt(TypeIndex::Extended))]) {
            p[7] |= 0x80;
            if ((p[9] & 0x7F) == 0x7F && p[8] == 0xFF) continue;
            if ((p[9] & 0x7F) == 0 && p[8] == 0) continue;  // would be a pseudo-denormal
            out.push_back(p);
        }
        return out;
    }();
    return list;
}

void run(benchmark::State& s, int type, const std::vector<Pattern>& list, std::string_view label) {
    const auto size = static_cast<size_t>(typeSize(type));
    std::vector<double> us;
    us.reserve(list.size() * 4);
    double pushes = 0, missing = 0;
    for (auto _ : s) {
        for (const Pattern& p : list) {
            const auto t0 = std::chrono::steady_clock::now();
            const Answer a = findAnswer(type, std::span(p).first(size), {});
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(a.text.data());
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            pushes += a.pushCalls;
            missing += a.found ? 0 : 1;
        }
    }
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double u : us) sum += u;
    const auto n = static_cast<double>(us.size());
    s.counters["mean_us"] = sum / n;
    s.counters["median_us"] = us[us.size() / 2];
    s.counters["p99_us"] = us[us.size() * 99 / 100];
    s.counters["max_us"] = us.back();
    s.counters["pushes"] = pushes / n;
    s.counters["no_answer"] = missing / n;
    s.SetItemsProcessed(static_cast<int64_t>(us.size()));
    s.SetLabel(std::string(label));
}

void BM_answer(benchmark::State& s) {
    const int type = static_cast<int>(s.range(0));
    run(s, type, patterns()[static_cast<size_t>(type)], typeName(type));
}
BENCHMARK(BM_answer)->DenseRange(0, kTypeCount - 1)->Unit(benchmark::kMillisecond)->MinTime(0.2);

void BM_answer_finite_extended(benchmark::State& s) {
    run(s, toInt(TypeIndex::Extended), finiteExtended(), "Extended, finite");
}
BENCHMARK(BM_answer_finite_extended)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
