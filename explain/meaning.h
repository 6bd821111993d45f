// What the shown bits mean, in the lines every face shows under them: the
// value, the class, one line per field, and for a typed number how far the
// stored value lies from it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/formats/decoded.h"
#include "core/text/separator.h"
#include "explain/line.h"

namespace bitlayout::explain {

// A value is written whole when "значение: " and it take at most this many
// characters; a longer one in its short form with its digit count, the
// whole behind it.
inline constexpr size_t kWholeLineLimit = 80;

// "head" and a number's every digit: whole where the line stays within
// kWholeLineLimit, else its short form and the count of its digits, the
// whole line behind it.
Line numberLine(LineKind kind, const std::string& head, const std::string& every, const std::string& shortText);

// "значение: 0.100000001490116119384765625"; "значение: +∞".
Line valueLine(const Decoded& d, DecimalSeparator separator);

// "класс: нормализованное число"; with a NaN's payload, and where the
// coprocessor refuses the pattern as an operand, that too.
Line classLine(const Decoded& d);

// One line per field, most significant first: "знак: 0 (плюс)",
// "порядок: 01111011 = 123, степень двойки 123 - 127 = -4",
// "мантисса: 1001…; вся мантисса со скрытой единицей: 1.6000000238418579102…",
// "биты: 00101100 = 44 без знака, 44 со знаком".
Lines fieldLines(const Decoded& d, DecimalSeparator separator);

// What one field's bits say, without the field's name and bits: "плюс",
// "123, степень двойки 123 - 127 = -4", "вся мантисса со скрытой
// единицей: 1.6000000238418579102…"; empty where the bits say nothing more
// (an integer bit, the fraction of an infinity or NaN).
std::string fieldMeaning(const Decoded& d, const BitField& f, DecimalSeparator separator);

// The headings of a table of the fields: "Поле", "Биты", "Номера битов", "Что значат".
std::array<std::string_view, 4> fieldTableHeadings();

// The value, the class and the fields.
Lines meaningLines(const Decoded& d, DecimalSeparator separator);

// For the text whose conversion the bits hold: the error, stored minus
// typed, and in words which is the larger; for an integer type that did
// not fit, the wrap. Empty for a text the type's syntax rejects, or a
// pattern without a value.
Lines errorLines(const Decoded& d, std::string_view typed, DecimalSeparator separator);

}  // namespace bitlayout::explain
