// The answer to an exercise: for the shown bytes of a type, the shortest
// number text that push turns back into exactly these bytes, or the reason
// why no text can.
//
// "Shortest" means the fewest digits, counted from the first non-zero digit
// to the last digit written (trailing zeros count: the conversion multiplies
// by ten for each of them, so 7221074081015455760e413 and 722107408101545576e414
// are different texts to it), then the fewest characters (the separator
// counts as one). An integer is written out when that takes no more
// characters than its exponent would: "10" and "100", not "1e1" and "1e2".
// Among equally short texts the one nearest the stored value is chosen.
//
// The conversion is not correctly rounded, so the search follows it step by
// step (answer.cpp explains why the search misses no text); every answer is
// checked by one conversion at the end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/arith/ext80.h"
#include "core/text/separator.h"

namespace bitlayout {

// Why no text gives the shown bytes.
enum class NoAnswer : uint8_t {
    None,              // there is an answer
    QuietNaN,          // Single, Double, Extended
    SignallingNaN,
    Infinity,
    Unnormal,          // Extended: exponent not 0, integer bit 0; the FPU rejects it
    PseudoInfinity,    // Extended: exponent all ones, integer bit 0, fraction 0
    PseudoNaN,         // Extended: exponent all ones, integer bit 0, fraction not 0
    PseudoDenormal,    // Extended: exponent 0, integer bit 1; texts write this value with exponent 1
    RealZeroFraction,  // Real: exponent byte 0 and a non-zero fraction
    RealNegativeZero,  // Real: the sign bit alone; Real has no negative zero
    Unreachable,       // a finite value the conversion steps over
};

// One Russian sentence for the reason; empty for None.
std::string_view noAnswerSentence(NoAnswer reason);

// A value next to an unreachable one that texts do reach.
struct ReachedNeighbour {
    bool exists = false;               // false beyond the largest finite value
    std::array<uint8_t, 10> bytes{};   // the shown bytes, byte 0 first
    std::string text;                  // its answer
};

struct Answer {
    bool found = false;
    std::string text;       // UTF-8; empty when there is no answer
    int digits = 0;         // digits of the text, counted as above (callers shorten long ones)
    NoAnswer reason = NoAnswer::None;
    std::string_view sentence;       // noAnswerSentence(reason)
    ReachedNeighbour below, above;   // for Unreachable: the nearest lower and higher values
    int pushCalls = 0;               // conversions the search made, for the benchmark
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
