/*
 * Checks stepValue, which moves a value given as raw bytes to its next neighbour up or down and
 * reports the gap as a power of two. A table of hand-worked rows pins the boundaries, and random
 * patterns are then compared with the host's nextafter for binary32, binary64 and, where
 * available, the x87 format. A round-trip test needs no oracle: it steps up, down and up again for
 * each type index. The generators have fixed seeds, so a failing pattern comes back on the next
 * run. A separate test at the end covers reading bytes from grid rows and writing them back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/program/catalogue.h"
#include "core/program/shown_bytes.h"
#include "core/meaning/step.h"
#include "tests/core/fpu_model.h"
#include "tests/core/hex.h"
#include "tests/core/recording_display.h"

#include "tests/core/type_indices.h"

namespace bitlayout {
namespace {

using test::hex;

using namespace test;  // kSingle ... kLongInt
constexpr auto kUp = StepDirection::Up;
constexpr auto kDown = StepDirection::Down;
constexpr int32_t kInf = INT32_MIN;  // the expected gap of a step to or from an infinity


// The step as one line: the neighbour's bytes and the gap ("00 00 80 3F 2^-23"),
// or "end" or "no value".
std::string run(int type, const std::string& from, StepDirection direction) {
    const std::vector<uint8_t> shown = test::bytesFromHex(from);
    const Step s = stepValue(type, shown, direction);
    // Only Stepped leaves the switch, so the bytes and the gap are read only when there is a
    // neighbour to describe.
    switch (s.outcome) {
        case StepOutcome::AtEnd: return "end";
        case StepOutcome::NoValue: return "no value";
        case StepOutcome::Stepped: break;
    }
    // The result buffer is wider than most types, so the text is cut to the type's own size and a
    // table row lists just those bytes.
    const std::string bytes = hex(std::span(s.bytes).first(static_cast<size_t>(typeSize(type))));
    return bytes + (s.infiniteGap ? " inf" : " 2^" + std::to_string(s.gapExp2));
}

// A finite gap between floating neighbours is the exponent less the number of fraction bits.
// Double 0.1 has the exponent field 0x3FB = 1019, so 1019 - 1023 = -4 and the gap is 2^(-4 - 52) =
// 2^-56. Real's largest value has exponent byte 255, so 255 - 129 - 39 = 87. At a power of two the
// step down uses the finer binade below, which is why Single 1 has 2^-23 above it and 2^-24 below.
TEST(Step, Boundaries) {
    struct Case {
        // Printed when the row fails; it plays no part in the check.
        const char* what;
        int type;
        const char* from;  // shown bytes, byte 0 first
        StepDirection direction;
        // Compared as text with what run returns, so spacing, upper-case hex and the form of the
        // gap must match exactly.
        const char* expected;
    };
    // Extended rows with odd patterns are worked out by normalising first. Exponent 2 with
    // significand 0x2000000000000000 would need two left shifts to set the integer bit, but the
    // exponent can drop only to 1, which allows one. The value is therefore the denormal
    // 0x4000000000000000 with exponent field 0, and one step down gives 0x3FFFFFFFFFFFFFFF. Real
    // has no subnormals: its smallest value is 2^(1 - 129) = 2^-128, so the gap to zero is the
    // whole 2^-128, while the gap above it is 2^(-128 - 39) = 2^-167.
    const std::vector<Case> cases = {
        // Single: one last place within a binade, half of it just below a power of two.
        {"1 up", kSingle, "00 00 80 3F", kUp, "01 00 80 3F 2^-23"},
        {"1 down: the binade below is finer", kSingle, "00 00 80 3F", kDown, "FF FF 7F 3F 2^-24"},
        {"carry from the fraction into the exponent", kSingle, "FF FF 7F 3F", kUp, "00 00 80 3F 2^-24"},
        {"-1 up moves towards zero", kSingle, "00 00 80 BF", kUp, "FF FF 7F BF 2^-24"},
        // Across zero: +0 and -0 are one value, so neither steps to the other.
        {"+0 up", kSingle, "00 00 00 00", kUp, "01 00 00 00 2^-149"},
        {"+0 down", kSingle, "00 00 00 00", kDown, "01 00 00 80 2^-149"},
        {"-0 up", kSingle, "00 00 00 80", kUp, "01 00 00 00 2^-149"},
        {"smallest subnormal down", kSingle, "01 00 00 00", kDown, "00 00 00 00 2^-149"},
        {"-smallest subnormal up keeps the sign", kSingle, "01 00 00 80", kUp, "00 00 00 80 2^-149"},
        // Subnormal/normal boundary: the spacing does not change across it.
        {"largest subnormal up", kSingle, "FF FF 7F 00", kUp, "00 00 80 00 2^-149"},
        {"smallest normal down", kSingle, "00 00 80 00", kDown, "FF FF 7F 00 2^-149"},
        // To and from infinity.
        {"largest finite up", kSingle, "FF FF 7F 7F", kUp, "00 00 80 7F inf"},
        {"+inf up", kSingle, "00 00 80 7F", kUp, "end"},
        {"+inf down", kSingle, "00 00 80 7F", kDown, "FF FF 7F 7F inf"},
        {"-inf down", kSingle, "00 00 80 FF", kDown, "end"},
        {"-largest down", kSingle, "FF FF 7F FF", kDown, "00 00 80 FF inf"},
        {"quiet NaN", kSingle, "00 00 C0 7F", kUp, "no value"},
        {"signalling NaN", kSingle, "01 00 80 FF", kDown, "no value"},
        {"double 0.1 up", kDouble, "9A 99 99 99 99 99 B9 3F", kUp, "9B 99 99 99 99 99 B9 3F 2^-56"},
        {"double +0 down", kDouble, "00 00 00 00 00 00 00 00", kDown, "01 00 00 00 00 00 00 80 2^-1074"},
        {"double largest up", kDouble, "FF FF FF FF FF FF EF 7F", kUp, "00 00 00 00 00 00 F0 7F inf"},
        // Extended: the integer bit is set exactly when the exponent is not 0.
        {"extended 1 up", kExtended, "00 00 00 00 00 00 00 80 FF 3F", kUp, "01 00 00 00 00 00 00 80 FF 3F 2^-63"},
        {"extended 1 down", kExtended, "00 00 00 00 00 00 00 80 FF 3F", kDown,
         "FF FF FF FF FF FF FF FF FE 3F 2^-64"},
        {"extended +0 up", kExtended, "00 00 00 00 00 00 00 00 00 00", kUp, "01 00 00 00 00 00 00 00 00 00 2^-16445"},
        {"extended largest denormal up sets the integer bit", kExtended, "FF FF FF FF FF FF FF 7F 00 00", kUp,
         "00 00 00 00 00 00 00 80 01 00 2^-16445"},
        {"extended smallest normal down", kExtended, "00 00 00 00 00 00 00 80 01 00", kDown,
         "FF FF FF FF FF FF FF 7F 00 00 2^-16445"},
        {"extended largest up", kExtended, "FF FF FF FF FF FF FF FF FE 7F", kUp, "00 00 00 00 00 00 00 80 FF 7F inf"},
        {"extended +inf up", kExtended, "00 00 00 00 00 00 00 80 FF 7F", kUp, "end"},
        // The patterns no conversion writes step from the value they hold, onto patterns it does write.
        {"pseudo-denormal weighs as exponent 1", kExtended, "05 00 00 00 00 00 00 80 00 00", kUp,
         "06 00 00 00 00 00 00 80 01 00 2^-16445"},
        {"unnormal 0.5 * 2^0 is 1/2", kExtended, "00 00 00 00 00 00 00 40 FF 3F", kUp,
         "01 00 00 00 00 00 00 80 FE 3F 2^-64"},
        {"unnormal with too small an exponent is a denormal", kExtended, "00 00 00 00 00 00 00 20 02 00", kDown,
         "FF FF FF FF FF FF FF 3F 00 00 2^-16445"},
        {"pseudo-zero is zero", kExtended, "00 00 00 00 00 00 00 00 34 12", kUp,
         "01 00 00 00 00 00 00 00 00 00 2^-16445"},
        {"pseudo-infinity", kExtended, "00 00 00 00 00 00 00 00 FF 7F", kUp, "no value"},
        {"pseudo-NaN", kExtended, "01 00 00 00 00 00 00 00 FF FF", kDown, "no value"},
        {"extended NaN", kExtended, "00 00 00 00 00 00 00 C0 FF FF", kDown, "no value"},
        // Real: exponent byte 0 is zero, whatever the other bits; +-2^-128 are its neighbours.
        {"real 1 up", kReal, "81 00 00 00 00 00", kUp, "81 01 00 00 00 00 2^-39"},
        {"real 1 down", kReal, "81 00 00 00 00 00", kDown, "80 FF FF FF FF 7F 2^-40"},
        {"real zero up", kReal, "00 00 00 00 00 00", kUp, "01 00 00 00 00 00 2^-128"},
        {"real zero down", kReal, "00 00 00 00 00 00", kDown, "01 00 00 00 00 80 2^-128"},
        {"real zero with a fraction is zero", kReal, "00 12 34 00 00 80", kUp, "01 00 00 00 00 00 2^-128"},
        {"real 2^-128 down is the one zero", kReal, "01 00 00 00 00 00", kDown, "00 00 00 00 00 00 2^-128"},
        {"real -2^-128 up is the one zero", kReal, "01 00 00 00 00 80", kUp, "00 00 00 00 00 00 2^-128"},
        {"real 2^-128 up", kReal, "01 00 00 00 00 00", kUp, "01 01 00 00 00 00 2^-167"},
        {"real largest up: no infinity", kReal, "FF FF FF FF FF 7F", kUp, "end"},
        {"real -largest down", kReal, "FF FF FF FF FF FF", kDown, "end"},
        {"real largest down", kReal, "FF FF FF FF FF 7F", kDown, "FF FE FF FF FF 7F 2^87"},
        // Integers stop at their ends instead of wrapping.
        {"byte 5 up", kByte, "05", kUp, "06 2^0"},
        {"byte 255 up", kByte, "FF", kUp, "end"},
        {"byte 0 down", kByte, "00", kDown, "end"},
        {"shortint -1 up", kShortInt, "FF", kUp, "00 2^0"},
        {"shortint 127 up", kShortInt, "7F", kUp, "end"},
        {"shortint -128 down", kShortInt, "80", kDown, "end"},
        {"shortint -128 up", kShortInt, "80", kUp, "81 2^0"},
        {"word carry", kWord, "FF 00", kUp, "00 01 2^0"},
        {"word 65535 up", kWord, "FF FF", kUp, "end"},
        {"integer shows two bytes: 32767 is its end", kInteger, "FF 7F", kUp, "end"},
        {"integer -32768 down", kInteger, "00 80", kDown, "end"},
        {"longint 0 down", kLongInt, "00 00 00 00", kDown, "FF FF FF FF 2^0"},
        {"longint largest up", kLongInt, "FF FF FF 7F", kUp, "end"},
        {"longint smallest up", kLongInt, "00 00 00 80", kUp, "01 00 00 80 2^0"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails.
    for (const Case& c : cases) EXPECT_EQ(run(c.type, c.from, c.direction), c.expected) << c.what;
}

// Ten zero bytes read as a plain zero in the real types and the integer types alike, and zero has
// a neighbour above it. NoValue can therefore come only from the type index, below the range in
// one call and above it in the other.
TEST(Step, NoTypeHasNoValue) {
    const std::vector<uint8_t> shown(10, 0);
    EXPECT_EQ(stepValue(-1, shown, kUp).outcome, StepOutcome::NoValue);
    EXPECT_EQ(stepValue(9, shown, kUp).outcome, StepOutcome::NoValue);
}

// The host's nextafter on binary32 and binary64 as the oracle, over random
// patterns (every class, since the exponent field is drawn uniformly), and
// the gap as the exact difference.
template <class Float, class Bits>
void checkAgainstNextafter(int type, std::mt19937_64& rng) {
    for (int i = 0; i < 200000; ++i) {
        // For the 32-bit type the cast keeps the low half of the 64-bit draw.
        const auto bits = static_cast<Bits>(rng());
        const auto x = std::bit_cast<Float>(bits);
        for (const StepDirection d : {kUp, kDown}) {
            std::array<uint8_t, sizeof(Bits)> shown{};
            // Shifting puts the lowest byte first whatever the host's byte order, which is the
            // order stepValue reads.
            for (size_t b = 0; b < sizeof(Bits); ++b) shown[b] = static_cast<uint8_t>(bits >> (8 * b));
            const Step s = stepValue(type, shown, d);
            const Float toward = d == kUp ? std::numeric_limits<Float>::infinity() : -std::numeric_limits<Float>::infinity();
            // NaN has to be sorted out first: it compares unequal to everything, so the end check
            // below would let it through and nextafter would only return NaN again.
            if (std::isnan(x)) {
                ASSERT_EQ(s.outcome, StepOutcome::NoValue);
                continue;
            }
            // Only the infinity lying in the step's direction is an end. The opposite one goes on,
            // and its step to the largest finite value is checked below as an infinite gap.
            if (x == toward) {
                ASSERT_EQ(s.outcome, StepOutcome::AtEnd);
                continue;
            }
            Float want = std::nextafter(x, toward);
            // The smallest negative subnormal stepped up must give -0, bits 80000000 for Single.
            // The sign is set explicitly because the comparison below is on bits, where the two
            // zeros differ.
            if (want == 0 && x != 0) want = std::copysign(Float{0}, x);  // the step keeps the sign of zero
            // Both zeros start from +0 here, so they expect the same neighbour: 00000001 upwards
            // and 80000001 downwards for Single.
            if (x == 0) want = std::nextafter(Float{0}, toward);
            ASSERT_EQ(s.outcome, StepOutcome::Stepped);
            Bits got = 0;
            for (size_t b = 0; b < sizeof(Bits); ++b) got |= static_cast<Bits>(Bits{s.bytes[b]} << (8 * b));
            ASSERT_EQ(got, std::bit_cast<Bits>(want)) << std::hex << bits;
            ASSERT_EQ(s.infiniteGap, std::isinf(x) || std::isinf(want));
            // gapExp2 is compared only for a finite gap, since the distance to an infinity is no
            // power of two. Neighbouring values subtract without rounding, so the equality below
            // can be exact.
            if (!s.infiniteGap) {
                ASSERT_EQ(std::fabs(want - x), std::ldexp(Float{1}, s.gapExp2)) << std::hex << bits;
            }
        }
    }
}

TEST(Step, SingleAndDoubleAgreeWithNextafter) {
    // One generator feeds both calls in turn, so changing the first call's count or the order
    // changes the patterns the second one sees.
    std::mt19937_64 rng(20261222);
    checkAgainstNextafter<float, uint32_t>(kSingle, rng);
    checkAgainstNextafter<double, uint64_t>(kDouble, rng);
}

// Up then down comes back to a value as the conversion writes it, for every
// type; from a pattern no conversion writes, it comes back to the
// conversion's spelling of the same value.
TEST(Step, UpThenDownReturns) {
    std::mt19937_64 rng(7);
    for (int type = 0; type < kTypeCount; ++type) {
        const int n = typeSize(type);
        for (int i = 0; i < 20000; ++i) {
            // Ten bytes hold the widest type; for a shorter one the bytes past its size stay zero.
            std::array<uint8_t, 10> shown{};
            for (int b = 0; b < n; ++b) shown[static_cast<size_t>(b)] = static_cast<uint8_t>(rng());
            const Step up = stepValue(type, shown, kUp);
            // A NaN or a value already at its upper end has no step up, and so nothing to return
            // from.
            if (up.outcome != StepOutcome::Stepped) continue;
            const Step back = stepValue(type, up.bytes, kDown);
            // Once a step up has succeeded, a step down must exist, even from an infinity, which
            // goes back to the largest finite value.
            ASSERT_EQ(back.outcome, StepOutcome::Stepped);
            ASSERT_EQ(back.gapExp2, up.gapExp2);
            // The way back is not compared with the starting bytes, because those may be another
            // spelling of the same value. An Extended pseudo-zero with exponent 0x1234 steps up to
            // the smallest denormal and comes back as plain zero. Stepping up once more must reach
            // the same bytes as the first step, which shows that both spellings stand for one
            // value.
            const Step again = stepValue(type, back.bytes, kUp);
            ASSERT_EQ(hex(std::span(again.bytes).first(static_cast<size_t>(n))),
                      hex(std::span(up.bytes).first(static_cast<size_t>(n))))
                << "type " << type << " from " << hex(std::span(shown).first(static_cast<size_t>(n)));
        }
    }
}

// Extended against the x87's own ordering where long double is that format:
// the step lands on the next value the unit holds, and the gap is the
// difference it computes.
TEST(Step, ExtendedAgreesWithNextafterl) {
    if (!test::fpuAvailable()) GTEST_SKIP() << "long double is not the x87 80-bit format on this host";
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        std::array<uint8_t, 10> shown{};
        const uint64_t sig = rng() | 0x8000000000000000u;  // normal patterns, as the unit takes them
        const auto signExp = static_cast<uint16_t>(rng() % 0xFFFF);
        // With the integer bit forced on, exponent 0 would be a pseudo-denormal and 0x7FFF an
        // infinity or a NaN. What is left is finite and nonzero with neighbours on both sides, so
        // Stepped can be asserted below without cases.
        if ((signExp & 0x7FFF) == 0 || (signExp & 0x7FFF) == 0x7FFF) continue;
        for (size_t b = 0; b < 8; ++b) shown[b] = static_cast<uint8_t>(sig >> (8 * b));
        shown[8] = static_cast<uint8_t>(signExp);
        shown[9] = static_cast<uint8_t>(signExp >> 8);
        long double x = 0;
        // Only ten bytes carry the value; a long double may take more room, and the rest is
        // padding.
        std::memcpy(&x, shown.data(), 10);
        for (const StepDirection d : {kUp, kDown}) {
            const Step s = stepValue(kExtended, shown, d);
            ASSERT_EQ(s.outcome, StepOutcome::Stepped);
            long double got = 0;
            std::memcpy(&got, s.bytes.data(), 10);
            const long double want = std::nextafter(x, d == kUp ? HUGE_VALL : -HUGE_VALL);
            // Comparing values is enough here: the smallest normal steps down to a denormal, not
            // to zero, so the sign of zero cannot matter.
            ASSERT_EQ(got, want);
            if (!s.infiniteGap) {
                ASSERT_EQ(std::fabs(want - x), std::ldexp(1.0L, s.gapExp2));
            }
        }
    }
}

TEST(ShownBytes, ReadsCellsAsBitsAndTellsEmptyFromPart) {
    MemoryGrids grids;
    // Nothing has been written yet, so asking for two bytes finds no cells filled. Asking for zero
    // bytes gives the same answer.
    EXPECT_EQ(readShownBytes(grids, 2).hold, CellsHold::Nothing);
    EXPECT_EQ(readShownBytes(grids, 0).hold, CellsHold::Nothing);
    test::setRow(grids, 1, "00000101");
    // Row 1 is filled but row 2 is not, so a two-byte read is partial, while the one-byte read
    // below is complete and gives 00000101 = 5.
    EXPECT_EQ(readShownBytes(grids, 2).hold, CellsHold::Part);
    const ShownBytes one = readShownBytes(grids, 1);
    EXPECT_EQ(one.hold, CellsHold::Bytes);
    EXPECT_EQ(one.bytes[0], 5);
    const std::array<uint8_t, 2> word{0x34, 0x12};
    // Byte 0 goes to row 1 and byte 1 to row 2, so 0x34 replaces the 5 written earlier and 0x12
    // lands in the empty row.
    writeShownBytes(grids, word, 2);
    EXPECT_EQ(test::row(grids, 2), "00010010");
    EXPECT_EQ(test::row(grids, 1), "00110100");
    const ShownBytes both = readShownBytes(grids, 2);
    EXPECT_EQ(both.hold, CellsHold::Bytes);
    EXPECT_EQ(hex(std::span(both.bytes).first(2)), "34 12");
    // Writing two bytes must leave the row after them empty.
    EXPECT_EQ(test::row(grids, 3), "");
}

}  // namespace
}  // namespace bitlayout
