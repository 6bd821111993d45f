// The accepted numbers: every number whose text push turns into exactly the
// shown bytes.
//
// Floating types. A text whose digits the conversion holds exactly (at most
// 19 of them) and whose scale is one exact power of ten is rounded once to
// extended and once more into the type, so the numbers it accepts form an
// interval: its ends lie halfway between the outermost extended values the
// type stores as these bytes and the extended values just outside them, and
// a tie of the first rounding goes to the even significand, which decides
// whether an end belongs. Other texts take other roundings (table powers
// that are not exact, a scale of two or three factors, digits beyond the
// 19th accumulated with rounding), so the interval is then checked on the
// conversion itself: at every scale a text near an end can have, the texts
// just inside and just outside each end are converted. Each scale is
// monotone in the digits, so those four texts decide all of its texts, and
// `digits` is the most digits up to which every text agrees with the
// interval.
//
// Integer types. The syntax takes the integers from -2^31 to 2^31 - 1 (and
// hex patterns) and keeps the low bits, so the numbers that store a pattern
// are the shown value plus any multiple of 2^(8 * shown bytes) in that range.
#pragma once

#include <cstdint>
#include <span>

#include "core/text/exact_decimal.h"

namespace bitlayout {

enum class AcceptedKind : uint8_t {
    None,      // no number stores the bytes (a NaN, an infinity, a value the conversion steps over, ...)
    Interval,  // floating: the numbers from `low` to `high`
    Wrap,      // integer: `value` plus the multiples of `modulus` from `lowest` to `highest`
};

struct AcceptedEnd {
    BigDecimal value;
    bool negativeZero = false;  // the end is -0: "-0" stores a negative zero
    bool closed = false;        // the end itself stores the bytes
};

struct Accepted {
    AcceptedKind kind = AcceptedKind::None;
    AcceptedEnd low, high;
    // Interval: every text of at most this many significant digits (counted
    // as the answer counts them, trailing zeros included) stores the bytes
    // exactly when its number lies in the interval; 1 to 19.
    int digits = 0;
    int64_t value = 0, modulus = 0, lowest = 0, highest = 0;
};

// The most digits the check goes to: beyond them the accumulation rounds,
// and a scale is no longer monotone in its digits.
inline constexpr int kAcceptedMaxDigits = 19;

// `shown` holds the type's shown bytes, byte 0 first. No type, too few
// bytes: None.
Accepted acceptedNumbers(int typeIndex, std::span<const uint8_t> shown);

}  // namespace bitlayout
