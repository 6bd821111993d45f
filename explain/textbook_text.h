// The textbook steps from a typed number to its bits, and where this
// program's conversion stores other bits, why.
#pragma once

#include <string_view>

#include "core/meaning/textbook.h"
#include "explain/line.h"

namespace bitlayout::explain {

// A heading, the steps, and for a floating type the line on this program's
// conversion (same bits, or which other bits and why).
Lines floatTextbookLines(TypeIndex type, const FloatTextbook& t, DecimalSeparator separator);
Lines integerTextbookLines(TypeIndex type, const IntegerTextbook& t);

// The steps for the text the bits hold; empty for a text the type's syntax
// rejects.
Lines textbookLines(TypeIndex type, std::string_view typed, DecimalSeparator separator);

}  // namespace bitlayout::explain
