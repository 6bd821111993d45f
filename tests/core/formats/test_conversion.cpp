/*
 * Feeds number texts to push() and checks the bytes that end up in ValueBytes, or the error thrown
 * in their place. run() reduces either outcome to one string, so a single table column can hold
 * both, and accepted() separates them again for the test that wants only rejected texts. Further
 * tests look at what push() leaves alone: the bytes above those written, and the whole value when
 * a text is refused or the type index is out of range. The rest check the type catalogue, the
 * choice of decimal separator and the full stop added to messages.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/errors.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

using test::hex;

constexpr TypeIndex kSingle = TypeIndex::Single, kReal = TypeIndex::Real, kDouble = TypeIndex::Double,
                    kExtended = TypeIndex::Extended, kByte = TypeIndex::Byte, kShortInt = TypeIndex::ShortInt,
                    kWord = TypeIndex::Word, kInteger = TypeIndex::Integer, kLongInt = TypeIndex::LongInt;

// The default separator is the dot, as the rows that read "0.1" with it show.
const DecimalSeparator kDot{};
const DecimalSeparator kComma = *DecimalSeparator::fromCharacter(",");
// One character but two bytes in UTF-8, so a parser that compares single bytes would fail on it.
const DecimalSeparator kArabic = *DecimalSeparator::fromCharacter("\xD9\xAB");  // U+066B

// One conversion with its expected outcome. The separator belongs to the row because it decides
// whether a text is valid: "1,5" is 1.5 under kComma and an error under kDot.
struct Case {
    const char* what;
    TypeIndex type;
    std::string text;
    DecimalSeparator separator;
    std::string expected;  // bytes written, in hex; or the exact error message
};

// Each call starts from a fresh state, so the table rows do not depend on their order. An error
// comes back as its message, which lets one comparison check values and failures alike.
std::string run(const Case& c) {
    ProgramState state;
    try {
        push(state, {c.type, c.text, c.separator});
    } catch (const Error& e) {
        return e.message();
    }
    // Cut to writtenSize and not to typeSize: an Integer is 2 bytes wide in the catalogue, but its
    // conversion writes 4, so "-2" must give FE FF FF FF. Narrower types keep just the low bytes,
    // as when 300, or 12Ch, becomes 2C in a Byte.
    return hex(std::span(state.ValueBytes.bytes()).first(static_cast<size_t>(writtenSize(c.type))));
}

// The worked examples of the stored formats and the two syntaxes.
const std::vector<Case> kCases = {
    {"single one", kSingle, "1", kDot, "00 00 80 3F"},
    {"single tenth", kSingle, "0.1", kDot, "CD CC CC 3D"},
    {"single overflow", kSingle, "1e39", kDot, "Floating point overflow"},
    {"single underflows to zero silently", kSingle, "1e-50", kDot, "00 00 00 00"},
    {"single negative zero keeps its sign", kSingle, "-0", kDot, "00 00 00 80"},
    {"single largest finite", kSingle, "3.4028234663852886e38", kDot, "FF FF 7F 7F"},
    {"single rounds up past the largest finite", kSingle, "3.40282357e38", kDot,
     "Floating point overflow"},
    {"single smallest subnormal", kSingle, "1.4e-45", kDot, "01 00 00 00"},
    {"single half the smallest subnormal ties to zero", kSingle, "7.006492321624085354618e-46", kDot,
     "00 00 00 00"},
    // The rounding into the format at its edges: a carry out of the
    // significand into the exponent, ties to even both ways, the border
    // between the normal numbers and the subnormals, the top of the range.
    {"single carries into the exponent", kSingle, "0.99999999", kDot, "00 00 80 3F"},
    {"single negative carries into the exponent", kSingle, "-0.99999999", kDot, "00 00 80 BF"},
    {"single just below one", kSingle, "0.99999997", kDot, "FF FF 7F 3F"},
    {"single tie to even stays", kSingle, "16777217", kDot, "00 00 80 4B"},
    {"single tie to even goes up", kSingle, "16777219", kDot, "02 00 80 4B"},
    {"single smallest normal", kSingle, "1.1754943e-38", kDot, "00 00 80 00"},
    {"single largest subnormal", kSingle, "1.17549425e-38", kDot, "FF FF 7F 00"},
    {"single nearest the largest finite", kSingle, "3.4028235e38", kDot, "FF FF 7F 7F"},
    {"double carries into the exponent", kDouble, "0.99999999999999999", kDot, "00 00 00 00 00 00 F0 3F"},
    {"double tie to even stays", kDouble, "9007199254740993", kDot, "00 00 00 00 00 00 40 43"},
    {"double tie to even goes up", kDouble, "9007199254740995", kDot, "02 00 00 00 00 00 40 43"},
    {"double smallest normal", kDouble, "2.2250738585072014e-308", kDot, "00 00 00 00 00 00 10 00"},
    {"double largest subnormal", kDouble, "2.2250738585072011e-308", kDot, "FF FF FF FF FF FF 0F 00"},
    {"double nearest the largest finite", kDouble, "1.7976931348623158e308", kDot, "FF FF FF FF FF FF EF 7F"},
    {"double rounds up past the largest finite", kDouble, "1.7976931348623159e308", kDot,
     "Floating point overflow"},
    {"double one", kDouble, "1", kDot, "00 00 00 00 00 00 F0 3F"},
    {"double tenth", kDouble, "0.1", kDot, "9A 99 99 99 99 99 B9 3F"},
    {"double overflow", kDouble, "1e309", kDot, "Floating point overflow"},
    {"double smallest subnormal", kDouble, "4.9406564584124654e-324", kDot, "01 00 00 00 00 00 00 00"},
    {"extended one", kExtended, "1", kDot, "00 00 00 00 00 00 00 80 FF 3F"},
    {"extended tenth", kExtended, "0.1", kDot, "CD CC CC CC CC CC CC CC FB 3F"},
    {"extended negative", kExtended, "-2.5", kDot, "00 00 00 00 00 00 00 A0 00 C0"},
    {"extended 1e4932 is finite", kExtended, "1e4932", kDot, "CD F6 7E 5C A9 B2 2C D7 FE 7F"},
    {"real one", kReal, "1", kDot, "81 00 00 00 00 00"},
    {"real minus one", kReal, "-1", kDot, "81 00 00 00 00 80"},
    {"real half", kReal, "0.5", kDot, "80 00 00 00 00 00"},
    {"real three", kReal, "3", kDot, "82 00 00 00 00 40"},
    {"real tenth rounds half up", kReal, "0.1", kDot, "7D CD CC CC CC 4C"},
    {"real below 2^-128 is zero", kReal, "2.9e-39", kDot, "00 00 00 00 00 00"},
    {"real smallest", kReal, "3e-39", kDot, "01 FF 27 1E AB 02"},
    {"real near the top", kReal, "1.7e38", kDot, "FF 67 3C 9E C9 7F"},
    {"real overflow", kReal, "1.8e38", kDot, "Floating point overflow"},
    {"real negative zero is plain zero", kReal, "-0", kDot, "00 00 00 00 00 00"},
    {"floating 1e5000 stops at 500 and leaves a digit", kExtended, "1e5000", kDot,
     "'1e5000' is not a valid floating point value"},
    {"floating 1e4999 overflows extended", kExtended, "1e4999", kDot,
     "'1e4999' is not a valid floating point value"},
    {"floating 1e0500 is 1e500", kExtended, "1e0500", kDot, "D7 95 86 9B 64 FF B2 F9 7B 46"},
    {"floating bare e", kSingle, "1e", kDot, "00 00 80 3F"},
    {"floating bare e and sign", kSingle, "1e+", kDot, "00 00 80 3F"},
    {"floating lone comma separator", kSingle, ",", kComma, "00 00 00 00"},
    {"floating blanks around", kSingle, " 2.5 ", kDot, "00 00 20 40"},
    {"floating foreign separator", kSingle, "1,5", kDot, "'1,5' is not a valid floating point value"},
    {"floating comma separator", kSingle, "1,5", kComma, "00 00 C0 3F"},
    {"floating dot under a comma locale", kSingle, "1.5", kComma, "'1.5' is not a valid floating point value"},
    {"floating two-byte separator", kSingle, "1\xD9\xAB" "5", kArabic, "00 00 C0 3F"},
    {"floating fraction only", kSingle, ".5", kDot, "00 00 00 3F"},
    {"floating digits then separator", kSingle, "5.", kDot, "00 00 A0 40"},
    {"floating empty", kSingle, "", kDot, "'' is not a valid floating point value"},
    {"floating sign only", kSingle, "-", kDot, "'-' is not a valid floating point value"},
    {"floating exponent only", kSingle, "e5", kDot, "'e5' is not a valid floating point value"},
    {"floating two signs", kSingle, "+-1", kDot, "'+-1' is not a valid floating point value"},
    {"floating tab is not a blank", kSingle, "\t1", kDot, "'\t1' is not a valid floating point value"},
    {"floating blank inside", kSingle, "1 5", kDot, "'1 5' is not a valid floating point value"},
    {"floating hex is not floating", kSingle, "$10", kDot, "'$10' is not a valid floating point value"},
    {"floating second separator", kSingle, "1.5.", kDot, "'1.5.' is not a valid floating point value"},
    {"floating negative exponent", kDouble, "25e-1", kDot, "00 00 00 00 00 00 04 40"},
    {"floating scale cut makes zero", kDouble, "1e-4999", kDot, "00 00 00 00 00 00 00 00"},
    {"integer leading blank", kByte, " 42", kDot, "2A"},
    {"integer trailing blank", kByte, "42 ", kDot, "'42 ' is not a valid integer value"},
    {"integer empty", kByte, "", kDot, "'' is not a valid integer value"},
    {"integer hex", kByte, "$ff", kDot, "FF"},
    {"integer signed hex", kByte, "-$1", kDot, "'-$1' is not a valid integer value"},
    {"integer lone dollar", kByte, "$", kDot, "'$' is not a valid integer value"},
    {"integer hex then sign", kByte, "$1-", kDot, "'$1-' is not a valid integer value"},
    {"integer 2^31", kLongInt, "2147483648", kDot, "'2147483648' is not a valid integer value"},
    {"integer -2^31 (accepted)", kLongInt, "-2147483648", kDot, "00 00 00 80"},
    {"integer -2^31-1", kLongInt, "-2147483649", kDot, "'-2147483649' is not a valid integer value"},
    {"integer -(2^31-1)", kLongInt, "-2147483647", kDot, "01 00 00 80"},
    {"integer 2^31-1", kLongInt, "+2147483647", kDot, "FF FF FF 7F"},
    {"integer long decimal", kLongInt, "99999999999", kDot, "'99999999999' is not a valid integer value"},
    {"integer leading zeros", kLongInt, "000000000000042", kDot, "2A 00 00 00"},
    {"integer $80000000", kLongInt, "$80000000", kDot, "00 00 00 80"},
    {"integer $FFFFFFFF is -1", kLongInt, "$FFFFFFFF", kDot, "FF FF FF FF"},
    {"integer nine hex digits", kLongInt, "$100000000", kDot, "'$100000000' is not a valid integer value"},
    {"integer hex leading zeros", kLongInt, "$0000000001", kDot, "01 00 00 00"},
    {"integer decimal point", kLongInt, "1.0", kDot, "'1.0' is not a valid integer value"},
    {"shortint -128", kShortInt, "-128", kDot, "80"},
    {"word 2^16 wraps", kWord, "65536", kDot, "00 00"},
    {"word -1", kWord, "-1", kDot, "FF FF"},
    {"byte 300 has no range check", kByte, "300", kDot, "2C"},
    {"byte -1", kByte, "-1", kDot, "FF"},
    {"integer writes four bytes", kInteger, "-2", kDot, "FE FF FF FF"},
};

// Expected bytes are hex pairs; anything else is a message.
bool accepted(const Case& c) {
    const std::string& e = c.expected;
    // n bytes print as n pairs with n - 1 blanks between them, so the length is 3n - 1 and leaves
    // 2 when divided by 3.
    if (e.size() % 3 != 2) return false;
    // The length alone is not enough: "Floating point overflow" has 23 characters and passes that
    // check. Its F is even a hex digit, and only the l after it shows that the text is a message.
    for (size_t i = 0; i < e.size(); ++i)
        if (i % 3 == 2 ? e[i] != ' ' : !std::isxdigit(static_cast<unsigned char>(e[i]))) return false;
    return true;
}

TEST(Push, WorkedExamples) {
    // EXPECT and not ASSERT, so one wrong row does not hide those after it.
    for (const Case& c : kCases) EXPECT_EQ(run(c), c.expected) << c.what << ": text '" << c.text << "'";
}

TEST(Push, RejectedTextChangesNothing) {
    ProgramState state;
    // Starts from a value other than the zeros of a fresh state. A failed push that cleared the
    // bytes would otherwise go unnoticed.
    push(state, {kExtended, "-1.5", kDot});
    const auto before = state.ValueBytes.bytes();
    for (const Case& c : kCases) {
        // A valid text would replace the bytes and make the comparison with `before` meaningless
        // for the rows after it.
        if (accepted(c)) continue;
        // Only the type of the exception matters here, as the exact messages are compared in
        // WorkedExamples. One state serves the whole loop, so damage done by one rejected text
        // would show in the later rows too.
        EXPECT_THROW(push(state, {c.type, c.text, c.separator}), Error) << c.what;
        EXPECT_EQ(state.ValueBytes.bytes(), before) << c.what;
    }
}

TEST(Push, NoTypeDoesNothing) {
    // Valid indices run from 0 to 8, so -1 and 9 lie just outside at either end, and the other two
    // lie far away.
    for (int index : {-1, 9, -100, 1000}) {
        ProgramState state;
        // "abc" is no number in any syntax, so a push that looked at the text would throw. That
        // nothing is thrown shows the index is checked first.
        push(state, {index, "abc", kDot});
        EXPECT_EQ(hex(state.ValueBytes.bytes()), "00 00 00 00 00 00 00 00 00 00");
    }
}

TEST(Push, OverwritesOnlyTheBytesItWrites) {
    ProgramState state;
    push(state, {kDouble, "1", kDot});
    // A ShortInt writes a single byte, so the F0 3F of the Double's 1.0 must survive in bytes 6
    // and 7.
    push(state, {kShortInt, "-1", kDot});
    EXPECT_EQ(hex(state.ValueBytes.bytes()), "FF 00 00 00 00 00 F0 3F 00 00");
    // Four bytes are replaced this time, again without reaching the Double's upper half.
    push(state, {kInteger, "-2", kDot});
    EXPECT_EQ(hex(state.ValueBytes.bytes()), "FE FF FF FF 00 00 F0 3F 00 00");

    // Every written size (1, 2, 4, 6, 8) over an Extended whose ten bytes are
    // all non-zero ("-0.1" stores CD CC .. CC FB BF): the bytes above stay.
    const struct {
        // The rows rely on a background with no zero byte. A zero written one place too far, such
        // as the upper part of a small integer, then stands out against CC.
        TypeIndex type;
        const char* text;
        const char* bytes;
    } kOverExtended[] = {
        {kByte, "1", "01 CC CC CC CC CC CC CC FB BF"},
        {kWord, "1", "01 00 CC CC CC CC CC CC FB BF"},
        {kLongInt, "1", "01 00 00 00 CC CC CC CC FB BF"},
        {kSingle, "1", "00 00 80 3F CC CC CC CC FB BF"},
        {kReal, "1", "81 00 00 00 00 00 CC CC FB BF"},
        {kDouble, "1", "00 00 00 00 00 00 F0 3F FB BF"},
        {kExtended, "1", "00 00 00 00 00 00 00 80 FF 3F"},
    };
    for (const auto& c : kOverExtended) {
        // A new state for each row, filled with the ten-byte value first, so that no bytes from
        // the previous row can pass for the background.
        ProgramState over;
        push(over, {kExtended, "-0.1", kDot});
        push(over, {c.type, c.text, kDot});
        EXPECT_EQ(hex(over.ValueBytes.bytes()), c.bytes) << typeName(c.type);
    }
}

TEST(Catalogue, SizesAndNames) {
    // An index outside the catalogue has size 0 and is not an error. Both neighbours of the valid
    // range are tried, and one index further below it.
    EXPECT_EQ(typeSize(-1), 0);
    EXPECT_EQ(typeSize(9), 0);
    EXPECT_EQ(typeSize(-7), 0);
    // Names and sizes stand in index order, because the loop uses the position in these arrays as
    // the type index. A type added or moved in the catalogue needs the same change in both.
    const char* names[] = {"Single", "Real", "Double", "Extended", "Byte", "ShortInt", "Word", "Integer", "LongInt"};
    // Integer counts as 2 bytes here, its width as a type, although push() writes 4 for it.
    const int sizes[] = {4, 6, 8, 10, 1, 1, 2, 2, 4};
    for (int i = 0; i < kTypeCount; ++i) {
        EXPECT_EQ(typeName(i), names[i]);
        EXPECT_EQ(typeSize(i), sizes[i]);
        // Looking up the name must lead back to the index it came from.
        EXPECT_EQ(findType(names[i]), i);
    }
    // The lookup ignores case but wants the whole name: "Long" is not accepted as a short form of
    // LongInt, and an empty name finds nothing.
    EXPECT_EQ(findType("longint"), toInt(kLongInt));
    EXPECT_EQ(findType("EXTENDED"), toInt(kExtended));
    EXPECT_EQ(findType("Long"), std::nullopt);
    EXPECT_EQ(findType(""), std::nullopt);
}

// Texts far beyond any sensible number still get an answer.
TEST(Push, MillionCharacterTexts) {
    // Long enough that a parser recursing once per character, or doing quadratic work, would be
    // likely to crash or stall.
    const std::string zeros(1'000'000, '0');
    struct Long {
        const char* what;
        TypeIndex type;
        std::string text;
        // An empty string stands for a rejected text. It cannot be confused with a value, since
        // every type writes at least one byte.
        std::string expected;
    };
    const std::vector<Long> cases = {
        {"leading zeros before a one", kSingle, zeros + "1", "00 00 80 3F"},
        {"a million-digit integer overflows", kExtended, "1" + zeros, ""},
        {"a tiny fraction underflows to zero", kDouble, "0." + zeros + "1", "00 00 00 00 00 00 00 00"},
        {"trailing fraction zeros still accumulate and overflow", kSingle, "2." + zeros, ""},
        {"an integer with a million leading zeros", kLongInt, zeros + "7", "07 00 00 00"},
        {"separators only", kSingle, std::string(1'000'000, '.'), ""},
        {"blanks only", kSingle, std::string(1'000'000, ' '), ""},
    };
    for (const Long& c : cases) {
        ProgramState state;
        // Stays empty if push() throws, which is what the rows with an empty expectation compare
        // against.
        std::string got;
        try {
            push(state, {c.type, c.text, kDot});
            got = hex(std::span(state.ValueBytes.bytes()).first(static_cast<size_t>(writtenSize(c.type))));
        } catch (const Error& e) {
            const std::string message = e.message();
            // Checks the length and so avoids printing a million characters on failure. The
            // message is the text in two quotes followed by " is not a valid floating point
            // value", 36 characters, or the integer wording, 29. For "1" and a million zeros that
            // makes 1,000,001 + 2 + 36 = 1,000,039. It also shows that such a text is refused as
            // invalid and does not get the shorter overflow message.
            EXPECT_EQ(message.size(), c.text.size() + 2 + (typeKind(c.type) == TypeKind::Floating ? 36u : 29u)) << c.what;
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(DecimalSeparator, LocaleRule) {
    EXPECT_EQ(DecimalSeparator::fromLocaleSymbol(",").text(), ",");
    EXPECT_EQ(DecimalSeparator::fromLocaleSymbol("\xD9\xAB").text(), "\xD9\xAB");
    // Anything other than exactly one well-formed character falls back to the dot: here an empty
    // symbol, next two characters, then a lead byte without its continuation.
    EXPECT_EQ(DecimalSeparator::fromLocaleSymbol("").text(), ".");
    EXPECT_EQ(DecimalSeparator::fromLocaleSymbol(",,").text(), ".");
    EXPECT_EQ(DecimalSeparator::fromLocaleSymbol("\xD9").text(), ".");      // cut UTF-8
    EXPECT_EQ(DecimalSeparator::fromLocaleSymbol("\xC0\xAE").text(), ".");  // overlong "."
}

TEST(Messages, FullStopRule) {
    // The first plain case: the message ends in a letter, which sorts after the full stop, so one
    // is added.
    EXPECT_EQ(withFullStop("Floating point overflow"), "Floating point overflow.");
    // The last letter ends in a UTF-8 byte above 7Fh. It must count as greater than the full stop,
    // so comparing it as a signed char, where it would be negative, would lose the stop.
    EXPECT_EQ(withFullStop("Тип данных не выбран"), "Тип данных не выбран.");
    EXPECT_EQ(withFullStop("done."), "done.");
    EXPECT_EQ(withFullStop("(1)"), "(1)");  // ")" sorts before "."
    // There is no last character to look at, so an empty message has to be handled before one is
    // read.
    EXPECT_EQ(withFullStop(""), "");
}

}  // namespace
}  // namespace bitlayout
