// Grading a sheet's answers: each answer checked by the conversion itself,
// a wrong one with the misreading that explains it, and what the whole
// group got wrong.
//
//   number question  right when the text converts to the question's bits,
//                    whatever its form (digits that round to the same bits,
//                    an exponent, the group's decimal separator); for bits
//                    no text gives, a dash (alone or before a reason)
//   bits question    right when the written bits equal the question's,
//                    with or without blanks between bytes
//
// A wrong number is explained by the misreading of the shown bits that gives
// it; wrong bits, by the misreading of those bits that gives the number asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/meaning/mistake.h"
#include "core/meaning/sheet.h"
#include "core/text/separator.h"

namespace bitlayout {

enum class AnswerVerdict : uint8_t { Right, Wrong, Blank };

struct GradedAnswer {
    AnswerVerdict verdict = AnswerVerdict::Blank;
    std::optional<Mistake> mistake;  // only for Wrong, when one explains it
};

// `answer` as the student wrote it; `separator` the one the group types with.
// A bits question's given number is read with `given`, the sheet's separator.
GradedAnswer gradeAnswer(const Question& q, std::string_view answer, DecimalSeparator separator,
                         DecimalSeparator given = {});

struct StudentGrade {
    std::string student;
    uint32_t seed = 0;
    int line = 0;  // the answers file's line the row starts on
    std::vector<GradedAnswer> answers;
    int right() const;
};

struct QuestionMisses {
    int question = 0;  // 0-based position on the sheet
    int students = 0;  // who did not answer it right (wrong or blank)
};

struct MisreadingCount {
    Misreading kind;
    int students = 0;  // who made it at least once
};

struct GroupSummary {
    int students = 0;
    std::vector<QuestionMisses> mostMissed;   // missed at least once; most missed first, then by position
    std::vector<MisreadingCount> misreadings;  // made at least once; most made first, then in the enumeration's order
};

GroupSummary summarize(const std::vector<StudentGrade>& grades);

}  // namespace bitlayout
