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

}  // namespace bitlayout::explain
