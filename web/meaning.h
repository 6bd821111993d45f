// What the page says beside the bits: the stored value, the fields, the
// conversion error of a typed text, and which field each bit belongs to.
// Texts in Russian, numbers with the active decimal separator; the core's
// exact values keep their "-" so that a student can type them back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/program/catalogue.h"
#include "core/text/separator.h"

namespace bitlayout::web {

// A line and, where the line cuts a long number short, the whole text.
struct Line {
    std::string text;
    std::string whole;
};

// The value the shown bytes hold (or what the pattern is, where it holds no
// number), then the fields: sign, exponent with its bias, significand with
// its integer bit; for integer types the unsigned and the signed reading.
std::vector<Line> meaningLines(TypeIndex type, std::span<const uint8_t> shown, DecimalSeparator separator);

// After "Перевод": how far the stored value lies from the typed text
// (floating types), or what was stored in place of an integer the type
// cannot hold. Empty where there is nothing to say.
Line conversionLine(TypeIndex type, std::span<const uint8_t> shown, std::string_view text, DecimalSeparator separator);

// One letter per shown bit, bit 0 of byte 0 first: 's' sign, 'e' exponent,
// 'i' the explicit integer bit, 'f' fraction, 'v' an integer's value bits.
std::string fieldMap(TypeIndex type);

}  // namespace bitlayout::web
