/*
 * Words the results of grading in Russian: a verdict, one student's score and answers, a group's
 * counts, and the reasons a row of answers was turned down. The figures arrive already computed,
 * and the functions only format them, with no state between calls. A table cell and the group's
 * count share the short names of misreadingName, while the line for one answer takes a full
 * sentence from mistakeSentence. Questions are counted from 0 in the data and from 1 in the text.
 */
#include "explain/grade_text.h"

#include "explain/mistake_text.h"
#include "explain/sheet_text.h"

namespace bitlayout::explain {

namespace {

// "ученик", "ученика", "учеников" after a count.
std::string_view students(int n) {
    // The last digit picks the form, except that 11 to 14 take the plural whatever that digit is,
    // so the last two digits are tested first: 21 gives "ученик" and 22 "ученика", but 12 and 112
    // give "учеников".
    const int lastTwo = n % 100, last = n % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return "учеников";
    if (last == 1) return "ученик";
    if (last >= 2 && last <= 4) return "ученика";
    return "учеников";
}

}  // namespace

std::string_view verdictWord(AnswerVerdict v) {
    switch (v) {
        case AnswerVerdict::Right: return "верно";
        case AnswerVerdict::Wrong: return "неверно";
        case AnswerVerdict::Blank: return "нет ответа";
    }
    // Reached only by a value outside the enumerators; the empty view then leaves a gap in the
    // text rather than a wrong verdict.
    return {};
}

std::string verdictCell(const GradedAnswer& a) {
    std::string cell(verdictWord(a.verdict));
    // A wrong answer that no misreading explains carries the bare verdict.
    if (a.mistake) cell += ": " + std::string(misreadingName(a.mistake->kind));
    return cell;
}

std::string_view misreadingName(Misreading kind) {
    switch (kind) {
        case Misreading::SignIgnored: return "не учли знаковый бит";
        case Misreading::SignInverted: return "прочитали знаковый бит наоборот";
        case Misreading::BytesReversed: return "прочитали байты в обратном порядке";
        case Misreading::NoBias: return "забыли вычесть смещение";
        case Misreading::WrongBias: return "вычли смещение другого типа";
        case Misreading::ExponentOffByOne: return "ошиблись в порядке на единицу";
        case Misreading::NoHiddenBit: return "забыли скрытую единицу";
        case Misreading::HiddenBitAdded: return "добавили скрытую единицу, которой нет";
        case Misreading::RealAsIeee: return "прочитали Real как число IEEE";
        case Misreading::RealZeroExponent: return "не учли, что нулевой порядок Real означает ноль";
        case Misreading::SignAndMagnitude: return "прочитали число в прямом коде";
        case Misreading::OnesComplement: return "прочитали число в обратном коде";
    }
    return {};
}

std::string_view rightCountHeading() { return "Верно"; }

std::string ofCount(int part, int whole) { return std::to_string(part) + " из " + std::to_string(whole); }

std::string scoreLine(const StudentGrade& g, int questions) {
    // The word before the count is the verdict's own, so a change to verdictWord changes the score
    // line too.
    return g.student + " (" + variantCaption(g.seed) + "): " + std::string(verdictWord(AnswerVerdict::Right)) + " " +
           ofCount(g.right(), questions);
}

std::string answerLine(int question, std::string_view answer, const GradedAnswer& a, int type,
                       DecimalSeparator separator) {
    // The index is zero-based: question 2 is shown as number 3.
    std::string line = "  " + questionCaption(question + 1) + ": " + std::string(verdictWord(a.verdict));
    // The typed text is quoted only for a wrong answer; a right or blank one shows its verdict
    // alone.
    if (a.verdict == AnswerVerdict::Wrong) line += ", ответ «" + std::string(answer) + "»";
    // The line so far has no full stop, so the separator supplies it before the sentence that
    // follows.
    if (a.mistake) line += ". " + mistakeSentence(type, *a.mistake, separator);
    return line;
}

std::string groupHeading(int n) { return "Группа: " + std::to_string(n) + " " + std::string(students(n)); }

std::string_view mostMissedHeading() { return "Чаще всего ошибались:"; }

std::string questionMissesLine(const QuestionMisses& m, int n) {
    // n is the size of the group, the whole that the count of students is set against, not the
    // number of questions.
    return "  " + questionCaption(m.question + 1) + ": " + ofCount(m.students, n);
}

std::string_view misreadingsHeading() { return "Ошибки чтения:"; }

std::string misreadingLine(const MisreadingCount& m, int n) {
    return "  " + std::string(misreadingName(m.kind)) + ": " + ofCount(m.students, n);
}

std::string_view nothingMissed() { return "Все ответы верны."; }

std::string badRow(int line, std::string_view why) { return "строка " + std::to_string(line) + ": " + std::string(why); }

std::string rowColumnsWrong(int columns, int questions) {
    // The extra column holds the student's name: 10 questions need 11 columns.
    return "столбцов: " + std::to_string(columns) + ", нужно: " + std::to_string(questions + 1) +
           " (имя и по столбцу на каждый вопрос)";
}

std::string unknownStudent(std::string_view name) {
    return "в ключе нет ученика или варианта «" + std::string(name) + "»";
}

std::string_view rowUnreadable() { return "строку не прочитать: это не текст UTF-8 или кавычка не закрыта"; }

}  // namespace bitlayout::explain
