// Exact decimal values of stored values, checked against expansions made
// independently with Python's fractions module (exact rational arithmetic):
// the full text where it is short, its length, last digits and FNV-1a hash
// where it runs to thousands of digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"
#include "tests/core/text_hash.h"

namespace bitlayout {
namespace {

struct ExtremeRow {
    const char* name;
    Dyadic value;
    size_t length;
    const char* tail;  // the last 30 characters, or all of a shorter text
    uint64_t hash;
    const char* shortText;
};

// The stored values: sig * 2^exp2 with sig the significand as an integer.
// Real's come from its bytes (0.1 is 7D CD CC CC CC 4C); Free Pascal's own
// Real48 decoding of those bytes gives the Double 3FB999999999A000, which is
// CCCCCCCCCD * 2^-43, and of the extremes 37F0000000000000 (2^-128) and
// 47DFFFFFFFFFE000 ((2^40 - 1) * 2^87).
const ExtremeRow kExtremes[] = {
    {"Single smallest subnormal", {false, 1, -149}, 151, "586060148663818836212158203125",
     0x06ef6842766ffa73u, "1.4012984643248170709…e-45"},
    {"Single largest finite", {false, 0xFFFFFF, 104}, 39, "638528859811704183484516925440",
     0xf64d8d1e241df20cu, "3.4028234663852885981…e38"},
    {"Single 0.1", {false, 0xCCCCCD, -27}, 29, "0.100000001490116119384765625", 0x47301bf0c0de81ebu,
     "1.0000000149011611938…e-1"},
    {"Double smallest subnormal", {false, 1, -1074}, 1076, "538682506419718265533447265625",
     0x93be4409f052a854u, "4.9406564584124654417…e-324"},
    {"Double largest finite", {false, (uint64_t{1} << 53) - 1, 971}, 309,
     "919299881250404026184124858368", 0x1dbf41baf9aba190u, "1.7976931348623157081…e308"},
    {"Double 0.1", {false, 0x1999999999999A, -56}, 57, "231257827021181583404541015625",
     0x91b22b2ac72afeedu, "1.0000000000000000555…e-1"},
    // 2^-16445: over 16,000 digits after the point.
    {"Extended smallest subnormal", {false, 1, -16445}, 16447, "249364447779953479766845703125",
     0x88e6586c9c591a0bu, "3.6451995318824746025…e-4951"},
    // (2^64 - 1) * 2^16320: 4,933 integer digits.
    {"Extended largest finite", {false, ~uint64_t{0}, 16320}, 4933, "444156604419552086811989770240",
     0x142ac37b8a61dfe2u, "1.1897314953572317650…e4932"},
    {"Extended 0.1", {false, 0xCCCCCCCCCCCCCCCD, -67}, 69, "425093160010874271392822265625",
     0x32aeb48eaeab41f1u, "1.0000000000000000000…e-1"},
    {"Real smallest", {false, 1, -128}, 130, "926569604314863681793212890625", 0x70ba0f572a1d7821u,
     "2.9387358770557187699…e-39"},
    {"Real largest", {false, (uint64_t{1} << 40) - 1, 87}, 39, "460314489226776631181521715200",
     0x0e2d010eb2fd0233u, "1.7014118346031448922…e38"},
    {"Real 0.1", {false, 0xCCCCCCCCCD, -43}, 45, "227373675443232059478759765625", 0x75d2c02ae58bd147u,
     "1.0000000000002273736…e-1"},
};

TEST(ExactDecimal, ExtremesAndTenthOfEveryFloatingFormat) {
    for (const ExtremeRow& row : kExtremes) {
        SCOPED_TRACE(row.name);
        const std::string text = exactDecimal(row.value, DecimalSeparator{});
        EXPECT_EQ(text.size(), row.length);
        EXPECT_EQ(text.substr(text.size() - std::min<size_t>(30, text.size())), row.tail);
        EXPECT_EQ(test::fnv1a(text), row.hash);
        EXPECT_EQ(shortForm(row.value, DecimalSeparator{}), row.shortText);

        Dyadic negated = row.value;
        negated.negative = true;
        EXPECT_EQ(exactDecimal(negated, DecimalSeparator{}), "-" + text);
        EXPECT_EQ(shortForm(negated, DecimalSeparator{}), std::string("-") + row.shortText);
    }
}

TEST(ExactDecimal, ShortTextsInFull) {
    EXPECT_EQ(exactDecimal({false, 0x1999999999999A, -56}, DecimalSeparator{}),
              "0.1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(exactDecimal({false, 0xFFFFFF, 104}, DecimalSeparator{}),
              "340282346638528859811704183484516925440");
    // The same value whatever the significand's trailing zero bits.
    EXPECT_EQ(exactDecimal({false, 0xCCCCCCCCCD, -43}, DecimalSeparator{}),
              exactDecimal({false, 0xCCCCCCCCCD000000, -67}, DecimalSeparator{}));
    EXPECT_EQ(exactDecimal({false, 0xCCCCCCCCCD, -43}, DecimalSeparator{}),
              "0.1000000000000227373675443232059478759765625");
}

TEST(ExactDecimal, SeparatorIsTheActiveOneEvenMultiByte) {
    const DecimalSeparator arabic = *DecimalSeparator::fromCharacter("\u066B");
    const DecimalSeparator comma = *DecimalSeparator::fromCharacter(",");
    EXPECT_EQ(exactDecimal({false, 3, -1}, arabic), "1\u066B5");
    EXPECT_EQ(exactDecimal({true, 1, -2}, comma), "-0,25");
    EXPECT_EQ(shortForm({false, 0x1999999999999A, -56}, arabic), "1\u066B0000000000000000555…e-1");
}

// Where the short form stops being the whole value: at 20 significant digits
// it still is (2^64), at 21 it is cut (2^67), and the cut does not round up.
// A whole value is written plain while its leading digit's exponent is
// -5 .. 20; the rows either side of each bound show where that stops.
TEST(ExactDecimal, ShortFormRule) {
    struct Row {
        Dyadic value;
        const char* exact;
        const char* shortText;
    } rows[] = {
        {{false, 0, 0}, "0", "0"},
        {{true, 0, 0}, "-0", "-0"},  // negative zero keeps its sign bit
        {{false, 1, 0}, "1", "1"},
        {{false, 1, -1}, "0.5", "0.5"},
        {{true, 3, -1}, "-1.5", "-1.5"},
        {{false, 11, 2}, "44", "44"},
        {{false, 75, 2}, "300", "300"},
        {{false, 1, 10}, "1024", "1024"},
        {{false, 1, -16}, "0.0000152587890625", "0.0000152587890625"},  // exponent -5: still plain
        {{false, 1, -17}, "0.00000762939453125", "7.62939453125e-6"},   // exponent -6
        {{false, 1, -20}, "0.00000095367431640625", "9.5367431640625e-7"},
        {{false, 1, 64}, "18446744073709551616", "18446744073709551616"},  // 20 digits: whole
        {{false, 95367431640625, 20}, "100000000000000000000", "100000000000000000000"},  // 1e20: exponent 20
        {{false, 476837158203125, 21}, "1000000000000000000000", "1e21"},  // exponent 21
        {{false, 1, 67}, "147573952589676412928", "1.4757395258967641292…e20"},  // 21 digits: cut
        {{false, 0x1199999999999A, -52}, "1.100000000000000088817841970012523233890533447265625",
         "1.1000000000000000888…"},  // cut, exponent 0
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exact);
        EXPECT_EQ(exactDecimal(row.value, DecimalSeparator{}), row.exact);
        EXPECT_EQ(shortForm(row.value, DecimalSeparator{}), row.shortText);
    }
}

// The C library's printf writes the exact expansion of a double (and on
// x86 of the 80-bit long double) for a long enough precision: random stored
// values against it, fixed seed. Each expansion, read back as a typed text,
// also differs from its value by exactly 0.
std::string printfExpansion(long double v, int precision) {
    std::string out(static_cast<size_t>(precision) + 5000, '\0');
    const int n = std::snprintf(out.data(), out.size(), "%.*Lf", precision, v);
    out.resize(static_cast<size_t>(n));
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

TEST(ExactDecimal, RandomValuesAgainstPrintf) {
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 2000; ++i) {
        // Double's significands and exponents, subnormals included.
        const Dyadic d{(rng() & 1) != 0, rng() >> 11, static_cast<int32_t>(rng() % 2046) - 1074};
        const double host = std::ldexp(static_cast<double>(d.sig), d.exp2) * (d.negative ? -1 : 1);
        SCOPED_TRACE(host);
        const std::string text = exactDecimal(d, DecimalSeparator{});
        ASSERT_EQ(text, d.isZero() ? std::string("0") : printfExpansion(host, 1100));
        const auto e = conversionError(text, DecimalSeparator{}, d, d.exp2);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->exact, "0");
    }
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    for (int i = 0; i < 100; ++i) {
        // Extended's: any 64-bit significand from 2^-16445 up to the largest finite.
        const Dyadic d{false, rng() | 1, static_cast<int32_t>(rng() % (16320 + 16446)) - 16445};
        const long double host = std::ldexp(static_cast<long double>(d.sig), d.exp2);
        SCOPED_TRACE(d.exp2);
        ASSERT_EQ(exactDecimal(d, DecimalSeparator{}), printfExpansion(host, 16500));
    }
#endif
}

// Ratios are rounded to nearest, ties to even, and written plain while the
// leading digit's exponent is -5 .. 6.
TEST(ExactDecimal, RoundedShape) {
    struct Row {
        const char* value;
        const char* rounded;
    } rows[] = {
        {"0.12345", "0.1234"},      // a tie goes to the even digit
        {"0.12355", "0.1236"},
        {"0.123450000000000000000000001", "0.1235"},  // just above the tie
        {"-0.99995", "-1"},         // rounding carries into a new digit
        {"1234567", "1235000"},
        {"12345678", "1.235e7"},
        {"0.0000123456", "0.00001235"},
        {"0.00000123", "1.23e-6"},
        {"0", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        const auto v = BigDecimal::fromFloatingText(row.value, DecimalSeparator{});
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(v->roundedText(4, DecimalSeparator{}), row.rounded);
    }
    // A third to four digits: the long division, not a rounding of the text.
    const auto one = BigDecimal::fromInteger(1), three = BigDecimal::fromInteger(-3);
    EXPECT_EQ(BigDecimal::ratio(one, three, 4).roundedText(4, DecimalSeparator{}), "-0.3333");
    EXPECT_EQ(BigDecimal::ratio(three, BigDecimal::fromInteger(7), 6).roundedText(6, DecimalSeparator{}),
              "-0.428571");
}

}  // namespace
}  // namespace bitlayout
