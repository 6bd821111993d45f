// Every Single bit pattern through the answer search, on all cores: each
// answer must convert back to the pattern's bytes, each missing answer must
// carry the reason its fields give. Alongside, the shortest text that
// std::to_chars prints for the same float (what other tools show) is pushed
// too, to count where it gives other bits here. Not part of ctest: run by
// scripts/answer-sweep.sh, about ten minutes on 12 threads.
//
//   answer_sweep [THREADS] [FIRST_PATTERN] [COUNT]    (hexadecimal FIRST)
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/answer_classes.h"
#include "core/meaning/answer.h"
#include "explain/no_answer_text.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"

using namespace bitlayout;

namespace {

constexpr int kSingle = toInt(TypeIndex::Single);

// One per thread, added up at the end. reasons is indexed by the value of NoAnswer, digits by the
// number of digits, with 15 and more sharing the last place. toCharsOther, longer and shorter are
// statistics and don't affect the exit code.
struct Tally {
    uint64_t answers = 0, wrong = 0, wrongReason = 0, toCharsOther = 0, longer = 0, shorter = 0;
    std::array<uint64_t, 12> reasons{};
    std::array<uint64_t, 16> digits{};
    uint64_t pushCalls = 0;
    void add(const Tally& t) {
        answers += t.answers;
        wrong += t.wrong;
        wrongReason += t.wrongReason;
        toCharsOther += t.toCharsOther;
        longer += t.longer;
        shorter += t.shorter;
        pushCalls += t.pushCalls;
        for (size_t i = 0; i < reasons.size(); ++i) reasons[i] += t.reasons[i];
        for (size_t i = 0; i < digits.size(); ++i) digits[i] += t.digits[i];
    }
};

// A text that doesn't convert at all counts the same as one that gives other bytes.
bool gives(std::string_view text, const std::array<uint8_t, 4>& shown) {
    const Conversion c = convert({kSingle, text, {}});
    if (c.status != ConversionStatus::Ok) return false;
    for (size_t i = 0; i < 4; ++i)
        if (c.bytes[i] != shown[i]) return false;
    return true;
}

// Significant digits of a to_chars text ("1.2345e-05" has 5).
int significantDigits(std::string_view s) {
    std::string d;
    // Stopping at the e keeps the exponent's digits out, and the sign and point are dropped:
    // "-5.41398e+08" leaves 541398, so 6.
    for (char c : s) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9') d += c;
    }
    const size_t first = d.find_first_not_of('0');
    // Zero has no digit other than 0 and counts as one digit.
    if (first == std::string::npos) return 1;
    const size_t last = d.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

// Takes the half-open range from first to end. The counter has 64 bits because the end of the full
// range, 2^32, doesn't fit in 32, and a 32-bit counter would wrap to 0 and never reach it.
void sweep(uint64_t first, uint64_t end, Tally& t) {
    for (uint64_t p = first; p < end; ++p) {
        const auto bits = static_cast<uint32_t>(p);
        // Least significant byte first, the order in which convert's bytes are compared with it.
        const std::array<uint8_t, 4> shown{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                           static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
        const Answer a = findAnswer(kSingle, shown, {});
        // Added before the branch on found, so the mean printed at the end covers patterns without
        // an answer as well.
        t.pushCalls += static_cast<uint64_t>(a.pushCalls);
        if (!a.found) {
            ++t.reasons[static_cast<size_t>(a.reason)];
            if (a.reason != test::expectedClass(kSingle, shown)) {
                ++t.wrongReason;
                std::fprintf(stderr, "wrong reason for %08" PRIX32 "\n", bits);
            }
            // Patterns without an answer take no part in the digit counts or in the comparison
            // with to_chars.
            continue;
        }
        ++t.answers;
        if (!gives(a.text, shown)) {
            ++t.wrong;
            std::fprintf(stderr, "wrong answer for %08" PRIX32 ": %s\n", bits, a.text.c_str());
        }
        // The search's own digits: a written-out integer's zeros aside.
        int digits = a.digits;
        const std::string_view text = a.text;
        // Takes one off for each closing zero of a plain integer: "1200" counted as 4 digits comes
        // to 2. The first digit is never taken off, so "0" and "-0" keep their count. A text with
        // a point or an exponent is left alone.
        if (text.find_first_of("e.") == std::string_view::npos)
            for (size_t i = text.size(); i > 1 && text[i - 1] == '0' && text[i - 2] != '-'; --i) --digits;
        ++t.digits[static_cast<size_t>(std::min(digits, 15))];
        // Room to spare: a shortest float needs at most 9 digits, and with sign, point and
        // exponent that is 15 characters, so the result's error code isn't looked at.
        char buf[32];
        // Scientific: the plain format writes some integers out in full
        // (541398016 for 541398e3), which is not their shortest.
        const auto r = std::to_chars(buf, buf + sizeof buf, std::bit_cast<float>(bits), std::chars_format::scientific);
        const std::string_view shortest(buf, static_cast<size_t>(r.ptr - buf));
        // Not an error: it counts how often a text that is right for to_chars gives another
        // pattern here.
        if (!gives(shortest, shown)) ++t.toCharsOther;
        const int theirs = significantDigits(shortest);
        if (digits > theirs) ++t.longer;
        if (digits < theirs) ++t.shorter;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
    const uint64_t first = argc > 2 ? std::strtoull(argv[2], nullptr, 16) : 0;
    const uint64_t count = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : (uint64_t{1} << 32);
    // May pass 2^32: sweep cuts each pattern to 32 bits, so the range wraps. FIRST 80000000 with
    // the default count runs the upper half, then the lower, and still meets every pattern once.
    const uint64_t end = first + count;
    // 2^20 patterns at a time, so the whole type is 4096 chunks. Threads fetch a new one when
    // done, which evens out stretches of patterns that take longer than others.
    constexpr uint64_t kChunk = uint64_t{1} << 20;
    std::atomic<uint64_t> next{first};
    std::mutex m;
    Tally total;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back([&] {
            Tally t;
            for (;;) {
                // Every thread goes past end once before it stops, so next finishes above it; only
                // the test below keeps those values from being swept.
                const uint64_t a = next.fetch_add(kChunk);
                if (a >= end) break;
                sweep(a, std::min(a + kChunk, end), t);
            }
            // Taken once per thread, after its last chunk; sweep itself shares nothing that needs
            // the lock.
            std::lock_guard lock(m);
            total.add(t);
        });
    for (auto& th : pool) th.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("patterns %" PRIu64 " from %08" PRIX64 ", %u threads, %.0f s\n", count, first, threads, seconds);
    std::printf("answers %" PRIu64 ", wrong answers %" PRIu64 ", wrong reasons %" PRIu64 "\n", total.answers,
                total.wrong, total.wrongReason);
    for (size_t i = 1; i < total.reasons.size(); ++i)
        if (total.reasons[i] != 0)
            std::printf("no answer, reason %zu: %" PRIu64 " (%s)\n", i, total.reasons[i],
                        std::string(explain::noAnswerSentence(static_cast<NoAnswer>(i))).c_str());
    std::printf("digits:");
    for (size_t i = 0; i < total.digits.size(); ++i)
        if (total.digits[i] != 0) std::printf(" %zu:%" PRIu64, i, total.digits[i]);
    std::printf("\npush calls per pattern %.3f\n", static_cast<double>(total.pushCalls) / static_cast<double>(count));
    std::printf("to_chars shortest gives other bits: %" PRIu64 "; answer longer than it: %" PRIu64
                ", shorter: %" PRIu64 "\n",
                total.toCharsOther, total.longer, total.shorter);
    // Only a wrong answer or a wrong reason fails the run.
    return total.wrong == 0 && total.wrongReason == 0 ? 0 : 1;
}
