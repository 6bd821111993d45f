// The mistake finder against wrong answers made by applying each misreading
// to known bit patterns. The texts were computed independently (exact
// rational arithmetic in Python: the misread value, rounded as the type's
// store rounds, printed with the fewest digits that round back to it).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/formats/decode.h"
#include "core/meaning/mistake.h"

#include "tests/core/hex.h"
#include "tests/core/type_indices.h"

namespace bitlayout {
namespace {

using namespace test;  // kSingle ... kLongInt


struct Case {
    const char* what;
    int type;
    std::string shown;
    std::string typed;
    std::optional<Mistake> expected;
};

std::optional<Mistake> find(const Case& c) {
    const std::vector<uint8_t> shown = test::bytesFromHex(c.shown);
    return findMistake({c.type, c.typed, DecimalSeparator{}}, shown);
}

std::string describe(const std::optional<Mistake>& m) {
    if (!m) return "nothing";
    return std::to_string(static_cast<int>(m->kind)) + " used " + std::to_string(m->used) + " right " +
           std::to_string(m->right);
}

TEST(Mistake, NamesThePlantedMisreading) {
    const std::vector<Case> cases = {
        {"single: the sign bit read as minus", kSingle, "DB 0F 49 40", "-3.1415927e0", Mistake{Misreading::SignInverted}},
        {"single: the sign bit ignored", kSingle, "DB 0F 49 C0", "3.1415927e0", Mistake{Misreading::SignIgnored}},
        {"single: bytes right to left", kSingle, "DB 0F 49 40", "-4.033146e16", Mistake{Misreading::BytesReversed}},
        {"single: the bias of Real", kSingle, "DB 0F 49 40", "7.853982e-1", Mistake{Misreading::WrongBias, 129, 127}},
        {"single: exponent one too high", kSingle, "DB 0F 49 40", "6.2831855e0", Mistake{Misreading::ExponentOffByOne, 2, 1}},
        {"single: exponent one too low", kSingle, "DB 0F 49 40", "1.5707964e0", Mistake{Misreading::ExponentOffByOne, 0, 1}},
        {"single: no hidden bit", kSingle, "DB 0F 49 40", "1.1415927e0", Mistake{Misreading::NoHiddenBit}},
        {"single: no bias (exponent field 126 as the power)", kSingle, "00 00 00 3F", "8.507059e37", Mistake{Misreading::NoBias, 0, 127}},
        {"single: a subnormal read as 1.f * 2^-127", kSingle, "00 00 40 00", "8.816208e-39", Mistake{Misreading::HiddenBitAdded}},
        {"single: a subnormal read as 1.f * 2^-126", kSingle, "00 00 40 00", "1.7632415e-38", Mistake{Misreading::HiddenBitAdded}},
        {"single: negative zero read as plus", kSingle, "00 00 00 80", "0", Mistake{Misreading::SignIgnored}},
        {"double: the bias of Single", kDouble, "18 2D 44 54 FB 21 09 40", "1.6596862179474702e270", Mistake{Misreading::WrongBias, 127, 1023}},
        {"double: the bias of Real", kDouble, "18 2D 44 54 FB 21 09 40", "4.1492155448686754e269", Mistake{Misreading::WrongBias, 129, 1023}},
        {"double: no hidden bit", kDouble, "18 2D 44 54 FB 21 09 40", "1.1415926535897931e0", Mistake{Misreading::NoHiddenBit}},
        {"double: bytes right to left", kDouble, "18 2D 44 54 FB 21 09 40", "3.207375630676366e-192", Mistake{Misreading::BytesReversed}},
        {"double: no bias", kDouble, "9A 99 99 99 99 99 B9 3F", "8.98846567431158e306", Mistake{Misreading::NoBias, 0, 1023}},
        {"double: sign ignored", kDouble, "9A 99 99 99 99 99 B9 BF", "1e-1", Mistake{Misreading::SignIgnored}},
        {"extended: the bias of Double", kExtended, "35 C2 68 21 A2 DA 0F C9 00 40", "2.0791377866862370335e4624", Mistake{Misreading::WrongBias, 1023, 16383}},
        {"extended: the bias of Single", kExtended, "35 C2 68 21 A2 DA 0F C9 00 40", "1.0983971221838503778e4894", Mistake{Misreading::WrongBias, 127, 16383}},
        {"extended: exponent one too low", kExtended, "35 C2 68 21 A2 DA 0F C9 00 40", "1.5707963267948966193e0", Mistake{Misreading::ExponentOffByOne, 0, 1}},
        {"extended: a hidden 1 before the integer bit", kExtended, "35 C2 68 21 A2 DA 0F C9 00 40", "3.5707963267948966191e0", Mistake{Misreading::HiddenBitAdded}},
        {"extended: odd significand, hidden 1 rounds to even", kExtended, "03 00 00 00 00 00 00 C0 FF 3F", "1.7500000000000000002e0", Mistake{Misreading::HiddenBitAdded}},
        // 1.5 * 2^(10 - 16383): the exponent field 10 taken as the power gives 1536.
        {"extended: no bias", kExtended, "00 00 00 00 00 00 00 C0 0A 00", "1536", Mistake{Misreading::NoBias, 0, 16383}},
        // A denormal whose bytes, read right to left, are those of 1.0.
        {"extended: bytes right to left", kExtended, "3F FF 80 00 00 00 00 00 00 00", "1", Mistake{Misreading::BytesReversed}},
        {"real: the bias of Single", kReal, "7D CD CC CC CC 4C", "4e-1", Mistake{Misreading::WrongBias, 127, 129}},
        {"real: no bias", kReal, "7D CD CC CC CC 4C", "6.80564733842e37", Mistake{Misreading::NoBias, 0, 129}},
        {"real: no hidden bit", kReal, "7D CD CC CC CC 4C", "3.75e-2", Mistake{Misreading::NoHiddenBit}},
        {"real: bytes right to left", kReal, "7D CD CC CC CC 4C", "2.20139797233e-16", Mistake{Misreading::BytesReversed}},
        {"real: read as sign, exponent, fraction with bias 127", kReal, "82 00 00 00 00 40", "2.000000000473e0", Mistake{Misreading::RealAsIeee, 127, 129}},
        {"real: the same with its own bias 129", kReal, "82 00 00 00 00 40", "5.00000000118e-1", Mistake{Misreading::RealAsIeee, 129, 129}},
        {"shortint: sign and magnitude", kShortInt, "85", "-5", Mistake{Misreading::SignAndMagnitude}},
        {"shortint: inverted without adding 1", kShortInt, "85", "-122", Mistake{Misreading::OnesComplement}},
        {"shortint: 10000000 as minus zero", kShortInt, "80", "0", Mistake{Misreading::SignAndMagnitude}},
        {"byte: a sign where there is none", kByte, "85", "-5", Mistake{Misreading::SignAndMagnitude}},
        {"byte: inverted as if negative", kByte, "85", "-122", Mistake{Misreading::OnesComplement}},
        {"word: bytes right to left", kWord, "34 12", "13330", Mistake{Misreading::BytesReversed}},
        {"integer: sign and magnitude", kInteger, "FB FF", "-32763", Mistake{Misreading::SignAndMagnitude}},
        {"integer: inverted without adding 1", kInteger, "FB FF", "-4", Mistake{Misreading::OnesComplement}},
        {"longint: bytes right to left", kLongInt, "78 56 34 12", "2018915346", Mistake{Misreading::BytesReversed}},
        {"longint: the reversed bytes typed in hex", kLongInt, "78 56 34 12", "$78563412",
         Mistake{Misreading::BytesReversed}},
        {"longint: sign and magnitude", kLongInt, "FB FF FF FF", "-2147483643", Mistake{Misreading::SignAndMagnitude}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(find(c)), describe(c.expected)) << c.what;
}

// The same misreadings where the exponent field is 0 (subnormals, denormals,
// pseudo-denormals, Real's exponent byte 0) and in Extended's unnormals,
// where the field gives no power of its own (1 - bias, or none in Real).
TEST(Mistake, NamesMisreadingsOfZeroExponentsAndUnnormals) {
    const std::vector<Case> cases = {
        // 0.1b: the field 0 taken as the power gives 0.5.
        {"single subnormal: no bias", kSingle, "00 00 40 00", ".5", Mistake{Misreading::NoBias, 0, 127}},
        {"single subnormal: 0.f * 2^(1 - 129)", kSingle, "00 00 40 00", "1469368e-45",
         Mistake{Misreading::WrongBias, 129, 127}},
        {"double subnormal: no bias", kDouble, "00 00 00 00 00 00 08 00", ".5", Mistake{Misreading::NoBias, 0, 1023}},
        {"double subnormal: 0.f * 2^(1 - 127)", kDouble, "00 00 00 00 00 00 08 00", "5.877471754111438e-39",
         Mistake{Misreading::WrongBias, 127, 1023}},
        {"double subnormal: 0.f * 2^(1 - 129)", kDouble, "00 00 00 00 00 00 08 00", "14693679385278594e-55",
         Mistake{Misreading::WrongBias, 129, 1023}},
        {"extended denormal: no bias", kExtended, "00 00 00 00 00 00 00 40 00 00", ".5",
         Mistake{Misreading::NoBias, 0, 16383}},
        {"extended denormal: 0.f * 2^(1 - 1023)", kExtended, "00 00 00 00 00 00 00 40 00 00",
         "11125369292536006916e-327", Mistake{Misreading::WrongBias, 1023, 16383}},
        // The integer bit is set: 1.1b at the power 0.
        {"extended pseudo-denormal: no bias", kExtended, "00 00 00 00 00 00 00 C0 00 00", "1.5",
         Mistake{Misreading::NoBias, 0, 16383}},
        {"extended denormal: a 1 before 0.1b", kExtended, "00 00 00 00 00 00 00 40 00 00",
         "42026289288901168828e-4951", Mistake{Misreading::HiddenBitAdded}},
        {"extended denormal: the integer bit 0 read as 1", kExtended, "00 00 00 00 00 00 00 40 00 00",
         "5043154714668140259e-4950", Mistake{Misreading::HiddenBitAdded}},
        // 0.1b * 2^0 with the integer bit read as 1: 1.5, not 1.25.
        {"extended unnormal: the integer bit 0 read as 1", kExtended, "00 00 00 00 00 00 00 40 FF 3F", "1.5",
         Mistake{Misreading::HiddenBitAdded}},
        {"extended negative unnormal: the same", kExtended, "00 00 00 00 00 00 00 40 FF BF", "-1.5",
         Mistake{Misreading::HiddenBitAdded}},
        // Exponent byte 0 is zero whatever the fraction (here .1b) says.
        {"real exponent 0: read as exponent 1", kReal, "00 00 00 00 00 40", "4408103815584e-51",
         Mistake{Misreading::RealZeroExponent}},
        {"real exponent 0: 1.f with no bias", kReal, "00 00 00 00 00 40", "1.5", Mistake{Misreading::RealZeroExponent}},
        {"real exponent 0: 0.f * 2^(1 - 127), as a Single subnormal", kReal, "00 00 00 00 00 40", "587747175411e-50",
         Mistake{Misreading::RealZeroExponent}},
        {"real exponent 0 with the sign: 1.f * 2^-127", kReal, "00 00 00 00 00 C0", "-881620763117e-50",
         Mistake{Misreading::RealZeroExponent}},
        {"real exponent 0: unrelated (1.25 is no power of two times 1.1b)", kReal, "00 00 00 00 00 40", "1.25",
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(find(c)), describe(c.expected)) << c.what;
}

TEST(Mistake, NamesNothingForRightUnrelatedOrRejectedAnswers) {
    const std::vector<Case> cases = {
        {"right: single pi", kSingle, "DB 0F 49 40", "3.1415927", std::nullopt},
        {"right: the unsigned reading of a ShortInt stores the same byte", kShortInt, "85", "133", std::nullopt},
        {"right: the signed reading of a Byte stores the same byte", kByte, "85", "-123", std::nullopt},
        {"right: Integer shows two of the four bytes written", kInteger, "FB FF", "65531", std::nullopt},
        {"unrelated: single", kSingle, "DB 0F 49 40", "3", std::nullopt},
        {"unrelated: double (0.2 would be the exponent off by one)", kDouble, "9A 99 99 99 99 99 B9 3F", "0.3", std::nullopt},
        {"unrelated: word", kWord, "34 12", "1234", std::nullopt},
        {"unrelated: real", kReal, "82 00 00 00 00 40", "4", std::nullopt},
        {"unrelated: extended", kExtended, "35 C2 68 21 A2 DA 0F C9 00 40", "3.14", std::nullopt},
        {"rejected text", kSingle, "DB 0F 49 40", "pi", std::nullopt},
        {"rejected: the unsigned reading of a LongInt is no integer text", kLongInt, "FF FF FF FF", "4294967295",
         std::nullopt},
        {"overflow", kSingle, "DB 0F 49 40", "1e39", std::nullopt},
        // A misreading that only underflows to zero (no hidden bit of 1.0,
        // the bias 16383 in a Single) is no explanation of a typed 0.
        {"a typed 0 for 1.0", kSingle, "00 00 80 3F", "0", std::nullopt},
        // Exponent byte 0 is zero whatever the other bits say: the student who
        // typed 0 read it right, though no text gives this pattern.
        {"real: sign-only pattern read as zero", kReal, "00 00 00 00 00 80", "0", std::nullopt},
        {"real: exponent 0 with a fraction read as zero", kReal, "00 01 00 00 00 00", "0", std::nullopt},
        // No field misreading applies to an infinity.
        {"single infinity", kSingle, "00 00 80 7F", "3.4028235e38", std::nullopt},
        {"no type", kNoType, "", "1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(find(c)), describe(c.expected)) << c.what;
}

// Bit `bit` of the shown bits (bit 0 the lowest of byte 0), set to `value`.
void setBit(std::vector<uint8_t>& bytes, int bit, bool value) {
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    uint8_t& b = bytes[static_cast<size_t>(bit / 8)];
    b = static_cast<uint8_t>(value ? b | mask : b & ~mask);
}

void setField(std::vector<uint8_t>& bytes, const BitField& f, uint64_t raw) {
    for (int i = 0; i < f.width(); ++i) setBit(bytes, f.lowBit + i, ((raw >> i) & 1u) != 0);
}

// Misreadings planted in the bits themselves: the sign bit flipped, the
// exponent field one up or down, the bytes reversed. The student's text is
// the answer for the misread bits (the shortest text that gives them), so
// the finder, which works on values, must name the planted misreading.
TEST(Mistake, NamesMisreadingsPlantedInRandomPatterns) {
    std::mt19937_64 random(20261222);
    int checked = 0;
    for (const TypeIndex type : {TypeIndex::Single, TypeIndex::Real, TypeIndex::Double, TypeIndex::Extended,
                                 TypeIndex::Word, TypeIndex::LongInt}) {
        const auto n = static_cast<size_t>(typeSize(type));
        for (int i = 0; i < 300; ++i) {
            std::vector<uint8_t> shown(n);
            for (uint8_t& b : shown) b = static_cast<uint8_t>(random());
            const Decoded d = decode(type, shown);
            std::vector<std::pair<std::vector<uint8_t>, Mistake>> planted;
            std::vector<uint8_t> r(shown.rbegin(), shown.rend());
            planted.push_back({r, Mistake{Misreading::BytesReversed}});
            if (d.valueClass == ValueClass::Normal) {
                const BitField sign = *d.field(FieldKind::Sign);
                const BitField exp = *d.field(FieldKind::Exponent);
                std::vector<uint8_t> q = shown;
                setField(q, sign, sign.raw ^ 1u);
                planted.push_back({q, Mistake{sign.raw != 0 ? Misreading::SignIgnored : Misreading::SignInverted}});
                for (const int step : {1, -1}) {
                    q = shown;
                    setField(q, exp, exp.raw + static_cast<uint64_t>(step));
                    planted.push_back({q, Mistake{Misreading::ExponentOffByOne, d.exponent + step, d.exponent}});
                }
            }
            for (const auto& [misread, expected] : planted) {
                const Decoded m = decode(type, misread);
                // Only misread bits that are an ordinary number with a text of its own.
                if (m.valueClass != ValueClass::Normal && m.valueClass != ValueClass::Integer) continue;
                if (std::equal(misread.begin(), misread.end(), shown.begin())) continue;
                const Answer a = findAnswer(toInt(type), misread, DecimalSeparator{});
                if (!a.found) continue;
                const std::optional<Mistake> found = findMistake({type, a.text, DecimalSeparator{}}, shown);
                EXPECT_EQ(describe(found), describe(expected))
                    << typeName(type) << " " << a.text << " for shown " << testing::PrintToString(shown);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1500) << checked;  // the filters above must leave most cases in
}

}  // namespace
}  // namespace bitlayout
