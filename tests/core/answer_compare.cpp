// Random finite patterns of a floating type through the answer both ways:
// the digits findAnswer's direct way decides beside those of the search
// over every scale alone, which must agree (the same digits, scale and
// zeros, or both none), findAnswer's text the one those digits give in their
// natural layout, and every answer converted back by push. Not part
// of ctest: run by scripts/answer-sweep.sh --random, minutes for 10^8
// Double patterns.
//
//   answer_compare TYPE COUNT [THREADS] [SEED]     (TYPE: Single, Real, Double, Extended)
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/meaning/answer_formats.h"
#include "core/meaning/answer_layout.h"
#include "core/meaning/answer_search.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "tests/core/random_patterns.h"

using namespace bitlayout;
using namespace bitlayout::answer_detail;

namespace {

// One tally per thread, folded into the total by add. Each pattern counts in exactly one of same
// and differ; unreachable is the part of same where neither way found digits, so it must not be
// added to them. wrong and differentText come from separate checks on findAnswer and may rise for
// a pattern already counted as same.
struct Tally {
    uint64_t patterns = 0, same = 0, differ = 0, unreachable = 0, wrong = 0, differentText = 0;
    double newSeconds = 0, oldSeconds = 0;
    void add(const Tally& t) {
        patterns += t.patterns;
        same += t.same;
        differ += t.differ;
        unreachable += t.unreachable;
        wrong += t.wrong;
        differentText += t.differentText;
        newSeconds += t.newSeconds;
        oldSeconds += t.oldSeconds;
    }
};

// Two candidates without a result are equal whatever their other fields hold, so those are
// compared only when both are ok.
bool sameCandidate(const Candidate& a, const Candidate& b) {
    if (a.ok != b.ok) return false;
    return !a.ok || (a.head == b.head && a.zeros == b.zeros && a.k == b.k && a.digits == b.digits);
}

// The digits are head followed by zeros as characters: head 12 with zeros 3 gives "12000". Meant
// for candidates that are ok; sweep checks this before each call.
std::string naturalText(const Candidate& c, bool negative) {
    const std::string digits = decimal(c.head) + std::string(static_cast<size_t>(c.zeros), '0');
    return render(negative, digits, naturalLayout(c.digits, c.k), {});
}

// Uses t.patterns as its loop counter, so t must come in fresh: a tally that already held patterns
// would shorten the run. The mutex guards only the report lines; t belongs to the calling thread.
void sweep(int type, uint64_t seed, uint64_t count, Tally& t, std::mutex& out) {
    std::mt19937_64 rng(seed);
    const auto size = static_cast<size_t>(typeSize(type));
    // Ten bytes hold the widest type, Extended; for the others only the first size bytes are
    // compared or printed.
    std::array<uint8_t, 10> p{};
    while (t.patterns < count) {
        const auto [shown, d] = test::nextFinitePattern(type, rng, p);
        ++t.patterns;
        const Target target = targetOf(type, keyOf(d));
        // Only the two searches lie between the clock readings. Making the pattern, the comparison
        // and findAnswer itself stay out of both times.
        const auto t0 = std::chrono::steady_clock::now();
        const Candidate now = searchFewestDigits(target);
        const auto t1 = std::chrono::steady_clock::now();
        const Candidate before = searchEveryScale(target);
        const auto t2 = std::chrono::steady_clock::now();
        t.newSeconds += std::chrono::duration<double>(t1 - t0).count();
        t.oldSeconds += std::chrono::duration<double>(t2 - t1).count();
        if (!now.ok && !before.ok) ++t.unreachable;
        if (sameCandidate(now, before)) {
            ++t.same;
        } else {
            ++t.differ;
            // Held over all the prints below, so that a report built from several calls isn't
            // split by another thread's.
            std::lock_guard lock(out);
            std::fprintf(stderr, "differ:");
            // Highest index first: the reverse of the order in which the bytes are stored.
            for (size_t i = size; i-- > 0;) std::fprintf(stderr, " %02X", p[i]);
            std::fprintf(stderr, "  now %s%s e%d  before %s%s e%d\n", decimal(now.head).c_str(),
                         std::string(static_cast<size_t>(now.zeros), '0').c_str(), now.k,
                         decimal(before.head).c_str(), std::string(static_cast<size_t>(before.zeros), '0').c_str(),
                         before.k);
        }
        // The answer itself, which may take the direct way's first text
        // without the search: the same text as the search alone's digits
        // give in their natural layout.
        const Answer a = findAnswer(type, shown, {});
        // The texts are compared only when both have an answer: a.found equal to before.ok is
        // settled by the first half, so naturalText never gets a candidate that isn't ok.
        if (a.found != before.ok || (a.found && a.text != naturalText(before, d.negative))) {
            ++t.differentText;
            std::lock_guard lock(out);
            std::fprintf(stderr, "different text: %s, the search alone's %s\n", a.text.c_str(),
                         before.ok ? naturalText(before, d.negative).c_str() : "(none)");
        }
        if (a.found) {
            // The round trip: the text must convert with status Ok and give the pattern's bytes
            // one for one. The loop ends at the first byte that differs.
            const Conversion c = convert({type, a.text, {}});
            bool back = c.status == ConversionStatus::Ok;
            for (size_t i = 0; back && i < size; ++i) back = c.bytes[i] == p[i];
            if (!back) {
                ++t.wrong;
                std::lock_guard lock(out);
                std::fprintf(stderr, "wrong answer %s\n", a.text.c_str());
            }
        } else if (now.ok) {
            // No answer although the direct way had digits. No line is printed here because one
            // already was: either the two searches differed, or the text check saw a.found differ
            // from before.ok.
            ++t.wrong;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: answer_compare TYPE COUNT [THREADS] [SEED]\n");
        return 64;
    }
    const int type = test::floatingTypeNamed(argv[1]);
    if (type == kNoType) {
        std::fprintf(stderr, "answer_compare: %s is not a floating type\n", argv[1]);
        return 64;
    }
    // Base 0 also takes hexadecimal with 0x, and reads a leading 0 as octal.
    const uint64_t count = std::strtoull(argv[2], nullptr, 0);
    const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : std::thread::hardware_concurrency();
    const uint64_t seed = argc > 4 ? std::strtoull(argv[4], nullptr, 0) : 1;
    std::mutex m;
    Tally total;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            Tally t;
            // The remainder goes one each to the first threads: 10 patterns on 4 threads are 3, 3,
            // 2 and 2.
            const uint64_t share = count / threads + (i < count % threads ? 1 : 0);
            // Every thread has its own generator, so a run repeats only with the same seed and the
            // same number of threads. The factor keeps the streams of neighbouring seeds apart:
            // seed 1 starts at 1000003, seed 2 at 2000006.
            sweep(type, seed * 1000003 + i, share, t, m);
            std::lock_guard lock(m);
            total.add(t);
        });
    // After the joins no thread touches total, so it is read below without the lock.
    for (auto& th : pool) th.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %" PRIu64 " random finite patterns (seed %" PRIu64 "), %u threads, %.0f s\n", argv[1],
                total.patterns, seed, threads, seconds);
    std::printf("same digits as the search alone %" PRIu64 ", different %" PRIu64 " (no text either way %" PRIu64
                "), wrong answers %" PRIu64 "\n",
                total.same, total.differ, total.unreachable, total.wrong);
    std::printf("answers whose text differs from the search alone's in its natural layout %" PRIu64 "\n",
                total.differentText);
    // The seconds are summed over all threads, so this is the cost of one search, not elapsed time
    // divided by patterns.
    std::printf("mean per pattern: now %.2f us, the search alone %.2f us\n",
                1e6 * total.newSeconds / static_cast<double>(total.patterns),
                1e6 * total.oldSeconds / static_cast<double>(total.patterns));
    return total.differ == 0 && total.wrong == 0 && total.differentText == 0 ? 0 : 1;
}
