// The answer to the shown bits in words: the text that gives them, or why
// no text does.
#pragma once

#include <string>

#include "core/formats/decoded.h"
#include "core/meaning/answer.h"
#include "explain/line.h"

namespace bitlayout::explain {

// Why no text gives the bytes: the reason's sentence, and for a value the
// conversion steps over, the texts of its reached neighbours.
std::string noAnswerText(const Answer& a);

// The answer, or "—" and the reason: exercise's third column.
std::string answerCell(const Answer& a);

// "ответ: 0.1", or "ответ: — " and the reason.
Line answerLine(const Answer& a);

}  // namespace bitlayout::explain
