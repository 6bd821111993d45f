// The words of a graded sheet: the verdicts, a student's score, the
// misreadings' short names and the group's summary.
#pragma once

#include <string>
#include <string_view>

#include "core/meaning/grade.h"
#include "core/text/separator.h"

namespace bitlayout::explain {

std::string_view verdictWord(AnswerVerdict v);  // "верно", "неверно", "нет ответа"
// A verdict with the short name of its misreading: "неверно: забыли вычесть смещение".
std::string verdictCell(const GradedAnswer& a);
// A misreading named as a group's count names it: "забыли вычесть смещение".
std::string_view misreadingName(Misreading kind);
std::string_view rightCountHeading();  // "Верно" (the CSV's column)
std::string ofCount(int part, int whole);  // "11 из 30"
// "Анна Смирнова (вариант 1234567): верно 7 из 10"
std::string scoreLine(const StudentGrade& g, int questions);
// "  Вопрос 3: неверно, ответ «0.2». Похоже, вы не вычли смещение порядка 127."
std::string answerLine(int question, std::string_view answer, const GradedAnswer& a, int type,
                       DecimalSeparator separator);
std::string groupHeading(int students);  // "Группа: 30 учеников"
std::string_view mostMissedHeading();    // "Чаще всего ошибались:"
std::string questionMissesLine(const QuestionMisses& m, int students);  // "  Вопрос 3: 12 из 30"
std::string_view misreadingsHeading();   // "Ошибки чтения:"
std::string misreadingLine(const MisreadingCount& m, int students);  // "  забыли вычесть смещение: 11 из 30"
std::string_view nothingMissed();        // "Все ответы верны."
// Why a row of the answers file was not graded: "строка 7: ..."
std::string badRow(int line, std::string_view why);
std::string rowColumnsWrong(int columns, int questions);  // "столбцов: 5, нужно: 11 (имя и по столбцу на каждый вопрос)"
std::string unknownStudent(std::string_view name);
std::string_view rowUnreadable();

}  // namespace bitlayout::explain
