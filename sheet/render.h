// A sheet's variants in the formats a teacher takes them in: a printable
// HTML page per student with the answer key, Moodle XML, GIFT, CSV and
// JSON. Toolkit-free and without I/O: each returns the whole text; the
// words come from explain/sheet_text.h.
#pragma once

#include <string>
#include <vector>

#include "core/meaning/sheet.h"
#include "core/text/separator.h"

namespace bitlayout::sheet {

std::string html(const std::vector<Variant>& variants, DecimalSeparator separator);
// The same sheet for a rich-text engine without CSS layout (Qt's, which
// prints it): tables in place of flex boxes and positioned captions, a page
// break before each student and before the key, at most kPrintBytesPerRow
// byte groups a row.
inline constexpr int kPrintBytesPerRow = 4;
std::string printHtml(const std::vector<Variant>& variants, DecimalSeparator separator);
std::string moodleXml(const std::vector<Variant>& variants, DecimalSeparator separator);
std::string gift(const std::vector<Variant>& variants, DecimalSeparator separator);
// One row a question: variant, student, question, kind, type, bytes, given, answer, accepted.
std::string csv(const std::vector<Variant>& variants, DecimalSeparator separator);
// The questions and the key; grade reads it back.
std::string json(const std::vector<Variant>& variants, DecimalSeparator separator);

// Whether the course site's double-precision comparison can hold a number
// question of this type: every value of the integer types, Single and Real
// is a double, and so are the ends' neighbourhoods the tolerance spans.
bool numericalFits(int type);

}  // namespace bitlayout::sheet
