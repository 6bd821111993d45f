// The textbook way from a typed number to its bits, for the explanation
// window: the value in binary, normalised to 1.f * 2^e, the exponent plus
// the bias, the significand bits kept and the first ones rounded away with
// the direction of one correct rounding (to nearest, ties to even), all
// computed from the exact value of the text.
//
// This program's conversion is not that one rounding: it accumulates the
// digits and scales by its power-of-ten tables in 80-bit arithmetic, each
// step rounded, and then rounds that extended value again into Single,
// Double or Real (Real rounding half up). So the textbook bits and the
// stored bits can differ; where they do, the cause is named: the extended
// value was already off (the accumulation and the tables), or it was right
// and the second rounding moved it (two roundings).
//
// For integer types: the binary of the typed value and, for a negative
// value, the two's complement steps, then the low bits the type keeps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program/catalogue.h"
#include "core/formats/conversion.h"
#include "core/text/separator.h"
#include "core/program/state.h"

namespace bitlayout {

enum class Rounding { Exact, Down, Up };

enum class RoundingCause {
    None,           // the stored bits are the textbook's
    Accumulation,   // the conversion's extended value is not the nearest one to the text
    TwoRoundings,   // it is, but rounding it again into the type gives other bits
};

// Below 10^-4951 lies below half the smallest value of every type.
inline constexpr int64_t kFarBelowDecimalExponent = -4951;

struct FloatTextbook {
    bool negative = false;
    bool zero = false;         // the text's value is 0: every exponent and significand bit is 0
    bool farBelow = false;     // below 10^kFarBelowDecimalExponent: one rounding gives zero, no bits are worked out
    int32_t exponent = 0;      // the value is 1.f * 2^exponent
    std::string bits;          // its binary digits from the leading 1 on (at most precision + 8)
    bool moreBits = false;     // non-zero digits follow those
    // The format.
    int precision = 0;         // significand bits with the integer bit
    int32_t bias = 0;
    int32_t minExponent = 0;   // of the smallest normal value
    bool belowNormal = false;  // exponent < minExponent: a subnormal, or zero for Real
    // One correct rounding.
    std::string kept;          // the significand bits kept, from the integer bit (fewer for a subnormal)
    std::string dropped;       // the first 8 bits rounded away
    bool droppedMore = false;  // non-zero bits beyond those
    Rounding rounding = Rounding::Exact;
    bool carried = false;      // rounding up reached the next power of two
    bool overflow = false;     // beyond the largest finite value
    std::array<uint8_t, ValueBuffer::kSize> correct{};  // its bytes, when no overflow
    // This program's conversion of the same text.
    ConversionStatus stored = ConversionStatus::Ok;
    std::array<uint8_t, ValueBuffer::kSize> storedBytes{};
    RoundingCause cause = RoundingCause::None;
};

// Nothing for an integer type or a text the floating syntax rejects.
std::optional<FloatTextbook> floatTextbook(TypeIndex type, std::string_view text, DecimalSeparator separator);

struct IntegerTextbook {
    int64_t value = 0;         // the typed value
    int bits = 0;              // the type's shown bits
    std::string magnitude;     // |value| in 32 bits
    std::string inverted;      // negative values: the magnitude's bits inverted
    std::string twos;          // the 32-bit pattern (inverted + 1 for a negative value)
    std::string kept;          // its low `bits` bits, what the type shows
    bool fits = true;          // the value lies in the type's range
};

// Nothing for a floating type or a text the integer syntax rejects.
std::optional<IntegerTextbook> integerTextbook(TypeIndex type, std::string_view text);

}  // namespace bitlayout
