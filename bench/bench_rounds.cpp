// Conversion speed in rounds. Each round times every candidate on the same
// texts, in a new random order, so that a figure and its reference are
// measured moments apart; the ratios are then taken inside each round
// (scripts/bench.sh). This machine's speed drifts by a factor of two from
// one moment to the next, which a ratio of two separate medians would keep.
//
//   bench_rounds [ROUNDS] [MILLISECONDS_PER_CANDIDATE] [PREFIXES]  (default 15, 10)
// With PREFIXES (comma-separated, as "answer,to_chars") only the candidates
// whose name starts with one of them are timed.
//
// Prints one line per round and figure: round, name, nanoseconds per text
// (for the answers: the median over the patterns, and the slowest one).
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fast_float/fast_float.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "bench/texts.h"
#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/errors.h"
#if BITLAYOUT_BENCH_ANSWERS
#include "core/program/bitrows.h"
#include "core/program/grids.h"
#include "explain/meaning.h"
#endif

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
    // Set for a candidate timed pattern by pattern: it makes its own figures.
    std::function<std::vector<std::pair<std::string, double>>(uint64_t& sink)> measure = nullptr;
};

template <class T>
uint64_t bitsOf(const T& v) {
    uint64_t out = 0;
    std::memcpy(&out, &v, sizeof v < 8 ? sizeof v : 8);
    return out;
}

// At a fixed alignment, so that the loop with push inlined into it does not
// move against the cache lines as the code before it grows or shrinks: the
// short texts' figures changed by a tenth with such a move alone.
[[gnu::aligned(64)]] uint64_t pushAll(int type, const std::vector<std::string>& texts, size_t reps) {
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

#if BITLAYOUT_BENCH_ANSWERS
// The answers beside std::to_chars's shortest text of the same value (Real
// as the double that holds it exactly, Extended as the host's long double).
// Each pattern is timed on its own, repeated to about two microseconds, so
// that the figure is the median over the patterns and Extended's slowest
// pattern shows as itself.
using Pattern = std::array<uint8_t, 10>;

// Random finite non-zero patterns of a floating type: the values a search
// works for (an Extended one with its integer bit set, so canonical).
std::vector<Pattern> finitePatterns(int type, size_t count, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<Pattern> out;
    const auto size = static_cast<size_t>(typeSize(type));
    while (out.size() < count) {
        Pattern p{};
        const uint64_t lo = rng(), hi = rng();
        for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(i < 8 ? lo >> (8 * i) : hi >> (8 * (i - 8)));
        if (storedForm(static_cast<TypeIndex>(type)) == StoredForm::Extended80) p[7] |= 0x80;
        const Decoded d = decode(static_cast<TypeIndex>(type), std::span(p).first(size));
        if (d.valueClass == ValueClass::Normal || d.valueClass == ValueClass::Subnormal) out.push_back(p);
    }
    return out;
}

template <class T>
T hostValue(const Pattern& p, size_t size) {
    T v{};
    std::memcpy(&v, p.data(), size);
    return v;
}

double realAsDouble(const Pattern& p) {
    // Real: byte 0 the biased exponent (bias 129), then 39 fraction bits and the sign.
    uint64_t raw = 0;
    std::memcpy(&raw, p.data(), 6);
    const int e = static_cast<int>(raw & 0xFF);
    const uint64_t frac = (raw >> 8) & ((uint64_t{1} << 39) - 1);
    const bool negative = (raw >> 47) & 1;
    const uint64_t bits = (uint64_t{negative} << 63) | (static_cast<uint64_t>(e - 129 + 1023) << 52) | (frac << 13);
    return std::bit_cast<double>(bits);
}

// Nanoseconds of one call of f, repeated to about 2 µs; reps is found once.
template <class F>
double timeEach(F&& f, size_t reps, uint64_t& sink) {
    const auto start = std::chrono::steady_clock::now();
    for (size_t r = 0; r < reps; ++r) sink += f();
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(stop - start).count() / static_cast<double>(reps);
}

struct PatternSet {
    std::vector<Pattern> patterns;
    std::vector<size_t> answerReps, toCharsReps;
};

template <class F>
std::vector<size_t> calibrate(const std::vector<Pattern>& ps, F f, uint64_t& sink) {
    std::vector<size_t> reps;
    for (const Pattern& p : ps) {
        const double ns = timeEach([&] { return f(p); }, 1, sink);
        reps.push_back(std::clamp<size_t>(static_cast<size_t>(2000.0 / std::max(ns, 1.0)), 1, 4096));
    }
    return reps;
}

template <class F>
std::vector<double> timeAll(const std::vector<Pattern>& ps, const std::vector<size_t>& reps, F f, uint64_t& sink) {
    std::vector<double> ns;
    for (size_t i = 0; i < ps.size(); ++i) ns.push_back(timeEach([&] { return f(ps[i]); }, reps[i], sink));
    std::sort(ns.begin(), ns.end());
    return ns;
}

void addAnswerCandidates(std::vector<Candidate>& out) {
    struct Kind {
        TypeIndex type;
        size_t count;
    };
    for (const Kind k : {Kind{TypeIndex::Single, 1000}, Kind{TypeIndex::Real, 1000}, Kind{TypeIndex::Double, 1000},
                         Kind{TypeIndex::Extended, 2000}}) {
        const int type = toInt(k.type);
        const auto size = static_cast<size_t>(typeSize(type));
        const std::string name(typeName(type));
        auto set = std::make_shared<PatternSet>();
        set->patterns = finitePatterns(type, k.count, 20270101 + static_cast<uint64_t>(type));
        auto answer = [type, size](const Pattern& p) -> uint64_t {
            const Answer a = findAnswer(type, std::span(p).first(size), {});
            return a.text.size();
        };
        auto toChars = [form = storedForm(k.type), size](const Pattern& p) -> uint64_t {
            char buf[64];
            std::to_chars_result r{};
            switch (form) {
                case StoredForm::Binary32: r = std::to_chars(buf, buf + sizeof buf, hostValue<float>(p, size)); break;
                case StoredForm::Real6: r = std::to_chars(buf, buf + sizeof buf, realAsDouble(p)); break;
                case StoredForm::Binary64: r = std::to_chars(buf, buf + sizeof buf, hostValue<double>(p, size)); break;
                default: r = std::to_chars(buf, buf + sizeof buf, hostValue<long double>(p, size)); break;
            }
            return static_cast<uint64_t>(r.ptr - buf);
        };
        const bool extended = k.type == TypeIndex::Extended;
        Candidate a{"answer " + name, 1, nullptr, 1};
        a.measure = [set, answer, name, extended](uint64_t& sink) {
            if (set->answerReps.empty()) set->answerReps = calibrate(set->patterns, answer, sink);
            const std::vector<double> ns = timeAll(set->patterns, set->answerReps, answer, sink);
            std::vector<std::pair<std::string, double>> figures{{"answer " + name, ns[ns.size() / 2]}};
            if (extended) figures.emplace_back("answer " + name + " slowest", ns.back());
            return figures;
        };
        Candidate t{"to_chars " + name, 1, nullptr, 1};
        t.measure = [set, toChars, name](uint64_t& sink) {
            if (set->toCharsReps.empty()) set->toCharsReps = calibrate(set->patterns, toChars, sink);
            const std::vector<double> ns = timeAll(set->patterns, set->toCharsReps, toChars, sink);
            return std::vector<std::pair<std::string, double>>{{"to_chars " + name, ns[ns.size() / 2]}};
        };
        out.push_back(std::move(a));
        out.push_back(std::move(t));
    }
}

// What every face shows for a typed text, as Double: the bits in the grids,
// the meaning lines and the error lines, the error's every digit made. The
// text is "0.", zeros and "1", so the time should grow as the text does.
void addShowCandidates(std::vector<Candidate>& out) {
    for (const auto& [name, length] : {std::pair{"10^4", 10'000}, {"10^5", 100'000}, {"10^6", 1'000'000}}) {
        auto text = std::make_shared<std::string>("0." + std::string(static_cast<size_t>(length) - 3, '0') + "1");
        out.push_back({std::string("show zeros ") + name, 1, [text](size_t reps) {
                           uint64_t sum = 0;
                           for (size_t r = 0; r < reps; ++r) {
                               ProgramState state;
                               MemoryGrids grids;
                               ShowBits(state, {toInt(TypeIndex::Double), *text, {}}, grids);
                               const Decoded d = decode(TypeIndex::Double, std::span(state.ValueBytes.bytes()).first(8));
                               for (const explain::Lines& lines : {explain::meaningLines(d, {}), explain::errorLines(d, *text, {})})
                                   for (const explain::Line& l : lines) sum += l.text.size() + l.whole.size();
                           }
                           return sum;
                       }});
    }
}

#endif

std::vector<Candidate> candidates() {
    std::vector<Candidate> out;
#if BITLAYOUT_BENCH_ANSWERS
    // A program of its own: linked into the conversion's, the answer search
    // moved the conversion's inlining and made its rows a third slower.
    addAnswerCandidates(out);
    addShowCandidates(out);
    return out;
#endif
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
#ifdef __GLIBC__
    // Freed memory kept in the process from one repetition to the next,
    // whatever ran before: glibc hands large blocks back to the system and
    // sets the sizes at which it does so from the largest block freed so far,
    // so a candidate that makes megabytes of text (show 10^6) paid page
    // faults or not depending on the candidates timed before it.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const double targetNs = (argc > 2 ? std::atof(argv[2]) : 10.0) * 1e6;
    std::vector<Candidate> all = candidates();
    if (argc > 3) {
        const std::string prefixes = std::string(argv[3]) + ",";
        std::erase_if(all, [&](const Candidate& c) {
            for (size_t at = 0, comma; (comma = prefixes.find(',', at)) != std::string::npos; at = comma + 1)
                if (comma > at && c.name.starts_with(prefixes.substr(at, comma - at))) return false;
            return true;
        });
    }
    uint64_t sink = 0;

    // Repetitions that make each timing last about the target, found by
    // doubling; this also warms the caches and the branch predictors.
    for (Candidate& c : all) {
        if (c.measure) {
            c.measure(sink);  // calibrates and warms up
            continue;
        }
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
            if (c.measure) {
                for (const auto& [name, ns] : c.measure(sink)) std::printf("%d\t%s\t%.3f\n", round, name.c_str(), ns);
                continue;
            }
            const double ns = timeOnce(c, sink);
            std::printf("%d\t%s\t%.3f\n", round, c.name.c_str(), ns / static_cast<double>(c.reps * c.texts));
        }
        std::fflush(stdout);
    }
    std::fprintf(stderr, "checksum %llu\n", static_cast<unsigned long long>(sink));
    return 0;
}
