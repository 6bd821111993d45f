// What the bits mean, laid out as the companion prints it: the explanation
// layer's lines one to a row, and the same facts as JSON members.
#pragma once

#include <string>
#include <string_view>

#include "core/formats/decoded.h"
#include "core/meaning/accepted.h"
#include "core/meaning/answer.h"
#include "core/text/separator.h"
#include "explain/line.h"

namespace bitlayout::cli {

// Each line's text on a row of its own.
std::string rows(const explain::Lines& lines);

// JSON members, each preceded by ", ": "value", "short", "class", "fields".
std::string meaningJson(const Decoded& d, DecimalSeparator sep);

// The JSON member ", \"error\": {...}" (null when there is none to give).
std::string errorJson(const Decoded& d, std::string_view text, DecimalSeparator sep);

// ", \"answer\": text" or ", \"answer\": null, \"no_answer\": reason".
std::string answerJson(const Answer& a);

// ", \"accepted\": {...}": the interval's ends with every digit, whether
// each belongs, and the digits up to which texts keep to it; an integer
// type's wrap; null when no number stores the bits.
std::string acceptedJson(const Accepted& a, DecimalSeparator sep);

}  // namespace bitlayout::cli
