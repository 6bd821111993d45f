/*
 * Checks one written answer against a question's bytes, then totals the verdicts over a group. A
 * bits answer is parsed into bytes in memory order and compared directly, while a number goes
 * through convert and its resulting bytes are compared over the type's size. When a comparison
 * fails, findMistake looks for a misreading, so a Wrong verdict may still carry none. The totals
 * use just the finished verdicts and match answers across students by their index.
 */
#include "core/meaning/grade.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "core/program/catalogue.h"
#include "core/program/convert.h"

namespace bitlayout {

namespace {

bool isBlank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The bits of `text`, most significant byte first, into memory-order bytes;
// nothing unless it is exactly 8 * n digits 0 or 1 once blanks are dropped.
std::optional<std::array<uint8_t, 10>> readBits(std::string_view text, int n) {
    std::array<uint8_t, 10> bytes{};
    int k = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t') continue;
        if (c != '0' && c != '1') return std::nullopt;
        // Tested before the write below: one digit more than 8 * n would make the byte index -1.
        if (k == 8 * n) return std::nullopt;
        // With n = 2, digit 0 is the top bit of byte 1, the last in memory, and digit 8 the top
        // bit of byte 0.
        const int byte = n - 1 - k / 8;
        if (c == '1') bytes[static_cast<size_t>(byte)] = static_cast<uint8_t>(bytes[static_cast<size_t>(byte)] | 1u << (7 - k % 8));
        ++k;
    }
    if (k != 8 * n) return std::nullopt;
    return bytes;
}

// The answer to bits no text gives: a dash, alone or before the reason as
// the key writes it.
bool isDash(std::string_view s) { return s == "—" || s == "–" || s == "-" || s.starts_with("— "); }

}  // namespace

GradedAnswer gradeAnswer(const Question& q, std::string_view answer, DecimalSeparator separator, DecimalSeparator given) {
    if (isBlank(answer)) return {AnswerVerdict::Blank, {}};
    const int n = typeSize(q.type);
    const std::span<const uint8_t> shown(q.bytes.data(), static_cast<size_t>(n));
    if (q.kind == QuestionKind::Bits) {
        const std::optional<std::array<uint8_t, 10>> bits = readBits(answer, n);
        if (!bits) return {AnswerVerdict::Wrong, {}};
        if (std::equal(shown.begin(), shown.end(), bits->begin())) return {AnswerVerdict::Right, {}};
        return {AnswerVerdict::Wrong,
                findMistake({q.type, q.answer.text, given}, std::span<const uint8_t>(bits->data(), shown.size()))};
    }
    // Where some text does give the bits, a dash falls through to convert like any other answer.
    if (!q.answer.found && isDash(trimmed(answer))) return {AnswerVerdict::Right, {}};
    const NumberInput typed{q.type, answer, separator};
    const Conversion c = convert(typed);
    if (c.status == ConversionStatus::Ok && std::equal(shown.begin(), shown.end(), c.bytes.begin()))
        return {AnswerVerdict::Right, {}};
    // A text that convert does not accept also ends here; findMistake returns nothing for it.
    return {AnswerVerdict::Wrong, findMistake(typed, shown)};
}

int StudentGrade::right() const {
    return static_cast<int>(std::count_if(answers.begin(), answers.end(),
                                          [](const GradedAnswer& a) { return a.verdict == AnswerVerdict::Right; }));
}

GroupSummary summarize(const std::vector<StudentGrade>& grades) {
    GroupSummary s;
    s.students = static_cast<int>(grades.size());
    std::map<int, int> missed;
    std::map<Misreading, int> made;
    for (const StudentGrade& g : grades) {
        // A set, so a student who makes the same misreading in three answers adds one to its
        // count, not three.
        std::set<Misreading> kinds;
        for (size_t i = 0; i < g.answers.size(); ++i) {
            if (g.answers[i].verdict != AnswerVerdict::Right) ++missed[static_cast<int>(i)];
            if (g.answers[i].mistake) kinds.insert(g.answers[i].mistake->kind);
        }
        for (const Misreading k : kinds) ++made[k];
    }
    for (const auto& [question, students] : missed) s.mostMissed.push_back({question, students});
    // The map yields questions in ascending position and the stable sort keeps that order among
    // ties: questions 2 and 5, each missed by four students, stay 2 then 5.
    std::stable_sort(s.mostMissed.begin(), s.mostMissed.end(),
                     [](const QuestionMisses& a, const QuestionMisses& b) { return a.students > b.students; });
    for (const auto& [kind, students] : made) s.misreadings.push_back({kind, students});
    std::stable_sort(s.misreadings.begin(), s.misreadings.end(),
                     [](const MisreadingCount& a, const MisreadingCount& b) { return a.students > b.students; });
    return s;
}

}  // namespace bitlayout
