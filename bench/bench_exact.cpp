// Exact decimal expansion of the longest stored values: the Extended
// extremes (thousands of digits each) beside Double's, the short form that
// is drawn from the same expansion, and the conversion error of a text.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/arith/big_unsigned.h"
#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"

namespace {

using namespace bitlayout;

struct Case {
    const char* label;
    Dyadic value;
};

const Case kCases[] = {
    {"Double 0.1", {false, 0x1999999999999A, -56}},
    {"Double largest", {false, (uint64_t{1} << 53) - 1, 971}},
    {"Double smallest subnormal", {false, 1, -1074}},
    {"Extended largest", {false, ~uint64_t{0}, 16320}},
    {"Extended smallest subnormal", {false, 1, -16445}},
    // The most digits of all: a full 63-bit significand at the lowest exponent.
    {"Extended largest subnormal", {false, (uint64_t{1} << 63) - 1, -16445}},
};

void BM_exactDecimal(benchmark::State& s) {
    const Case& c = kCases[s.range(0)];
    for (auto _ : s) benchmark::DoNotOptimize(exactDecimal(c.value, DecimalSeparator{}));
    s.SetLabel(c.label);
}

void BM_shortForm(benchmark::State& s) {
    const Case& c = kCases[s.range(0)];
    for (auto _ : s) benchmark::DoNotOptimize(shortForm(c.value, DecimalSeparator{}));
    s.SetLabel(c.label);
}

// The error of a typed text: exact value, difference, relative error, ulps.
void BM_conversionError(benchmark::State& s) {
    struct ErrorCase {
        const char* label;
        const char* text;
        Dyadic stored;
        int32_t ulpExp2;
    } const cases[] = {
        {"0.1 as Double", "0.1", {false, 0x1999999999999A, -56}, -56},
        {"9e-2206 as Extended", "9e-2206", {false, 0xFF635CB0E56E0F7B, -7389}, -7389},
        // Stored as zero; the ulp is the smallest subnormal, 2^-16445.
        {"1e-4999 as Extended", "1e-4999", {false, 0, 0}, -16445},
    };
    const ErrorCase& c = cases[s.range(0)];
    for (auto _ : s) benchmark::DoNotOptimize(conversionError(c.text, DecimalSeparator{}, c.stored, c.ulpExp2));
    s.SetLabel(c.label);
}

// 5^16445, the digits of the smallest Extended subnormal: by squaring,
// against multiplying by 5^13 pass after pass.
void BM_pow5_squaring(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(BigUnsigned::power(5, 16445));
}

void BM_pow5_one_per_pass(benchmark::State& s) {
    for (auto _ : s) {
        BigUnsigned v(1);
        for (int i = 0; i < 16445 / 13; ++i) v.mulSmall(1220703125);  // 5^13; 16445 = 13 * 1265
        benchmark::DoNotOptimize(v);
    }
}

BENCHMARK(BM_exactDecimal)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_shortForm)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_conversionError)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pow5_squaring)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pow5_one_per_pass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
