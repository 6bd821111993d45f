// A digest of findAnswer over random finite patterns of a floating type,
// one line for every 1000 patterns: the same program built from two commits
// gives the same lines exactly when every answer (its text, digit count,
// reason and neighbours) is the same, so a change to the answer's code can
// be held to the code before it without either knowing of the other. Not
// part of ctest: scripts/answer-sweep.sh --digest runs it; diff two runs.
//
//   answer_digest TYPE COUNT [THREADS] [SEED]     (TYPE: Single, Real, Double, Extended)
#include <array>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "tests/core/random_patterns.h"

using namespace bitlayout;

namespace {

constexpr uint64_t kChunk = 1000;

struct Fnv {
    uint64_t h = 0xCBF29CE484222325u;
    void add(std::string_view s) {
        for (const char c : s) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3u;
        h = (h ^ 0xFF) * 0x100000001B3u;  // the end of a field
    }
    void add(int64_t v) { add(std::to_string(v)); }
};

// The digest of chunk c: its patterns come from a generator seeded by the
// seed and c alone, so any thread can make any chunk.
uint64_t chunkDigest(int type, uint64_t seed, uint64_t c) {
    std::mt19937_64 rng(seed * 1000003 + c);
    Fnv f;
    std::array<uint8_t, 10> p{};
    for (uint64_t n = 0; n < kChunk; ++n) {
        const std::span<const uint8_t> shown = test::nextFinitePattern(type, rng, p).shown;
        const Answer a = findAnswer(type, shown, {});
        f.add(a.found ? a.text : "-");
        f.add(a.digits);
        f.add(static_cast<int64_t>(a.reason));
        f.add(a.below.text);
        f.add(a.above.text);
    }
    return f.h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: answer_digest TYPE COUNT [THREADS] [SEED]\n");
        return 64;
    }
    const int type = test::floatingTypeNamed(argv[1]);
    if (type == kNoType) {
        std::fprintf(stderr, "answer_digest: %s is not a floating type\n", argv[1]);
        return 64;
    }
    const uint64_t chunks = (std::strtoull(argv[2], nullptr, 0) + kChunk - 1) / kChunk;
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : std::thread::hardware_concurrency();
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 0) : 1;
    std::vector<uint64_t> digests(chunks);
    std::atomic<uint64_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back([&] {
            for (uint64_t c; (c = next++) < chunks;) digests[c] = chunkDigest(type, seed, c);
        });
    for (auto& th : pool) th.join();
    for (uint64_t c = 0; c < chunks; ++c) std::printf("%s %" PRIu64 " %016" PRIx64 "\n", argv[1], c, digests[c]);
    return 0;
}
