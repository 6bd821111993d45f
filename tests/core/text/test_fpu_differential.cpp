// The software arithmetic against the host's x87 unit, on generated texts.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "core/program/convert.h"
#include "tests/core/fpu_model.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

using test::hex;

// Texts aimed at the places where conversions go wrong: digit counts from 1
// to 40, long fractions, leading zeros, exponents up to and past each type's
// overflow and subnormal borders, around the 500 stop and the -5120 cut,
// signs, blanks, and now and then a character that breaks the syntax.
class TextGenerator {
public:
    // The seed fixes the whole sequence of draws, so a failing text comes back on the next run
    // with the same standard library; adding or moving a draw changes every text after it.
    explicit TextGenerator(uint64_t seed) : rng_(seed) {}

    std::string next(std::string_view sep) {
        std::string t;
        if (chance(10)) t.append(count(1, 3), ' ');
        if (chance(30)) t += chance(50) ? '-' : '+';
        if (chance(15)) t.append(count(1, 30), '0');
        // Zero integer digits, 15 times in 100, gives texts such as ".5"; the separator is then
        // forced below, since a bare exponent like "e5" is no number.
        const int intDigits = chance(15) ? 0 : pick(1, 40);
        digits(t, intDigits);
        if (intDigits == 0 || chance(60)) {
            t += sep;
            // With no integer digits at least one fraction digit is drawn, so a separator never
            // stands without any digit. The rare 100 to 260 digits run far past what a 64-bit
            // significand can hold.
            const int fracDigits = chance(5) ? pick(100, 260) : pick(intDigits == 0 ? 1 : 0, 40);
            if (chance(20)) t.append(count(1, 50), '0');
            digits(t, fracDigits);
        }
        if (chance(75)) {
            t += chance(50) ? 'e' : 'E';
            if (chance(60)) t += chance(60) ? '-' : '+';
            if (chance(5)) t.append(count(1, 3), '0');
            t += std::to_string(exponent());
        }
        if (chance(10)) t.append(count(1, 3), ' ');
        // The position may equal the size, which appends. The character can also leave the text
        // valid, such as a blank at either end, so both sides still have to judge it.
        if (chance(2)) t.insert(static_cast<size_t>(pick(0, static_cast<int>(t.size()))), 1, junk());
        return t;
    }

private:
    bool chance(int percent) { return pick(0, 99) < percent; }
    size_t count(int lo, int hi) { return static_cast<size_t>(pick(lo, hi)); }
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void digits(std::string& t, int n) {
        for (int i = 0; i < n; ++i) t += static_cast<char>('0' + pick(0, 9));
    }
    char junk() {
        // Nine characters, so the index runs 0 to 8 and never reaches the terminating NUL; a
        // longer list needs a new bound.
        static constexpr char kJunk[] = "e+-. ,x$\t";
        return kJunk[pick(0, 8)];
    }
    int exponent() {
        // Borders: binary32 38/-38..-46, Real -39, binary64 308/-308..-324,
        // extended 4932/-4932..-4951; the stop at 500; the -5120 cut.
        static constexpr int kCentres[] = {0, 38, 45, 39, 308, 324, 4932, 4951, 500, 499, 4999, 5000, 5120, 10};
        const int c = kCentres[pick(0, 13)];
        // The sign is written by next, so a negative result here would give a second one, as in
        // "e--5". Around the centre 0 the draws -12 to 0 all become 0; around 4999 they span 4987
        // to 5011.
        return std::max(0, c + pick(-12, 12));
    }

    std::mt19937_64 rng_;
};

constexpr std::array kFloatingTypes{TypeIndex::Single, TypeIndex::Real, TypeIndex::Double, TypeIndex::Extended};

TEST(FpuDifferential, MillionTextsAgreeWithTheFpu) {
    if (!test::fpuAvailable()) GTEST_SKIP() << "long double is not the x87 80-bit format on this host";
    TextGenerator gen(0x5EED1234u);
    const char* separators[] = {".", ",", "\xD9\xAB"};
    constexpr int kTexts = 1'000'000;
    int accepted = 0;
    int failures = 0;
    // Twenty mismatches end the run, so a broken conversion does not flood the log.
    for (int i = 0; i < kTexts && failures < 20; ++i) {
        // Out of 21 consecutive texts one takes the two-byte separator (i = 14 is the first),
        // seven the comma and the rest the point. As 21 and the 4 types share no factor, every
        // type meets every separator.
        const char* sepText = separators[i % 3 == 2 && i % 7 == 0 ? 2 : (i % 3 == 1 ? 1 : 0)];
        const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);
        const std::string text = gen.next(sepText);
        const TypeIndex type = kFloatingTypes[static_cast<size_t>(i % 4)];
        const Conversion ours = convert({type, text, sep});
        const auto fpu = test::fpuConvert(type, text, sepText);
        // Rejection becomes a string like any other result, so one comparison covers both the
        // verdict and the bytes.
        const std::string got = ours.status == ConversionStatus::Ok
                                    ? hex(std::span(ours.bytes).first(static_cast<size_t>(ours.size)))
                                    : "rejected";
        const std::string want = fpu ? hex(*fpu) : "rejected";
        if (got != want) {
            ++failures;
            ADD_FAILURE() << typeName(type) << " text '" << text << "': ours " << got << ", FPU " << want;
        }
        if (fpu) ++accepted;
    }
    // Two sides that reject everything would also agree, so more than half the texts must be
    // accepted by the FPU. Stopping early on failures leaves this count low too.
    EXPECT_GT(accepted, kTexts / 2) << "the generator should mostly make valid texts";
}

}  // namespace
}  // namespace bitlayout
