// Conversion speed with Google Benchmark, for looking at one figure at a
// time; the reported figures, in rounds, come from bench_rounds.
#include <benchmark/benchmark.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fast_float/fast_float.h>

#include "bench/texts.h"
#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/exercise.h"

namespace {

using namespace bitlayout;

using bench::kFloatTexts;
using bench::kIntegerTexts;

// Benchmark arguments are selector indices, 0 .. kTypeCount - 1.
TypeIndex typeArg(const benchmark::State& s) { return *typeAt(static_cast<int>(s.range(0))); }

// BM_push and BM_clibrary both take their texts from here, so for one type index their times cover
// the same input.
const std::vector<std::string>& textsFor(TypeIndex type) {
    return typeKind(type) == TypeKind::Floating ? kFloatTexts : kIntegerTexts;
}

void BM_push(benchmark::State& s) {
    const TypeIndex type = typeArg(s);
    const auto& texts = textsFor(type);
    ProgramState state;
    // One text is converted per iteration and the index wraps at the end of the list, so the
    // reported time is an average over the texts. The list must not be empty, as texts[i] is read
    // before the wrap is tested.
    size_t i = 0;
    for (auto _ : s) {
        push(state, {type, texts[i], {}});
        benchmark::DoNotOptimize(state.ValueBytes.bytes());
        if (++i == texts.size()) i = 0;
    }
    s.SetLabel(std::string(typeName(type)));
}

template <class T>
void store(const T& v, std::array<uint8_t, 16>& out) {
    // At most 10 bytes are copied: a long double that occupies 16 bytes with padding gives only
    // its first 10, while a float gives its 4 and leaves the rest of the buffer as it was.
    std::memcpy(out.data(), &v, sizeof v < 10 ? sizeof v : 10);
}

// The C library's conversion of the same text (C locale), and storing it.
void BM_clibrary(benchmark::State& s) {
    const TypeIndex type = typeArg(s);
    const auto& texts = textsFor(type);
    std::array<uint8_t, 16> out{};
    size_t i = 0;
    for (auto _ : s) {
        const char* t = texts[i].c_str();
        char* end;
        switch (type) {
            case TypeIndex::Single: store(std::strtof(t, &end), out); break;
            case TypeIndex::Double: store(std::strtod(t, &end), out); break;
            case TypeIndex::Real:
            case TypeIndex::Extended: store(std::strtold(t, &end), out); break;
            // Every integer type is parsed by strtol and cut to 32 bits, whatever its own width.
            default: store(static_cast<int32_t>(std::strtol(t, &end, 10)), out); break;
        }
        benchmark::DoNotOptimize(out);
        if (++i == texts.size()) i = 0;
    }
    // This repeats the choice made in the loop, so a type moved to another function there has to
    // move here too.
    switch (type) {
        case TypeIndex::Single: s.SetLabel("strtof"); break;
        case TypeIndex::Double: s.SetLabel("strtod"); break;
        case TypeIndex::Real:
        case TypeIndex::Extended: s.SetLabel("strtold"); break;
        default: s.SetLabel("strtol"); break;
    }
}

// fast_float's from_chars, the fastest decimal parser we know of.
template <class T>
void BM_fast_float(benchmark::State& s) {
    std::array<uint8_t, 16> out{};
    size_t i = 0;
    for (auto _ : s) {
        const std::string& t = kFloatTexts[i];
        T v{};
        fast_float::from_chars(t.data(), t.data() + t.size(), v);
        store(v, out);
        benchmark::DoNotOptimize(out);
        if (++i == kFloatTexts.size()) i = 0;
    }
}

// Long texts whose every character is read: leading zeros of a fraction.
void BM_push_long(benchmark::State& s) {
    const auto n = static_cast<size_t>(s.range(0));
    // The "0." and the final "1" take three characters, so n = 1000 gives 997 zeros and a text of
    // exactly n. An n below 3 would wrap around, as it is unsigned.
    const std::string text = "0." + std::string(n - 3, '0') + "1";
    ProgramState state;
    for (auto _ : s) {
        push(state, {TypeIndex::Double, text, {}});
        benchmark::DoNotOptimize(state.ValueBytes.bytes());
    }
    // Reported as bytes per second, the rate stays level across the lengths if the time grows in
    // proportion to the text.
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations()) * static_cast<int64_t>(n));
}

void BM_ShowBits_ten_grids(benchmark::State& s) {
    ProgramState state;
    MemoryGrids grids;
    for (auto _ : s) {
        ShowBits(state, {TypeIndex::Extended, "-123.456", {}}, grids);
        benchmark::ClobberMemory();
    }
}

// Discards each message, so that no display work enters the CheckAnswer timing.
class NullDisplay final : public MessageDisplay {
public:
    void showMessage(std::string_view) override {}
};

void BM_CheckAnswer_ten_grids(benchmark::State& s) {
    ProgramState state;
    MemoryGrids grids;
    // Fills the grids once, outside the timed loop, from the same type and text that CheckAnswer
    // is given.
    ShowBits(state, {TypeIndex::Extended, "-123.456", {}}, grids);
    NullDisplay display;
    for (auto _ : s) CheckAnswer(state, {TypeIndex::Extended, "-123.456", {}}, grids, display);
}

void BM_exercise(benchmark::State& s) {
    ProgramState state;
    MemoryGrids grids;
    for (auto _ : s) {
        // The drawn type sets how many bytes are filled, and the state carries over between
        // iterations, so the time is a mix over the types drawn.
        const int type = drawExerciseType(state);
        fillRandomBits(state, typeSize(type), grids);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_push)->DenseRange(0, kTypeCount - 1);
BENCHMARK(BM_clibrary)->DenseRange(0, kTypeCount - 1);
// The suffixes match the type indices that DenseRange appends to BM_push and BM_clibrary, so the
// rows line up: 2 is Double.
BENCHMARK_TEMPLATE(BM_fast_float, float)->Name("BM_fast_float/0");
BENCHMARK_TEMPLATE(BM_fast_float, double)->Name("BM_fast_float/2");
BENCHMARK(BM_push_long)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_ShowBits_ten_grids);
BENCHMARK(BM_CheckAnswer_ten_grids);
BENCHMARK(BM_exercise);

int main(int argc, char** argv) {
    // The strto functions take their decimal point from the locale, so it is set before any
    // benchmark runs.
    std::setlocale(LC_ALL, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
