// Texts no student means to type, for every type: each gets its exact
// message (or its bytes) and leaves every cell as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/program/errors.h"
#include "tests/core/hex.h"
#include "tests/core/recording_display.h"

namespace bitlayout {
namespace {

struct Hostile {
    const char* what;
    std::string text;
};

// Escapes are split from a following "5" because a hex escape takes in every hex digit after it:
// "\xFE5" would be a single escape. The embedded NUL needs the explicit length 3, as a string
// built from a plain literal ends at the first NUL.
std::vector<Hostile> hostileTexts() {
    const std::string million(1'000'000, '7');
    return {
        {"a million digits", million},
        {"a million blanks", std::string(1'000'000, ' ')},
        {"a million separators", std::string(1'000'000, '.')},
        {"digits, a separator, a million digits", "1." + million},
        {"a long exponent", "1e" + std::string(100'000, '9')},
        {"a long exponent of zeros, then digits past the stop", "1e" + std::string(100'000, '0') + "5000"},
        {"embedded NUL", std::string("1\0" "5", 3)},
        {"NUL alone", std::string(1, '\0')},
        {"control characters", "\x01\x02\x1B[31m5"},
        {"tab and newline", "5\n"},
        {"invalid UTF-8", "\xFF\xFE" "5"},
        {"cut UTF-8 sequence", "5\xD0"},
        {"right-to-left mark", "\xE2\x80\x8F" "5"},
        {"right-to-left override inside", "1\xE2\x80\xAE" "5"},
        {"Arabic-Indic digits", "\xD9\xA5"},
        {"fullwidth digits", "\xEF\xBC\x95"},
        {"no-break space before", "\xC2\xA0" "5"},
        {"minus sign U+2212", "\xE2\x88\x92" "5"},
    };
}

TEST(HostileText, RejectedWithItsMessageAndNoCellChanged) {
    for (int type = 0; type < kTypeCount; ++type) {
        // The list is built again for each type, its million-character texts included.
        for (const Hostile& h : hostileTexts()) {
            // State and grids are new for each text, so a cell changed by one text cannot hide
            // behind, or be blamed on, another.
            ProgramState state;
            MemoryGrids grids;
            // Grids count from 1. The mixed pattern makes a cleared row show up as well as an
            // overwritten one.
            for (int k = 1; k <= kGridCount; ++k) test::setRow(grids, k, "01010101");
            // The message depends on the kind of type alone, so all integer types share one
            // wording for a text and all floating types the other.
            const std::string expected = typeKind(type) == TypeKind::Integer ? invalidIntegerMessage(h.text)
                                                                             : invalidFloatingMessage(h.text);
            // Stays in place when nothing is thrown, and differs from the expected message, so a
            // text that is wrongly accepted fails the comparison.
            std::string got = "accepted";
            try {
                ShowBits(state, {type, h.text, {}}, grids);
            } catch (const Error& e) {
                // This may hold a million quoted characters, which is why the check below compares
                // to a bool and prints only the first 80.
                got = e.message();
            }
            // A million digits overflow the floating types' arithmetic; the
            // integer ones reject them as too long. Either way the message
            // quotes the whole text.
            EXPECT_TRUE(got == expected) << typeName(type) << ", " << h.what << ": " << got.substr(0, 80);
            for (int k = 1; k <= kGridCount; ++k) EXPECT_EQ(test::row(grids, k), "01010101") << h.what;
            // Ten zero bytes are expected, so a conversion that stored part of its result before
            // failing would be caught even with the grids untouched.
            EXPECT_EQ(test::hex(state.ValueBytes.bytes()), "00 00 00 00 00 00 00 00 00 00");
        }
    }
}

TEST(HostileText, LongButValidTextsConvert) {
    struct Case {
        const char* what;
        TypeIndex type;
        std::string text;
        std::string bytes;
    };
    // Bytes are listed lowest first: 1.0 as a Double is 3FF0000000000000 and reads 00 .. F0 3F.
    // The exponent of zeros ending in 1 means 1e1, and 10.0 as a Single is 41200000, hence 00 00
    // 20 41.
    const std::vector<Case> cases = {
        {"a million leading zeros", TypeIndex::Double, std::string(1'000'000, '0') + "1", "00 00 00 00 00 00 F0 3F"},
        {"a million blanks before", TypeIndex::LongInt, std::string(1'000'000, ' ') + "1", "01 00 00 00"},
        {"a million blanks after", TypeIndex::Single, "1" + std::string(1'000'000, ' '), "00 00 80 3F"},
        {"a long exponent of leading zeros", TypeIndex::Single, "1e" + std::string(100'000, '0'), "00 00 80 3F"},
        {"zeros never reach the exponent stop", TypeIndex::Single, "1e" + std::string(100'000, '0') + "1", "00 00 20 41"},
        {"hex with a million leading zeros", TypeIndex::Word, "$" + std::string(1'000'000, '0') + "1", "01 00"},
    };
    for (const Case& c : cases) {
        ProgramState state;
        push(state, {c.type, c.text, {}});
        // ValueBytes holds ten bytes whatever the type, so only those the type writes are
        // compared, such as four for LongInt and two for Word.
        EXPECT_EQ(test::hex(std::span(state.ValueBytes.bytes()).first(static_cast<size_t>(writtenSize(c.type)))), c.bytes)
            << c.what;
    }
}

}  // namespace
}  // namespace bitlayout
