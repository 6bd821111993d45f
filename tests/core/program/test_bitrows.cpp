/*
 * Checks that ShowBits spreads a converted value over the grids and that CheckAnswer compares such
 * grids with a typed answer. The first byte in memory belongs to grid 1, with its top bit in
 * column 0, so grids filled by ShowBits can be handed to CheckAnswer as a correct answer. The
 * CheckAnswer tests go through check(), which also runs judgeAnswer on the same input and requires
 * both to agree on the verdict or on failing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program/bitrows.h"
#include "core/program/errors.h"
#include "tests/core/recording_display.h"

namespace bitlayout {
namespace {

using test::RecordingDisplay;
using test::row;
using test::setRow;

constexpr TypeIndex kSingle = TypeIndex::Single, kDouble = TypeIndex::Double, kExtended = TypeIndex::Extended,
                    kByte = TypeIndex::Byte, kWord = TypeIndex::Word, kInteger = TypeIndex::Integer;

TEST(ShowBits, WritesTheShownBytesMostSignificantBitFirst) {
    struct Case {
        const char* what;
        TypeIndex type;
        const char* text;
        std::vector<std::string> rows;  // grid 1 first; grids past these stay empty
    };
    // Single 1 is 3F800000, stored as 00 00 80 3F, so its sign and exponent bits end up in grids 3
    // and 4. Integer -2 is FE FF FF FF, of which only the first FE and FF are expected in grids.
    const std::vector<Case> cases = {
        {"byte 5", kByte, "5", {"00000101"}},
        {"single 1", kSingle, "1", {"00000000", "00000000", "10000000", "00111111"}},
        {"extended 1", kExtended, "1",
         {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "10000000",
          "11111111", "00111111"}},
        {"integer -2 shows two of its four bytes", kInteger, "-2", {"11111110", "11111111"}},
        {"double 0.1", kDouble, "0.1",
         {"10011010", "10011001", "10011001", "10011001", "10011001", "10011001", "10111001", "00111111"}},
    };
    for (const Case& c : cases) {
        ProgramState state;
        MemoryGrids grids;
        ShowBits(state, {c.type, c.text, {}}, grids);
        for (int g = 1; g <= kGridCount; ++g) {
            const std::string expected = g <= static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(g - 1)] : "";
            EXPECT_EQ(row(grids, g), expected) << c.what << ", grid " << g;
            EXPECT_TRUE(grids.isVisible(g)) << "visibility is not ShowBits' business";
        }
    }
}

TEST(ShowBits, FailureWritesNoCell) {
    ProgramState state;
    MemoryGrids grids;
    ShowBits(state, {kWord, "$1234", {}}, grids);
    // Both calls must throw before the first cell is written: the 34 and 12 of $1234 stay in grids
    // 1 and 2, and grid 3, which a Single would fill, stays empty. 1e39 is past the largest
    // Single, about 3.4e38.
    EXPECT_THROW(ShowBits(state, {kWord, "12x", {}}, grids), Error);
    EXPECT_THROW(ShowBits(state, {kSingle, "1e39", {}}, grids), Error);
    EXPECT_EQ(row(grids, 1), "00110100");
    EXPECT_EQ(row(grids, 2), "00010010");
    EXPECT_EQ(row(grids, 3), "");
}

TEST(ShowBits, NoTypeDoesNothing) {
    ProgramState state;
    MemoryGrids grids;
    ShowBits(state, {kNoType, "abc", {}}, grids);
    for (int g = 1; g <= kGridCount; ++g) EXPECT_EQ(row(grids, g), "");
}

struct CheckCase {
    const char* what;
    const char* text;
    const char* outcome;  // a verdict, or the error message
};

// The shown message; the returned verdict must say the same, and so must
// judgeAnswer on its own.
std::string check(ProgramState& state, int type, const char* text, const ByteGrids& grids) {
    RecordingDisplay display;
    Verdict verdict;
    try {
        verdict = CheckAnswer(state, {type, text, {}}, grids, display);
    } catch (const Error& e) {
        EXPECT_TRUE(display.messages.empty()) << "a failure shows no verdict";
        EXPECT_THROW(judgeAnswer(state, {type, text, {}}, grids), Error);
        return e.message();
    }
    EXPECT_EQ(display.messages.size(), 1u);
    // EXPECT_EQ does not leave the function on a mismatch, so without this return front() would be
    // called on an empty vector.
    if (display.messages.empty()) return "";
    EXPECT_EQ(verdictMessage(verdict), display.messages.front());
    EXPECT_EQ(judgeAnswer(state, {type, text, {}}, grids), verdict);
    return display.messages.front();
}

std::string check(ProgramState& state, TypeIndex type, const char* text, const ByteGrids& grids) {
    return check(state, toInt(type), text, grids);
}

TEST(CheckAnswer, ByteAnswers) {
    MemoryGrids grids;
    setRow(grids, 1, "00000101");
    // A Byte answer keeps its low eight bits: 300 is 12C and becomes 2C, which differs from the
    // grid's 05, while 261 is 105 and becomes 05, which matches.
    const std::vector<CheckCase> cases = {
        {"decimal", "5", "Вы ответили правильно!"},
        {"hex", "$05", "Вы ответили правильно!"},
        {"wrong number", "6", "Вы ответили неправильно!"},
        {"300 stores 2C", "300", "Вы ответили неправильно!"},
        {"261 stores 05", "261", "Вы ответили правильно!"},
        {"not a number", "five", "'five' is not a valid integer value"},
    };
    for (const CheckCase& c : cases) {
        ProgramState state;
        EXPECT_EQ(check(state, kByte, c.text, grids), c.outcome) << c.what;
        EXPECT_EQ(row(grids, 1), "00000101");
    }
}

TEST(CheckAnswer, CellsAreReadAsIntegers) {
    // A cell is compared by its parsed number, so " 1", "$1" and "01" all
    // mean 1; a cell that is no integer ends the check with its own message.
    struct Case {
        const char* what;
        const char* cell;  // put in grid 1, column 7 (bit 0); the others hold "0"
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"plain one", "1", "Вы ответили правильно!"},
        {"leading blank", " 1", "Вы ответили правильно!"},
        {"hex", "$1", "Вы ответили правильно!"},
        {"leading zero", "01", "Вы ответили правильно!"},
        {"two", "2", "Вы ответили неправильно!"},
        {"minus one", "-1", "Вы ответили неправильно!"},
        {"trailing blank", "1 ", "'1 ' is not a valid integer value"},
        {"empty", "", "'' is not a valid integer value"},
        {"junk", "x", "'x' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        MemoryGrids grids;
        // The answer 1 needs bit 0 set and seven zeros, so the other seven cells match and the
        // outcome depends on column 7 alone.
        setRow(grids, 1, "00000000");
        grids.setCellText(1, 7, c.cell);
        ProgramState state;
        EXPECT_EQ(check(state, kByte, "1", grids), c.outcome) << c.what;
    }
}

TEST(CheckAnswer, StopsAtTheFirstWrongBit) {
    // Bit 0 of byte 0 is compared first; once it is wrong the junk in the
    // later cells is never read.
    MemoryGrids grids;
    setRow(grids, 1, "xxxxxxx1");
    ProgramState state;
    // Column 7 holds bit 0. Answer 0 differs there and gets its verdict; answer 1 matches there,
    // so the comparison moves on to an x and fails.
    EXPECT_EQ(check(state, kByte, "0", grids), "Вы ответили неправильно!");
    EXPECT_EQ(check(state, kByte, "1", grids), "'x' is not a valid integer value");
}

TEST(CheckAnswer, EmptyGridsOfWord) {
    MemoryGrids grids;
    ProgramState state;
    EXPECT_EQ(check(state, kWord, "7", grids), "'' is not a valid integer value");
    EXPECT_EQ(check(state, kWord, "x", grids), "'x' is not a valid integer value") << "push fails first";
}

TEST(CheckAnswer, HiddenGridsAreStillCompared) {
    MemoryGrids grids;
    ProgramState state;
    ShowBits(state, {kByte, "5", {}}, grids);
    for (int g = 1; g <= kGridCount; ++g) grids.setVisible(g, false);
    EXPECT_EQ(check(state, kByte, "5", grids), "Вы ответили правильно!");
    // 4 and 5 differ in bit 0 only, so a check that skipped hidden grids would accept both.
    EXPECT_EQ(check(state, kByte, "4", grids), "Вы ответили неправильно!");
}

TEST(CheckAnswer, NoTypeIsAnErrorNotAVerdict) {
    MemoryGrids grids;
    ProgramState state;
    // The texts cover a bad number, an empty one and a good one: the missing type is reported
    // ahead of trouble with the text or the empty cells.
    for (const char* text : {"abc", "", "5"}) EXPECT_EQ(check(state, kNoType, text, grids), "Тип данных не выбран");
}

TEST(CheckAnswer, FloatingAnswerAgainstShownBits) {
    MemoryGrids grids;
    ProgramState state;
    ShowBits(state, {kSingle, "0.1", {}}, grids);
    EXPECT_EQ(check(state, kSingle, "0.1", grids), "Вы ответили правильно!");
    // This decimal rounds to the same Single as 0.1, bytes CD CC CC 3D, so the stored bits decide
    // and not the text. 0.2 is CD CC 4C 3E and first differs in the top bit of grid 3.
    EXPECT_EQ(check(state, kSingle, "0.10000000149011612", grids), "Вы ответили правильно!");
    EXPECT_EQ(check(state, kSingle, "0.2", grids), "Вы ответили неправильно!");
    EXPECT_EQ(check(state, kSingle, "1e39", grids), "Floating point overflow");
}

}  // namespace
}  // namespace bitlayout
