// How far the stored value lies from what was typed.
//
// Floating types: error = stored value - typed value, exactly, where the
// typed value is the text as written (every digit) and the stored value is
// what the shown bytes hold. The relative error is error / |typed value| and
// the error in ulps is error / 2^ulpExp2, both rounded to kRatioDigits
// significant digits (see exact_decimal.h for the shapes of the texts).
//
// Integer types: the typed integer, what the shown bytes read back as in
// the type (unsigned or two's complement), and their difference, which is a
// multiple of 2^bits: 300 as Byte is stored as 44, error -256.
//
// The error is what was stored minus what was typed, as numerical texts
// define it: positive when the stored value is the larger.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program/catalogue.h"
#include "core/arith/dyadic.h"
#include "core/text/exact_decimal.h"
#include "core/text/separator.h"

namespace bitlayout {

inline constexpr int kRatioDigits = 4;

struct ConversionError {
    BigDecimal typed;       // the typed value as written (its plainText has every digit)
    std::string exact;      // stored - typed, every digit
    std::string shortForm;  // of `exact`
    std::optional<std::string> relative;  // error / |typed|; nothing when the typed value is 0
    std::string ulps;       // error / 2^ulpExp2
};

// `stored` is the value the shown bytes hold and `ulpExp2` the exponent of
// its last significand bit (for a subnormal or zero, that of the smallest
// subnormal): a decoding's `value` and `ulpExp2` (core/decoded.h). Nothing
// for a text the floating syntax rejects.
std::optional<ConversionError> conversionError(std::string_view text, DecimalSeparator separator,
                                               const Dyadic& stored, int32_t ulpExp2);

struct IntegerWrap {
    int64_t typed = 0;   // the value of the text in the integer syntax
    int64_t stored = 0;  // the shown bytes read in the type
    int64_t error = 0;   // stored - typed

    friend bool operator==(const IntegerWrap&, const IntegerWrap&) = default;
};

// For an integer type, over its shown bytes ("Integer" shows 2 of the 4 it
// writes). Nothing for a text the integer syntax rejects or a floating type.
std::optional<IntegerWrap> integerWrap(std::string_view text, TypeIndex type);

}  // namespace bitlayout
