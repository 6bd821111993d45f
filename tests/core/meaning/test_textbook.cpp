#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/program/convert.h"
#include "core/meaning/textbook.h"
#include "tests/core/fpu_model.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

using test::hex;

std::string shown(TypeIndex t, const std::array<uint8_t, 10>& bytes) {
    return hex(std::span(bytes).first(static_cast<size_t>(typeSize(t))));
}

TEST(FloatTextbook, StepsOfWorkedExamples) {
    struct Case {
        const char* what;
        TypeIndex type;
        const char* text;
        int32_t exponent;
        const char* kept;
        const char* dropped;
        Rounding rounding;
        const char* correct;
    };
    const std::vector<Case> cases = {
        {"0.1 as Single rounds up", TypeIndex::Single, "0.1", -4, "110011001100110011001100", "11001100", Rounding::Up,
         "CD CC CC 3D"},
        {"1 is exact", TypeIndex::Single, "1", 0, "100000000000000000000000", "00000000", Rounding::Exact,
         "00 00 80 3F"},
        {"0.1 as Double", TypeIndex::Double, "0.1", -4,
         "11001100110011001100110011001100110011001100110011001", "10011001", Rounding::Up, "9A 99 99 99 99 99 B9 3F"},
        {"-1.75 keeps the sign", TypeIndex::Double, "-1.75", 0,
         "11100000000000000000000000000000000000000000000000000", "00000000", Rounding::Exact,
         "00 00 00 00 00 00 FC BF"},
        // 1 + 2^-24 lies halfway: ties go to the even significand, 1.
        {"a tie rounds to even", TypeIndex::Single, "1.000000059604644775390625", 0, "100000000000000000000000",
         "10000000", Rounding::Down, "00 00 80 3F"},
        // The smallest subnormal's half and a bit more: rounds up to it. The
        // kept places run from the integer bit's, 2^-126, down to 2^-149.
        {"a subnormal", TypeIndex::Single, "1e-45", -150, "000000000000000000000000", "10110110", Rounding::Up,
         "01 00 00 00"},
        // Far below the smallest subnormal: every kept and shown dropped place is 0.
        {"underflow to zero", TypeIndex::Single, "1e-50", -167, "000000000000000000000000", "00000000", Rounding::Down,
         "00 00 00 00"},
        {"0.1 as Real", TypeIndex::Real, "0.1", -4, "1100110011001100110011001100110011001100", "11001100",
         Rounding::Up, "7D CD CC CC CC 4C"},
        {"below Real's range is zero", TypeIndex::Real, "1e-40", -133, "", "", Rounding::Down, "00 00 00 00 00 00"},
        {"Extended keeps 64 bits", TypeIndex::Extended, "0.1", -4,
         "1100110011001100110011001100110011001100110011001100110011001100", "11001100", Rounding::Up,
         "CD CC CC CC CC CC CC CC FB 3F"},
    };
    for (const Case& c : cases) {
        const std::optional<FloatTextbook> t = floatTextbook(c.type, c.text, {});
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->bits.substr(0, 1), "1") << c.what;  // the value's digits start at its leading 1
        EXPECT_EQ(t->exponent, c.exponent) << c.what;
        EXPECT_EQ(t->kept, c.kept) << c.what;
        EXPECT_EQ(t->dropped, c.dropped) << c.what;
        EXPECT_EQ(t->rounding, c.rounding) << c.what;
        EXPECT_FALSE(t->overflow) << c.what;
        EXPECT_EQ(shown(c.type, t->correct), c.correct) << c.what;
    }
}

TEST(FloatTextbook, ZeroOverflowAndRejectedTexts) {
    const std::optional<FloatTextbook> zero = floatTextbook(TypeIndex::Double, "-0", {});
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->zero);
    EXPECT_EQ(shown(TypeIndex::Double, zero->correct), "00 00 00 00 00 00 00 80");
    const std::optional<FloatTextbook> big = floatTextbook(TypeIndex::Single, "1e39", {});
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->overflow);
    EXPECT_EQ(big->stored, ConversionStatus::Overflow);
    EXPECT_EQ(big->cause, RoundingCause::None);
    EXPECT_FALSE(floatTextbook(TypeIndex::Single, "abc", {}));
    EXPECT_FALSE(floatTextbook(TypeIndex::Byte, "1", {}));
}

// The C library's correctly rounded strtof, strtod and (where long double is
// the x87 format) strtold as the oracle of one correct rounding, on random
// texts of every length and exponent range the types reach.
// A value below half of every type's smallest one: zero, without working
// out its binary digits (a million zeros after the point once took most of a
// minute). Just above the bound, the digits are still worked out.
TEST(FloatTextbook, FarBelowEveryTypeIsZeroWithoutItsDigits) {
    for (const TypeIndex type : {TypeIndex::Single, TypeIndex::Real, TypeIndex::Double, TypeIndex::Extended}) {
        SCOPED_TRACE(typeName(type));
        const std::string tiny = "-0." + std::string(1000000, '0') + "7";
        const std::optional<FloatTextbook> t = floatTextbook(type, tiny, {});
        ASSERT_TRUE(t.has_value());
        EXPECT_TRUE(t->farBelow);
        EXPECT_TRUE(t->negative);
        const Conversion c = convert({toInt(type), tiny});
        ASSERT_EQ(c.status, ConversionStatus::Ok);
        EXPECT_EQ(t->correct, c.bytes);
        EXPECT_EQ(t->cause, RoundingCause::None);
        const std::optional<FloatTextbook> near = floatTextbook(type, "4e-4951", {});
        ASSERT_TRUE(near.has_value());
        EXPECT_FALSE(near->farBelow);
        EXPECT_EQ(near->exponent, -16445);
    }
}

TEST(FloatTextbook, CorrectRoundingAgreesWithTheCLibrary) {
    std::mt19937_64 rng(20261222);
    const auto text = [&rng](int maxExponent) {
        std::string s;
        const int digits = static_cast<int>(rng() % 25) + 1;
        for (int i = 0; i < digits; ++i) s += static_cast<char>('0' + rng() % 10);
        s.insert(1, ".");
        const int64_t span = 2 * int64_t{maxExponent} + 1;
        s += "e" + std::to_string(static_cast<int64_t>(rng() % static_cast<uint64_t>(span)) - maxExponent);
        return s;
    };
    // `parse` is the C library's reading of a text into the type's bytes, or
    // nothing for an infinity.
    const auto check = [&](TypeIndex type, int count, int maxExponent, auto parse) {
        for (int i = 0; i < count; ++i) {
            const std::string s = text(maxExponent);
            const std::optional<FloatTextbook> t = floatTextbook(type, s, {});
            ASSERT_TRUE(t);
            const std::optional<std::array<uint8_t, 10>> want = parse(s);
            if (!want) {
                EXPECT_TRUE(t->overflow) << s;
                continue;
            }
            ASSERT_EQ(shown(type, t->correct), shown(type, *want)) << s;
            // Where the stored bits differ, a cause is named; where they agree, none.
            ASSERT_EQ(t->cause == RoundingCause::None, shown(type, t->storedBytes) == shown(type, *want)) << s;
        }
    };
    const auto bytesOf = [](const auto& value) -> std::optional<std::array<uint8_t, 10>> {
        if (std::isinf(value)) return std::nullopt;
        std::array<uint8_t, 10> out{};
        std::memcpy(out.data(), &value, std::min<size_t>(sizeof value, 10));
        return out;
    };
    check(TypeIndex::Single, 3000, 50, [&](const std::string& s) { return bytesOf(std::strtof(s.c_str(), nullptr)); });
    check(TypeIndex::Double, 2000, 330, [&](const std::string& s) { return bytesOf(std::strtod(s.c_str(), nullptr)); });
    if (!test::fpuAvailable()) GTEST_SKIP() << "long double is not the x87 80-bit format on this host";
    check(TypeIndex::Extended, 1000, 4950, [&](const std::string& s) { return bytesOf(std::strtold(s.c_str(), nullptr)); });
}

// Where this program stores other bits than one correct rounding, and why
// (rows found by a search over random texts).
TEST(FloatTextbook, NamesWhyTheStoredBitsDiffer) {
    struct Case {
        const char* what;
        TypeIndex type;
        const char* text;
        RoundingCause cause;
    };
    const std::vector<Case> cases = {
        {"the extended value is the nearest; rounding it again is not", TypeIndex::Double, "89306e27",
         RoundingCause::TwoRoundings},
        {"the division by the table's power of ten is already off", TypeIndex::Double, "48248e-36",
         RoundingCause::Accumulation},
        {"Real rounds a tie half up, not to even", TypeIndex::Real, "144893e10", RoundingCause::TwoRoundings},
        {"0.1 comes out right", TypeIndex::Double, "0.1", RoundingCause::None},
    };
    for (const Case& c : cases) {
        const std::optional<FloatTextbook> t = floatTextbook(c.type, c.text, {});
        ASSERT_TRUE(t) << c.what;
        EXPECT_EQ(t->cause, c.cause) << c.what;
        EXPECT_EQ(c.cause == RoundingCause::None, shown(c.type, t->correct) == shown(c.type, t->storedBytes)) << c.what;
    }
}

TEST(IntegerTextbook, TwosComplementSteps) {
    const std::optional<IntegerTextbook> minusOne = integerTextbook(TypeIndex::Byte, "-1");
    ASSERT_TRUE(minusOne);
    EXPECT_EQ(minusOne->magnitude, std::string(31, '0') + "1");
    EXPECT_EQ(minusOne->inverted, std::string(31, '1') + "0");
    EXPECT_EQ(minusOne->twos, std::string(32, '1'));
    EXPECT_EQ(minusOne->kept, "11111111");
    EXPECT_FALSE(minusOne->fits);  // Byte is unsigned
    const std::optional<IntegerTextbook> wrapped = integerTextbook(TypeIndex::Byte, "300");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->kept, "00101100");
    EXPECT_TRUE(wrapped->inverted.empty());
    EXPECT_FALSE(wrapped->fits);
    const std::optional<IntegerTextbook> lowest = integerTextbook(TypeIndex::ShortInt, "-128");
    ASSERT_TRUE(lowest);
    EXPECT_EQ(lowest->kept, "10000000");
    EXPECT_TRUE(lowest->fits);
    const std::optional<IntegerTextbook> integer = integerTextbook(TypeIndex::Integer, "-2");
    ASSERT_TRUE(integer);
    EXPECT_EQ(integer->kept, "1111111111111110");  // two of the four bytes shown
    EXPECT_EQ(integerTextbook(TypeIndex::LongInt, "$80000000")->magnitude, "1" + std::string(31, '0'));
    EXPECT_FALSE(integerTextbook(TypeIndex::Word, "1.5"));
    EXPECT_FALSE(integerTextbook(TypeIndex::Single, "1"));
}

}  // namespace
}  // namespace bitlayout
