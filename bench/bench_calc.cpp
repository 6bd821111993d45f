// The whole explanation of one operation, as the companion and the window
// make it: the operands converted, both ways worked out, and every line of
// the steps, results, errors and comparison written.
#include <benchmark/benchmark.h>

#include "core/calc/calculation.h"
#include "explain/calc_text.h"

namespace {

using namespace bitlayout;

struct Case {
    TypeIndex type;
    const char* a;
    Operation op;
    const char* b;
    const char* c;  // compared with the result
};

// A sum with a carry, a quotient that does not end, a product with two
// roundings that differ, and an integer wrap.
constexpr Case kCases[] = {
    {TypeIndex::Double, "0.1", Operation::Add, "0.2", "0.3"},
    {TypeIndex::Double, "1", Operation::Divide, "3", "0.3"},
    {TypeIndex::Extended, "1e4000", Operation::Multiply, "3.3e-4100", "0.3"},
    {TypeIndex::Byte, "200", Operation::Add, "100", "44"},
};

void explainOperation(benchmark::State& state) {
    const Case& c = kCases[static_cast<size_t>(state.range(0))];
    for (auto _ : state) {
        const Calculation calc = calculate({toInt(c.type), c.a, c.op, c.b, c.c, {}});
        const explain::CalcText text = explain::calcText(calc, {c.a, c.b, c.c}, {});
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(explainOperation)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
