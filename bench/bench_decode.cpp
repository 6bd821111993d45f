// Reading shown bytes back: decode of each type's extremes (the decimal
// expansion of the same values is bench_exact's), and encode, the way in
// again, of the decoded values.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/formats/decode.h"

namespace {

using namespace bitlayout;

struct Case {
    const char* label;
    TypeIndex type;
    const char* bits;  // the shown bits as hex, most significant first
};

// Per type its smallest and largest magnitude: a floating type's smallest
// subnormal (Real's smallest normal, as it has none) and largest finite.
const Case kCases[] = {
    {"Single smallest subnormal", TypeIndex::Single, "00000001"},
    {"Single largest", TypeIndex::Single, "7F7FFFFF"},
    {"Real smallest", TypeIndex::Real, "000000000001"},
    {"Real largest", TypeIndex::Real, "7FFFFFFFFFFF"},
    {"Double smallest subnormal", TypeIndex::Double, "0000000000000001"},
    {"Double largest", TypeIndex::Double, "7FEFFFFFFFFFFFFF"},
    {"Extended smallest denormal", TypeIndex::Extended, "00000000000000000001"},
    {"Extended largest", TypeIndex::Extended, "7FFEFFFFFFFFFFFFFFFF"},
    {"Byte 255", TypeIndex::Byte, "FF"},
    {"ShortInt -128", TypeIndex::ShortInt, "80"},
    {"Word 65535", TypeIndex::Word, "FFFF"},
    {"Integer -32768", TypeIndex::Integer, "8000"},
    {"LongInt -2^31", TypeIndex::LongInt, "80000000"},
};
constexpr int kCaseCount = static_cast<int>(std::size(kCases));

std::array<uint8_t, 10> bytesOf(std::string_view hexDigits) {
    auto nibble = [](char c) { return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    std::array<uint8_t, 10> bytes{};
    const size_t n = hexDigits.size() / 2;
    for (size_t i = 0; i < n; ++i)
        bytes[n - 1 - i] = static_cast<uint8_t>(nibble(hexDigits[2 * i]) << 4 | nibble(hexDigits[2 * i + 1]));
    return bytes;
}

void BM_decode(benchmark::State& s) {
    const Case& c = kCases[s.range(0)];
    const std::array<uint8_t, 10> bytes = bytesOf(c.bits);
    for (auto _ : s) {
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(decode(c.type, bytes));
    }
    s.SetLabel(c.label);
}

void BM_encode(benchmark::State& s) {
    const Case& c = kCases[s.range(0)];
    const Decoded d = decode(c.type, bytesOf(c.bits));
    Dyadic v = *d.value;  // every case is finite
    for (auto _ : s) {
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(encode(c.type, v));
    }
    s.SetLabel(c.label);
}

}  // namespace

BENCHMARK(BM_decode)->DenseRange(0, kCaseCount - 1);
BENCHMARK(BM_encode)->DenseRange(0, kCaseCount - 1);

BENCHMARK_MAIN();
