// What the shown bits mean, as the companion prints it under the picture
// and in JSON: the exact value, the class, the fields and, for a typed
// number, the conversion error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/meaning/answer.h"
#include "core/formats/decoded.h"
#include "core/text/separator.h"

namespace bitlayout::cli {

// Lines under the picture: the value's short form, the class, one line per
// field (most significant first).
std::string meaningLines(const Decoded& d, DecimalSeparator sep);

// The line of the error between a typed number and what its bytes hold;
// empty when there is none to give.
std::string errorLine(const Decoded& d, std::string_view text, DecimalSeparator sep);

// JSON members, each preceded by ", ": "value", "short", "class", "fields".
std::string meaningJson(const Decoded& d, DecimalSeparator sep);

// The JSON member ", \"error\": {...}" (null when there is none to give).
std::string errorJson(const Decoded& d, std::string_view text, DecimalSeparator sep);

// Why no text gives the bytes: the reason's sentence, and for a value the
// conversion steps over, the texts of its reached neighbours.
std::string noAnswerText(const Answer& a);

// The answer, or "—" and the reason: exercise's third column.
std::string answerCell(const Answer& a);

// The line "ответ: ..." under the picture.
std::string answerLine(const Answer& a);

// ", \"answer\": text" or ", \"answer\": null, \"no_answer\": reason".
std::string answerJson(const Answer& a);

}  // namespace bitlayout::cli
