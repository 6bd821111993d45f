// The conversion error of typed texts, against differences computed with
// Python's fractions module from the text and the bytes push stores (shown
// in each row as the stored significand and exponent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/meaning/conversion_error.h"
#include "core/program/convert.h"
#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"
#include "tests/core/text_hash.h"

namespace bitlayout {
namespace {

struct ErrorRow {
    const char* name;
    TypeIndex type;
    const char* text;
    Dyadic stored;
    int32_t ulpExp2;
    const char* exact;  // in full, or (for thousands of digits) its last 30 characters
    size_t length;
    uint64_t hash;      // of the full text, where only its tail is given
    const char* shortText;
    const char* relative;
    const char* ulps;
};

const ErrorRow kRows[] = {
    // The tenth, which no binary format holds: the store rounds it up in all four.
    {"0.1 as Single (CD CC CC 3D)", TypeIndex::Single, "0.1", {false, 0xCCCCCD, -27}, -27,
     "0.000000001490116119384765625", 0, 0, "1.490116119384765625e-9", "1.49e-8", "0.2"},
    {"0.1 as Double (9A 99 99 99 99 99 B9 3F)", TypeIndex::Double, "0.1", {false, 0x1999999999999A, -56}, -56,
     "0.0000000000000000055511151231257827021181583404541015625", 0, 0, "5.5511151231257827021…e-18",
     "5.551e-17", "0.4"},
    {"0.1 as Extended (CD CC CC CC CC CC CC CC FB 3F)", TypeIndex::Extended, "0.1",
     {false, 0xCCCCCCCCCCCCCCCD, -67}, -67,
     "0.0000000000000000000013552527156068805425093160010874271392822265625", 0, 0,
     "1.3552527156068805425…e-21", "1.355e-20", "0.2"},
    {"0.1 as Real (7D CD CC CC CC 4C)", TypeIndex::Real, "0.1", {false, 0xCCCCCCCCCD, -43}, -43,
     "0.0000000000000227373675443232059478759765625", 0, 0, "2.2737367544323205947…e-14", "2.274e-13",
     "0.2"},
    // A minus flips the error, and the relative error with it.
    {"-0.1 as Double", TypeIndex::Double, "-0.1", {true, 0x1999999999999A, -56}, -56,
     "-0.0000000000000000055511151231257827021181583404541015625", 0, 0, "-5.5511151231257827021…e-18",
     "-5.551e-17", "-0.4"},
    // Real's smallest exponent (01 FF 27 1E AB 02): the ulp is 2^-167.
    {"3e-39 as Real", TypeIndex::Real, "3e-39", {false, 0x82AB1E27FF, -167}, -167,
     "-0.00000000000000000000000000000000000000000000000000035665687792621976183654282378278172430915415360035060188116566305421516994318686943898910612915642559528350830078125",
     0, 0, "-3.5665687792621976183…e-52", "-1.189e-13", "-0.06672"},
    // The table scalings round three times: more than an ulp off.
    {"9e-2206 as Extended", TypeIndex::Extended, "9e-2206", {false, 0xFF635CB0E56E0F7B, -7389}, -7389,
     "880799175240099430084228515625", 7392, 0xc1350ec6bb3acaf3u, "-8.3572973601127557333…e-2225", "-9.286e-20",
     "-1.709"},
    {"3e2156 as Extended", TypeIndex::Extended, "3e2156", {false, 0xCA85A41AC7EC5D0C, 7100}, 7100,
     "586879789541724348563408814080", 2138, 0x1b482662bc1ff98eu, "2.3992451044020449408…e2137", "7.997e-20",
     "1.167"},
    {"1e4000 as Extended", TypeIndex::Extended, "1e4000", {false, 0xD1BA8323FE558C62, 13224}, 13224,
     "199806141753383375895567269888", 3981, 0x57c48faa2019666du, "6.2716619791058007022…e3980",
     "6.272e-20", "0.9478"},
    // Stored as zero: all of the value is lost, in units of the smallest subnormal.
    {"1e-50 as Single", TypeIndex::Single, "1e-50", {false, 0, 0}, -149,
     "-0.00000000000000000000000000000000000000000000000001", 0, 0, "-1e-50", "-1", "-7.136e-6"},
    // Real has no subnormals: below 2^-128 the value is stored as zero, and
    // the unit at zero is the gap to that smallest value, not its last bit.
    {"2.9e-39 as Real", TypeIndex::Real, "2.9e-39", {false, 0, 0}, -128,
     "-0.0000000000000000000000000000000000000029", 0, 0, "-2.9e-39", "-1", "-0.9868"},
    // Exact stores, whatever the blanks, sign, separator and exponent around the digits.
    {"blanks and exponent", TypeIndex::Double, "  +2.50E-0  ", {false, 5, -1}, -51, "0", 0, 0, "0", "0", "0"},
    {"every digit of Double 0.1", TypeIndex::Double, "0.1000000000000000055511151231257827021181583404541015625",
     {false, 0x1999999999999A, -56}, -56, "0", 0, 0, "0", "0", "0"},
    // Zero typed: no relative error.
    {"-0 as Double", TypeIndex::Double, "-0", {true, 0, 0}, -1074, "0", 0, 0, "0", nullptr, "0"},
    {"a lone separator", TypeIndex::Double, ".", {false, 0, 0}, -1074, "0", 0, 0, "0", nullptr, "0"},
};

TEST(ConversionError, AgainstIndependentDifferences) {
    for (const ErrorRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const std::optional<ConversionError> e =
            conversionError(row.text, DecimalSeparator{}, row.stored, row.ulpExp2);
        ASSERT_TRUE(e.has_value());
        if (row.length == 0) {
            EXPECT_EQ(e->exact, row.exact);
        } else {
            EXPECT_EQ(e->exact.size(), row.length);
            EXPECT_EQ(e->exact.substr(e->exact.size() - std::min<size_t>(30, e->exact.size())), row.exact);
            EXPECT_EQ(test::fnv1a(e->exact), row.hash);
        }
        EXPECT_EQ(e->shortForm, row.shortText);
        if (row.relative == nullptr)
            EXPECT_FALSE(e->relative.has_value());
        else
            EXPECT_EQ(e->relative, std::optional<std::string>(row.relative));
        EXPECT_EQ(e->ulps, row.ulps);
    }
}

// The same rows through the program's own path: push stores the text, the
// shown bytes are decoded, and the decoding's value and ulp give the error.
TEST(ConversionError, ThroughPushAndDecode) {
    for (const ErrorRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const Conversion c = convert({row.type, row.text});
        ASSERT_EQ(c.status, ConversionStatus::Ok);
        const Decoded d = decode(row.type, c.bytes);
        ASSERT_TRUE(d.value.has_value());
        EXPECT_EQ(exactDecimal(*d.value, DecimalSeparator{}), exactDecimal(row.stored, DecimalSeparator{}));
        EXPECT_EQ(d.ulpExp2, row.ulpExp2);
        const auto viaDecode = conversionError(row.text, DecimalSeparator{}, *d.value, d.ulpExp2);
        const auto viaRow = conversionError(row.text, DecimalSeparator{}, row.stored, row.ulpExp2);
        ASSERT_TRUE(viaDecode.has_value() && viaRow.has_value());
        EXPECT_EQ(viaDecode->exact, viaRow->exact);
        EXPECT_EQ(viaDecode->ulps, viaRow->ulps);
    }
}

TEST(ConversionError, TypedValueAsWritten) {
    const DecimalSeparator comma = *DecimalSeparator::fromCharacter(",");
    const DecimalSeparator arabic = *DecimalSeparator::fromCharacter("\u066B");
    struct Row {
        const char* text;
        DecimalSeparator separator;
        std::string typed;
    } rows[] = {
        {"0,1", comma, "0,1"},
        {" -0012\u066B3400e+3 ", arabic, "-12340"},
        {"1e", {}, "1"},
        {",5", comma, "0,5"},
        {"5,", comma, "5"},
        // The exponent is read up to 500 and beyond it only blanks may follow.
        {"1e-4999", {}, "0." + std::string(4998, '0') + "1"},
        {"25e-1", {}, "2.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto e = conversionError(row.text, row.separator, {}, -149);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->typed.plainText(row.separator), row.typed);
    }
}

TEST(ConversionError, OnlyForTextsTheFloatingSyntaxTakes) {
    const char* rejected[] = {"", " ", "-", "e5", "1,5", "1.5.", "1e5000", "1e4999 0", "0x10", "1 e5", "\t1"};
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(conversionError(text, DecimalSeparator{}, {}, -149).has_value());
    }
    // 1e4999 fits the syntax but overflows the extended arithmetic.
    EXPECT_FALSE(conversionError("1e4999", DecimalSeparator{}, {}, -149).has_value());
    // A comma is no separator where the separator is ".".
    EXPECT_TRUE(conversionError("1,5", *DecimalSeparator::fromCharacter(","), {false, 3, -1}, -52).has_value());
}

// The shown bits read back in the type, against the typed integer; the
// error, stored minus typed, is always a whole number of 2^bits.
TEST(IntegerWrap, ReadingAndError) {
    struct Row {
        const char* text;
        TypeIndex type;
        IntegerWrap expected;
    } rows[] = {
        {"300", TypeIndex::Byte, {300, 44, -256}},
        {"195", TypeIndex::ShortInt, {195, -61, -256}},
        {"-1", TypeIndex::Byte, {-1, 255, 256}},
        {"-128", TypeIndex::ShortInt, {-128, -128, 0}},  // ShortInt's lowest, in range
        {"128", TypeIndex::ShortInt, {128, -128, -256}},  // one past its highest
        {"65536", TypeIndex::Word, {65536, 0, -65536}},
        {"-1", TypeIndex::Word, {-1, 65535, 65536}},
        {"40000", TypeIndex::Integer, {40000, -25536, -65536}},  // Integer shows 2 of its 4 bytes
        {"-70000", TypeIndex::Integer, {-70000, -4464, 65536}},
        {"$FFFFFFFF", TypeIndex::LongInt, {-1, -1, 0}},  // the pattern itself: -1
        {"$FFFFFFFF", TypeIndex::Word, {-1, 65535, 65536}},
        {"$80000000", TypeIndex::LongInt, {-2147483648, -2147483648, 0}},
        {" 2147483647", TypeIndex::LongInt, {2147483647, 2147483647, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(integerWrap(row.text, row.type), std::optional<IntegerWrap>(row.expected));
    }
    EXPECT_FALSE(integerWrap("42 ", TypeIndex::Byte).has_value());
    EXPECT_FALSE(integerWrap("2147483648", TypeIndex::LongInt).has_value());
    EXPECT_FALSE(integerWrap("1", TypeIndex::Double).has_value());
}

}  // namespace
}  // namespace bitlayout
