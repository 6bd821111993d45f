// Conversion speed in rounds. Each round times every candidate on the same
// texts, in a new random order, so that a figure and its reference are
// measured moments apart; the ratios are then taken inside each round
// (scripts/bench.sh). This machine's speed drifts by a factor of two from
// one moment to the next, which a ratio of two separate medians would keep.
//
//   bench_rounds [ROUNDS] [MILLISECONDS_PER_CANDIDATE]     (default 15, 10)
//
// Prints one line per round and candidate: round, name, nanoseconds per text.
#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fast_float/fast_float.h>

#include "bench/texts.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/errors.h"

namespace {

using namespace bitlayout;
using bench::kFloatTexts;
using bench::kIntegerTexts;

// A candidate converts its texts `reps` times over and returns something
// made of every result, so that no conversion can be left out.
struct Candidate {
    std::string name;
    size_t texts;
    std::function<uint64_t(size_t reps)> run;
    size_t reps = 1;
};

template <class T>
uint64_t bitsOf(const T& v) {
    uint64_t out = 0;
    std::memcpy(&out, &v, sizeof v < 8 ? sizeof v : 8);
    return out;
}

uint64_t pushAll(int type, const std::vector<std::string>& texts, size_t reps) {
    ProgramState state;
    uint64_t sum = 0;
    for (size_t r = 0; r < reps; ++r)
        for (const std::string& t : texts) {
            try {
                push(state, {type, t, {}});
            } catch (const Error&) {
                ++sum;  // a rejected text (the long ones overflow)
            }
            sum += state.ValueBytes.byte(0);
        }
    return sum;
}

template <class T, class F>
uint64_t clibraryAll(const std::vector<std::string>& texts, size_t reps, F parse) {
    uint64_t sum = 0;
    for (size_t r = 0; r < reps; ++r)
        for (const std::string& t : texts) {
            char* end = nullptr;
            const T v = parse(t.c_str(), &end);
            sum += bitsOf(v);
        }
    return sum;
}

template <class T>
uint64_t fastFloatAll(const std::vector<std::string>& texts, size_t reps) {
    uint64_t sum = 0;
    for (size_t r = 0; r < reps; ++r)
        for (const std::string& t : texts) {
            T v{};
            fast_float::from_chars(t.data(), t.data() + t.size(), v);
            sum += bitsOf(v);
        }
    return sum;
}

std::string randomDigits(size_t n, std::mt19937_64& rng) {
    std::string s(n, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    if (n > 0 && s[0] == '0') s[0] = '7';
    return s;
}

std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
    for (int type = 0; type < kTypeCount; ++type) {
        const auto& texts = typeKind(type) == TypeKind::Floating ? kFloatTexts : kIntegerTexts;
        out.push_back({"push " + std::string(typeName(type)), texts.size(),
                       [type, &texts](size_t reps) { return pushAll(type, texts, reps); }});
    }
    const auto strtofCall = [](const char* t, char** e) { return std::strtof(t, e); };
    const auto strtodCall = [](const char* t, char** e) { return std::strtod(t, e); };
    const auto strtoldCall = [](const char* t, char** e) { return std::strtold(t, e); };
    const auto strtolCall = [](const char* t, char** e) { return static_cast<int32_t>(std::strtol(t, e, 10)); };
    out.push_back({"strtof", kFloatTexts.size(),
                   [=](size_t reps) { return clibraryAll<float>(kFloatTexts, reps, strtofCall); }});
    out.push_back({"strtod", kFloatTexts.size(),
                   [=](size_t reps) { return clibraryAll<double>(kFloatTexts, reps, strtodCall); }});
    out.push_back({"strtold", kFloatTexts.size(),
                   [=](size_t reps) { return clibraryAll<long double>(kFloatTexts, reps, strtoldCall); }});
    out.push_back({"strtol", kIntegerTexts.size(),
                   [=](size_t reps) { return clibraryAll<int32_t>(kIntegerTexts, reps, strtolCall); }});
    out.push_back({"fast_float Single", kFloatTexts.size(),
                   [](size_t reps) { return fastFloatAll<float>(kFloatTexts, reps); }});
    out.push_back({"fast_float Double", kFloatTexts.size(),
                   [](size_t reps) { return fastFloatAll<double>(kFloatTexts, reps); }});

    // Long texts, as Double. Digits that matter cost more per character than
    // zeros, so both kinds are here:
    //   digits 4000     "0." and 3998 random digits: every one is taken in
    //   digits 10^6     "0." and 10^6 - 2 random digits: the value overflows
    //                   the extended range after about 4,930 of them, which
    //                   rejects the text
    //   sparse 10^6     zeros, then 4,000 random digits: read to the end,
    //                   the value is 0
    //   zeros 10^N      "0.", zeros, "1"
    std::mt19937_64 rng(20261222);
    const std::vector<std::pair<std::string, std::string>> longs = {
        {"digits 4000", "0." + randomDigits(3998, rng)},
        {"digits 10^6", "0." + randomDigits(999'998, rng)},
        {"sparse 10^6", "0." + std::string(996'000 - 2, '0') + randomDigits(4000, rng)},
        {"zeros 10^4", "0." + std::string(10'000 - 3, '0') + "1"},
        {"zeros 10^5", "0." + std::string(100'000 - 3, '0') + "1"},
        {"zeros 10^6", "0." + std::string(1'000'000 - 3, '0') + "1"},
    };
    for (const auto& [name, text] : longs) {
        const std::vector<std::string> one{text};
        out.push_back({"push long " + name, 1, [one](size_t reps) { return pushAll(2, one, reps); }});
        out.push_back({"strtod long " + name, 1,
                       [one, strtodCall](size_t reps) { return clibraryAll<double>(one, reps, strtodCall); }});
    }
    return out;
}

double timeOnce(Candidate& c, uint64_t& sink) {
    const auto start = std::chrono::steady_clock::now();
    sink += c.run(c.reps);
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(stop - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const double targetNs = (argc > 2 ? std::atof(argv[2]) : 10.0) * 1e6;
    std::vector<Candidate> all = candidates();
    uint64_t sink = 0;

    // Repetitions that make each timing last about the target, found by
    // doubling; this also warms the caches and the branch predictors.
    for (Candidate& c : all) {
        c.reps = 1;
        double ns = timeOnce(c, sink);
        while (ns < targetNs / 2 && c.reps < (size_t{1} << 40)) {
            c.reps *= 2;
            ns = timeOnce(c, sink);
        }
    }

    std::mt19937 order(std::random_device{}());
    std::vector<size_t> index(all.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = i;
    for (int round = 1; round <= rounds; ++round) {
        std::shuffle(index.begin(), index.end(), order);
        for (size_t i : index) {
            Candidate& c = all[i];
            const double ns = timeOnce(c, sink);
            std::printf("%d\t%s\t%.3f\n", round, c.name.c_str(), ns / static_cast<double>(c.reps * c.texts));
        }
        std::fflush(stdout);
    }
    std::fprintf(stderr, "checksum %llu\n", static_cast<unsigned long long>(sink));
    return 0;
}
