// How the explanation layer's lines and the bits' fields cross to the page's
// JavaScript (core.js reads them back).
//
// Lines cross one to a row: the kind's name, a tab, the text, and where the
// text cuts a long number short a tab and the whole; a backslash, a tab or a
// line break inside a text is written \\, \t or \n.
#pragma once

#include <string>
#include <string_view>

#include "core/formats/bit_role.h"
#include "explain/line.h"

namespace bitlayout::web {

// The lines as rows (see above).
std::string rows(const explain::Lines& lines);

// Rows as rows() writes them, back into lines: what the page shows, handed
// back for the voice to pick from. A row of a kind no line has is left out.
explain::Lines parsedRows(std::string_view text);

// One letter per field, for the page's colours: 's' sign, 'e' exponent,
// 'i' the explicit integer bit, 'f' fraction, 'v' an integer's value bits.
char fieldLetter(FieldKind field);

}  // namespace bitlayout::web
