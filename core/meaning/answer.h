// The answer to an exercise: for the shown bytes of a type, the number text
// with the fewest digits that push turns back into exactly these bytes, or
// the reason why no text can.
//
// Digits are counted from the first non-zero digit to the last digit
// written (trailing zeros count: the conversion multiplies by ten for each
// of them, so 7.221074081015455760e431 and 7.22107408101545576e431 are
// different texts to it). Among texts of equally few digits the one whose
// shortest layout takes the fewest characters, then the one nearest the
// stored value, is chosen. The digits are written as a person writes a
// number: plain while the leading digit lies between 10^-4 and 10^15
// ("0.1", "1000"), otherwise with one digit before the separator and an
// exponent ("1.73578e-28"); answer_layout.h gives the layouts tried when
// the separator makes that one read back as something else.
//
// The conversion is not correctly rounded, so the search follows it step by
// step (answer_search.cpp explains why the search misses no text); every
// answer is checked by a conversion at the end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/arith/ext80.h"
#include "core/meaning/no_answer.h"
#include "core/text/separator.h"

namespace bitlayout {

// A value next to an unreachable one that texts do reach.
struct ReachedNeighbour {
    bool exists = false;               // false beyond the largest finite value
    std::array<uint8_t, 10> bytes{};   // the shown bytes, byte 0 first
    std::string text;                  // its answer
};

struct Answer {
    bool found = false;
    std::string text;       // UTF-8; empty when there is no answer
    int digits = 0;         // digits of the text as written, counted as above (callers shorten long ones)
    NoAnswer reason = NoAnswer::None;
    ReachedNeighbour below, above;   // for Unreachable: the nearest lower and higher values
    int pushCalls = 0;               // texts pushed or decided as push would take them, for the benchmark
};

// `shown` holds the type's shown bytes (typeSize of the type, byte 0 first).
// Integer types answer with the reading that matches the type's sign: Byte
// and Word unsigned, ShortInt, Integer and LongInt two's complement.
// Without a type or with too few bytes, and when the separator is itself
// part of the syntax (a digit, a sign, a blank, "e") so that no layout of
// the answer's digits reads back, the answer is empty with reason None.
Answer findAnswer(int typeIndex, std::span<const uint8_t> shown, DecimalSeparator separator);

// The extended values a floating type stores as the shown bytes, as
// magnitudes (the sign apart): an interval from `lowest` to `highest`, with
// the extended values just outside it (`below` only when `lowest` is not
// zero; `above` may be the infinity's pattern) and whether each end's
// significand is even, which decides a tie of the rounding to extended.
// Nothing for an integer type and for the patterns no text gives by their
// class (NaNs, infinities, the patterns the coprocessor rejects, ...).
struct StoredMagnitudes {
    bool negative = false;
    Ext80 below, lowest, highest, above;
    bool hasBelow = false;
    bool lowestEven = false, highestEven = false;
};
std::optional<StoredMagnitudes> storedMagnitudes(int typeIndex, std::span<const uint8_t> shown);

}  // namespace bitlayout
