// The words of the meaning lines, made from the core's readings of the
// shown bytes: the stored value, the conversion error or the integer wrap,
// the fields and the class. Each line comes whole and, where the whole may
// be too wide, in a brief form.
#pragma once

#include <QString>
#include <optional>
#include <span>
#include <string_view>

#include "core/program/catalogue.h"
#include "core/formats/decoded.h"
#include "core/text/separator.h"

namespace bitlayout::ui {

struct LineText {
    QString whole;
    QString brief;
};

// "Хранится: 0.1000000000000000055511151231257827021181583404541015625";
// with `typed`, the text whose conversion gave these bytes, also the
// conversion error (floating) or what did not fit (integers).
LineText valueText(const Decoded& d, DecimalSeparator separator, std::optional<std::string_view> typed);

// What one field's bits say, for the fields line and the table of
// "Разбор": "минус", "0, считается как 1 − 127 = -126", "мантисса 1.1001₂";
// an exponent of all ones has no power of two and its fraction no hidden 1.
LineText fieldMeaning(const Decoded& d, const BitField& f, DecimalSeparator separator);

// The fields: sign, exponent (bits, biased, minus the bias, unbiased),
// significand with its integer bit, the class when not normal; integers:
// the unsigned and the signed reading.
LineText fieldsText(const Decoded& d, DecimalSeparator separator);

// The class in Russian: "нормализованное", "субнормальное", "бесконечность", ...
QString className(const Decoded& d);

// "300 не помещается в Byte (0…255): хранится 300 − 256 = 44"; empty when
// the typed integer fits.
QString wrapSentence(TypeIndex type, int64_t typed, int64_t stored);

// A field's bits, most significant first.
QString fieldBits(const BitField& f);

// The significand as written in binary with its integer bit: "1.1001…".
QString significandBits(const Decoded& d, DecimalSeparator separator);

}  // namespace bitlayout::ui
