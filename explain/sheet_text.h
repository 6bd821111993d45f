// The words of a sheet of questions and of its answer key.
#pragma once

#include <string>
#include <string_view>

#include "core/meaning/sheet.h"
#include "core/text/separator.h"
#include "explain/line.h"

namespace bitlayout::explain {

std::string_view sheetTitle();          // "Как хранятся числа в памяти"
std::string_view answerKeyTitle();      // "Ключ ответов"
std::string variantCaption(uint32_t seed);       // "Вариант 1234567"
std::string questionCaption(int number);         // "Вопрос 3"
std::string_view studentCaption();      // "Ученик"
std::string_view answerBoxCaption();    // "Ответ"
std::string_view byteCaptionShort();    // "байт"
// "Какое число хранят эти биты типа Single? Старший байт слева." /
// "Запишите биты числа 0.1 в типе Single, старший байт слева."
std::string questionText(const Question& q);
// The right answer: the text, or "—" and why none; for a bits question the bits.
std::string rightAnswer(const Question& q);
// The key's column headings.
std::string_view keyHeading(int column);  // 0 "№", 1 "Тип", 2 "Дано", 3 "Ответ", 4 "Принимаются"
// The feedback a course site shows after the question: the right answer,
// the numbers that store the bits, the fields.
Lines questionFeedback(const Question& q, DecimalSeparator separator);
// Said in the feedback of a number question the site compares as text.
std::string comparedAsText(int type);
// Said in the feedback of a bits question.
std::string_view bitsWithOrWithoutBlanks();

// The window's "Лист заданий" dialog: its captions and what it says.
struct SheetDialogLabels {
    std::string_view title;         // "Лист заданий"
    std::string_view menuItem;      // "&Лист заданий…"
    std::string_view seed;          // "&Вариант:"
    std::string_view count;         // "&Число вопросов:"
    std::string_view kind;          // "&Задания:"
    std::string_view kindNumber;    // the kinds as SheetKinds orders them
    std::string_view kindBits;
    std::string_view kindBoth;
    std::string_view types;         // "Типы"
    std::string_view roster;        // "&Список учеников:"
    std::string_view rosterName;    // the roster field's accessible name
    std::string_view rosterHint;    // its placeholder: none is one sheet of the variant
    std::string_view browse;        // "&Обзор…"
    std::string_view chooseRoster;  // the file dialog's title
    std::string_view saveHtml;      // "Сохранить &HTML…"
    std::string_view saveMoodle;    // "Сохранить &Moodle XML…"
    std::string_view print;         // "&Печать…"
    std::string_view close;         // "Закрыть"
    std::string_view htmlFiles;     // the save dialogs' filters
    std::string_view moodleFiles;
    std::string_view textFiles;
};
const SheetDialogLabels& sheetDialogLabels();

std::string rosterUnreadable(std::string_view path, std::string_view reason);
std::string rosterEmpty(std::string_view path);
// The page's roster field, typed, names no student.
std::string_view typedRosterEmpty();
// The page's count field holds no count the sheet takes.
std::string questionCountRefusal();  // "Число вопросов — целое число от 1 до 1000."
std::string_view noTypeChosen();
std::string sheetSaved(std::string_view path);
std::string sheetNotSaved(std::string_view path, std::string_view reason);
std::string_view sheetPrinted();
std::string_view sheetNotPrinted();

}  // namespace bitlayout::explain
