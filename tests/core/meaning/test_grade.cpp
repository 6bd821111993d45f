// Grading one answer: what the conversion takes as right in forms the
// group-level test does not reach (Extended, Real, the dash for bits no text
// gives, blanks in bits), and that a wrong answer is never called right.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/meaning/grade.h"

#include "tests/core/hex.h"
#include "tests/core/type_indices.h"

namespace bitlayout {
namespace {

using namespace test;

// Builds a question whose key is `answer`. The hex bytes go to the front of `q.bytes` in memory
// order and the rest keep their initial value, so `memoryHex` must not hold more bytes than the
// array has room for. Pass `found` as false for a pattern that no text gives; `answer` then holds
// the dash and the reason.
Question question(QuestionKind kind, int type, const std::string& memoryHex, std::string answer, bool found = true) {
    Question q;
    q.kind = kind;
    q.type = type;
    const std::vector<uint8_t> b = bytesFromHex(memoryHex);
    std::copy(b.begin(), b.end(), q.bytes.begin());
    q.answer.text = std::move(answer);
    q.answer.found = found;
    return q;
}

// `answer` is what the student typed, while the key's text sits in `q.answer`.
struct Case {
    const char* what;
    Question q;
    std::string answer;
    AnswerVerdict verdict;
};

TEST(Grade, VerdictsByTheConversion) {
    const DecimalSeparator point;
    // 0.1 in Single: CD CC CC 3D; in Extended: CD CC CC CC CC CC CC CC FB 3F; Real 0.5: 80 00 00 00 00 00.
    const Question single = question(QuestionKind::Number, kSingle, "CD CC CC 3D", "0.1");
    const Question extended = question(QuestionKind::Number, kExtended, "CD CC CC CC CC CC CC CC FB 3F", "0.1");
    const Question real = question(QuestionKind::Number, kReal, "80 00 00 00 00 00", "0.5");
    // Real's exponent byte, the first one, is 0 here, which makes the value zero, yet later bytes
    // are not 0. Typing 0 stores other bits, so only a dash is right.
    const Question none = question(QuestionKind::Number, kReal, "00 90 9A 3A 32 77", "— ...", false);
    // The low byte comes first in memory: 5B 01 is $015B, 347. The bits are answered from the high
    // byte down, 00000001 01011011.
    const Question bits = question(QuestionKind::Bits, kWord, "5B 01", "347");
    const Case cases[] = {
        {"the key's text", single, "0.1", AnswerVerdict::Right},
        {"other digits, same bits", single, "0.10000000149", AnswerVerdict::Right},
        {"an exponent", single, "1e-1", AnswerVerdict::Right},
        {"digits of the next value", single, "0.1000001", AnswerVerdict::Wrong},
        {"the decimal comma where the group types a point", single, "0,1", AnswerVerdict::Wrong},
        {"Extended holds digits Single drops", extended, "0.10000000149", AnswerVerdict::Wrong},
        {"Extended's exponent form", extended, "1E-1", AnswerVerdict::Right},
        {"Real", real, "5e-1", AnswerVerdict::Right},
        {"Real, a text no conversion takes", real, "half", AnswerVerdict::Wrong},
        {"bits no text gives: a dash", none, "—", AnswerVerdict::Right},
        {"bits no text gives: the key's dash and reason", none, "— ...", AnswerVerdict::Right},
        {"bits no text gives: zero stores other bits", none, "0", AnswerVerdict::Wrong},
        {"a dash where a text gives the bits", single, "—", AnswerVerdict::Wrong},
        {"blank", single, "", AnswerVerdict::Blank},
        {"blanks only", single, " \t ", AnswerVerdict::Blank},
        {"bits with a blank between bytes", bits, "00000001 01011011", AnswerVerdict::Right},
        {"bits without blanks", bits, "0000000101011011", AnswerVerdict::Right},
        {"bits one short", bits, "000000010101101", AnswerVerdict::Wrong},
        {"bits one too many", bits, "00000001010110110", AnswerVerdict::Wrong},
        {"bits not 0 or 1", bits, "00000001 0101101x", AnswerVerdict::Wrong},
        {"the number where bits are asked", bits, "347", AnswerVerdict::Wrong},
    };
    for (const Case& c : cases) EXPECT_EQ(gradeAnswer(c.q, c.answer, point).verdict, c.verdict) << c.what;
}

// With a comma as separator, 0.1 is wrong although it equals the key's text character for
// character.
TEST(Grade, TheGroupsSeparator) {
    const Question single = question(QuestionKind::Number, kSingle, "CD CC CC 3D", "0.1");
    const DecimalSeparator comma = *DecimalSeparator::fromChoice(",");
    EXPECT_EQ(gradeAnswer(single, "0,1", comma).verdict, AnswerVerdict::Right);
    EXPECT_EQ(gradeAnswer(single, "0.1", comma).verdict, AnswerVerdict::Wrong);
    // A bits question's given number is the key's, read with the key's point.
    const Question bits = question(QuestionKind::Bits, kSingle, "CD CC CC 3D", "0.1");
    // These are the bytes in memory order, CD CC CC 3D; the right answer starts with 3D, 00111101.
    const GradedAnswer reversed = gradeAnswer(bits, "11001101 11001100 11001100 00111101", comma);
    // Must stop the test on failure, as the next line dereferences the optional.
    ASSERT_TRUE(reversed.mistake);
    EXPECT_EQ(reversed.mistake->kind, Misreading::BytesReversed);
}

TEST(Grade, GroupSummary) {
    const auto wrong = [](Misreading k) { return GradedAnswer{AnswerVerdict::Wrong, Mistake{k}}; };
    const GradedAnswer right{AnswerVerdict::Right, {}}, blank{AnswerVerdict::Blank, {}};
    // The second student forgets the bias twice: one student, counted once.
    const std::vector<StudentGrade> group = {
        {"a", 1, 2, {right, wrong(Misreading::NoBias), blank}},
        {"b", 2, 3, {wrong(Misreading::NoBias), wrong(Misreading::NoBias), wrong(Misreading::BytesReversed)}},
        {"c", 3, 4, {right, right, blank}},
    };
    // The blank does not count as right.
    EXPECT_EQ(group[2].right(), 2);
    const GroupSummary s = summarize(group);
    EXPECT_EQ(s.students, 3);
    ASSERT_EQ(s.mostMissed.size(), 3u);
    EXPECT_EQ(s.mostMissed[0].question, 2);  // missed by all three: two blanks and a wrong
    EXPECT_EQ(s.mostMissed[0].students, 3);
    // Question 1 is missed by a and b, question 0 by b alone, so the order is by falling number of
    // students: 3, 2, 1.
    EXPECT_EQ(s.mostMissed[1].question, 1);
    EXPECT_EQ(s.mostMissed[2].question, 0);
    // Right and blank answers carry no mistake and add no entry.
    ASSERT_EQ(s.misreadings.size(), 2u);
    EXPECT_EQ(s.misreadings[0].kind, Misreading::NoBias);
    // Three answers show this misreading, but they come from two students, a and b.
    EXPECT_EQ(s.misreadings[0].students, 2);
    EXPECT_EQ(s.misreadings[1].kind, Misreading::BytesReversed);
    EXPECT_EQ(s.misreadings[1].students, 1);
}

}  // namespace
}  // namespace bitlayout
