// The short cuts of the floating syntax against its general path, text by
// text: ten million texts that take the fast path (at most 19 significant
// digits, scale between -511 and 511, one table entry or two), then texts
// that go beyond it. And the
// integer syntax, which reads its digits without a loop, against a plain
// reading of the same rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/text/floating_syntax.h"
#include "core/formats/integers.h"
#include "core/text/pow10.h"
#include "tests/fuzz/reference_integer.h"

namespace bitlayout {
namespace {

const char* const kSeparators[] = {".", ",", "\xD9\xAB"};

std::string show(const std::optional<Ext80>& v) {
    if (!v) return "rejected";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04X:%016llX", v->signExp, static_cast<unsigned long long>(v->sig));
    return buf;
}

class Texts {
public:
    explicit Texts(uint64_t seed) : rng_(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    // 1 to 19 significant digits, where the rounding is hardest: at random,
    // runs of 9s and 0s, and values whose product with 5^k has exactly 65
    // bits, so that it lies halfway between two extended values.
    std::string significand() {
        switch (pick(0, 3)) {
            case 0: return randomDigits(pick(1, 19));
            case 1: {
                std::string s = randomDigits(pick(1, 6));
                s.append(static_cast<size_t>(pick(0, 19 - static_cast<int>(s.size()))), chance(50) ? '9' : '0');
                return s;
            }
            case 2: return std::to_string(nearPowerOfTwo());
            default: return std::to_string(tie());
        }
    }

    // A text with the digits of `sig` split between the integer part and
    // the fraction and an exponent that makes the scale k (or, with
    // `exponentOnly`, that is k).
    std::string text(const std::string& sig, int k, std::string_view sep, bool exponentOnly = false) {
        std::string t;
        if (chance(10)) t.append(static_cast<size_t>(pick(1, 3)), ' ');
        if (chance(40)) t += chance(50) ? '-' : '+';
        const int intDigits = pick(0, static_cast<int>(sig.size()));
        int fraction = static_cast<int>(sig.size()) - intDigits;
        if (intDigits == 0) {
            if (chance(60)) t += '0';
            t += sep;
            const int zeros = chance(50) ? pick(1, 40) : 0;  // not significant
            t.append(static_cast<size_t>(zeros), '0');
            fraction += zeros;
            t += sig;
        } else {
            if (chance(20)) t.append(static_cast<size_t>(pick(1, 30)), '0');
            t.append(sig, 0, static_cast<size_t>(intDigits));
            if (fraction > 0 || chance(30)) t += sep;
            t.append(sig, static_cast<size_t>(intDigits));
        }
        const int exponent = exponentOnly ? k : k + fraction;
        if (exponent != 0 || chance(20)) {
            t += chance(50) ? 'e' : 'E';
            if (exponent < 0) t += '-';
            else if (chance(30)) t += '+';
            if (chance(10)) t.append(static_cast<size_t>(pick(1, 3)), '0');
            t += std::to_string(exponent < 0 ? -exponent : exponent);
        }
        if (chance(10)) t.append(static_cast<size_t>(pick(1, 3)), ' ');
        return t;
    }

    std::string randomDigits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(i == 0 ? 1 : 0, 9));
        return s;
    }

private:
    uint64_t nearPowerOfTwo() {
        const uint64_t p = uint64_t{1} << pick(0, 63);
        const uint64_t v = p + static_cast<uint64_t>(pick(-3, 3));
        return v == 0 || v >= 10'000'000'000'000'000'000u ? 1 : v;
    }
    uint64_t tie() {
        // m odd with m * 5^j in [2^64, 2^65), shifted left while it stays
        // below 10^19: times 10^j, m * 5^j * 2^(s + j) has 65 significant
        // bits and lies halfway between two extended values.
        const int j = pick(1, 27);
        uint64_t five = 1;
        for (int i = 0; i < j; ++i) five *= 5;
        const uint64_t m = ((~uint64_t{0} / five) + 1 + static_cast<uint64_t>(pick(0, 1000)) * 2) | 1u;
        uint64_t w = m;
        while (w < 1'000'000'000'000'000'000u && chance(70)) w <<= 1;
        return w < 10'000'000'000'000'000'000u ? w : m;
    }

    std::mt19937_64 rng_;
};

TEST(FastPath, TenMillionTextsAgreeWithTheGeneralPath) {
    Texts gen(0xFA57u);
    constexpr int kTexts = 10'000'000;
    int failures = 0;
    for (int i = 0; i < kTexts && failures < 20; ++i) {
        const char* sepText = kSeparators[i % 3];
        const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);
        // Mostly one table entry; two, and just past them, four times in ten.
        const int k = gen.chance(60) ? gen.pick(-31, 31) : gen.pick(-520, 520);
        const std::string text = gen.text(gen.significand(), k, sepText);
        const std::optional<Ext80> fast = parseFloating(text, sep);
        const std::optional<Ext80> general = detail::parseFloatingGeneral(text, sep);
        if (!fast || fast != general) {
            ++failures;
            ADD_FAILURE() << "'" << text << "': fast " << show(fast) << ", general " << show(general);
        }
    }
}

// Past the fast path: more than 19 significant digits (the accumulator's
// wide steps), long fractions and scales beyond the first two tables.
TEST(FastPath, LongerTextsAgreeWithTheGeneralPath) {
    Texts gen(0x10A6u);
    constexpr int kTexts = 300'000;
    int failures = 0;
    for (int i = 0; i < kTexts && failures < 20; ++i) {
        const char* sepText = kSeparators[i % 3];
        const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);
        const std::string sig = gen.randomDigits(gen.chance(90) ? gen.pick(1, 60) : gen.pick(100, 5000));
        const bool scaled = gen.chance(50);
        const int exponent = gen.chance(50) ? gen.pick(-499, 499) : gen.pick(-4999, 4999);
        const std::string text = gen.text(sig, scaled ? gen.pick(-31, 31) : exponent, sepText, !scaled);
        const std::optional<Ext80> fast = parseFloating(text, sep);
        const std::optional<Ext80> general = detail::parseFloatingGeneral(text, sep);
        if (fast != general) {
            ++failures;
            ADD_FAILURE() << "'" << text.substr(0, 80) << "' (" << text.size()
                          << " characters): fast " << show(fast) << ", general " << show(general);
        }
    }
}

// The scaling of any value inside the range (the answer search scales
// extended values, not only digits) against mul and div alone: random
// significands, ties and near-ties, at exponents across the whole range and
// at the edges of the short cut's, every scale up to 520 either way and,
// for the steps taken one by one, every scale up to 5119.
TEST(FastPath, ScalingInsideTheRangeAgreesWithMulAndDiv) {
    std::mt19937_64 rng(0x5CA1Eu);
    int failures = 0;
    const uint16_t edges[] = {1, 1799, 1800, 1801, 16383, 30966, 30967, 30968, 32766};
    for (int i = 0; i < 400'000 && failures < 20; ++i) {
        uint64_t sig = rng() | Ext80Traits::kIntegerBit;
        if (i % 4 == 1) sig &= ~uint64_t{0} << (rng() % 40);  // short significands, products near ties
        const auto exp = i % 3 == 0 ? edges[rng() % std::size(edges)] : static_cast<uint16_t>(1 + rng() % 32766);
        const Ext80 v{static_cast<uint16_t>(exp | (i % 5 == 0 ? Ext80Traits::kSignMask : 0)), sig};
        // Three entries too, where every step must stay inside on its own.
        const int64_t k = i % 2 == 0 ? static_cast<int64_t>(rng() % 1041) - 520 : static_cast<int64_t>(rng() % 10239) - 5119;
        FpFlags a, b;
        const Ext80 fast = scaleByPowerOfTen(v, k, a);
        const Ext80 general = detail::scaleByPowerOfTenGeneral(v, k, b);
        if (!(fast == general)) {
            ++failures;
            ADD_FAILURE() << show(v) << " scaled by 10^" << k << ": " << show(fast) << ", by mul and div "
                          << show(general);
        }
    }
}

// Every text of up to six characters over digits, blanks, signs, "$", hex
// letters and the characters either side of the digits ('/' and ':'); then
// digit runs of every length up to 14, with and without a sign and leading
// zeros, each also with one character spoiled at every place (the reading
// has a separate entry for each count of digits, and a separate exit from
// each). The range edges are among them.
TEST(IntegerSyntax, AgreesWithAPlainReading) {
    const auto expectSame = [](const std::string& t) {
        ASSERT_EQ(parseInteger(t), test::referenceInteger(t)) << '"' << t << '"';
    };
    const std::string alphabet = "0159 +-$aF/:";
    std::string t;
    for (size_t len = 0; len <= 6; ++len) {
        std::vector<size_t> at(len, 0);
        for (;;) {
            t.assign(len, ' ');
            for (size_t i = 0; i < len; ++i) t[i] = alphabet[at[i]];
            expectSame(t);
            size_t i = 0;
            while (i < len && ++at[i] == alphabet.size()) at[i++] = 0;
            if (i == len) break;
        }
    }
    std::mt19937_64 rng(12);
    for (const char* prefix : {"", "-", "+", "  ", "000", "-00", " +0"}) {
        for (size_t digits = 1; digits <= 14; ++digits) {
            for (int trial = 0; trial < 200; ++trial) {
                std::string d(digits, '0');
                for (char& c : d) c = static_cast<char>('0' + rng() % 10);
                if (trial % 4 == 0) d[0] = digits >= 10 ? '2' : d[0];  // near 2^31
                const std::string whole = prefix + d;
                expectSame(whole);
                for (size_t i = 0; i < whole.size(); ++i)
                    for (char bad : {'/', ':', ' ', '-', '\0'}) {
                        std::string spoiled = whole;
                        spoiled[i] = bad;
                        expectSame(spoiled);
                    }
            }
        }
    }
    for (const char* edge : {"2147483647", "2147483648", "-2147483648", "-2147483649", "+2147483647", "4294967296",
                             "9999999999", "09999999999", "-0", "0000000000000", "$FFFFFFFF", "$100000000"})
        expectSame(edge);
}

}  // namespace
}  // namespace bitlayout
