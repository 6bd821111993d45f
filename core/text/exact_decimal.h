// Exact decimal values: a stored value's every digit, a typed text's value as
// written, their difference, and the few leading digits of a ratio. Nothing
// here uses floating point: 2^-n is 5^n / 10^n, so every finite binary value
// is an integer times a power of ten.
//
// The texts use the active decimal separator for the point (it may be a
// multi-byte UTF-8 character) and "-" for the sign. Three shapes:
//
//   plain    every digit, no exponent: "0.1000000000000000055511151231257827021181583404541015625",
//            "300", "-0.5"; no trailing zeros after the point, no point without
//            digits after it, "0" before the point of a value below 1.
//   short    at most 20 significant digits, so a short form without "…" is
//            the exact value. A value of at most 20 digits whose leading digit
//            has a decimal exponent of -5 .. 20 is written plain, as a person
//            writes it: "44", "0.5", "-1.5", "65290", "0.00001234", and 2^64 as
//            "18446744073709551616". Any other value is d.ddd, then "e" and
//            the exponent of its leading digit (none when it is 0): the digits
//            cut after the 20th (not rounded) and followed by "…" when the value
//            has more, "1.0000000000000000555…e-1", "1.6000000000000000888…";
//            whole but too large or small to write plain, "9.5367431640625e-7",
//            "1e21". Within the bounds a plain form has at most 21 digits
//            before the point, or at most 4 zeros between the point and the
//            first digit: short enough that nobody has to count zeros.
//   rounded  the value rounded to a few significant digits (ties to even), with
//            trailing zeros dropped, written plain when the exponent of its
//            leading digit is -5 .. 6 and as d.ddde±x otherwise: "-0.4", "-5.551e-17".
//
// Zero is "0" in every shape (a BigDecimal has no negative zero; the
// functions on a stored value below keep the sign bit of one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/arith/big_unsigned.h"
#include "core/arith/dyadic.h"
#include "core/text/separator.h"

namespace bitlayout {

// (-1)^negative * mag * 10^exp10, kept normalised: mag has no trailing
// decimal zeros, and zero is never negative (and has exp10 0).
class BigDecimal {
public:
    BigDecimal() = default;
    static BigDecimal fromInteger(int64_t v);
    static BigDecimal fromDyadic(const Dyadic& d);
    // The value that `text` writes in the floating syntax, as written: every
    // digit counts and nothing is rounded. Nothing for a text the floating
    // syntax rejects (also where its extended arithmetic overflows).
    static std::optional<BigDecimal> fromFloatingText(std::string_view text, DecimalSeparator separator);

    bool isZero() const { return mag_.isZero(); }
    bool negative() const { return negative_; }
    // 1 + the decimal exponent of the leading digit; meaningless for zero.
    int64_t magnitudeExponent() const { return static_cast<int64_t>(mag_.digitCount()) + exp10_; }
    uint64_t significantDigits() const { return mag_.digitCount(); }

    friend BigDecimal operator-(const BigDecimal& a, const BigDecimal& b);
    friend int compare(const BigDecimal& a, const BigDecimal& b);
    friend bool operator==(const BigDecimal&, const BigDecimal&) = default;

    // The value times 2^n, exactly (n may be negative).
    BigDecimal timesPow2(int64_t n) const;
    // a / b rounded to `digits` significant digits (1 to 18; ties to even);
    // b must not be zero.
    static BigDecimal ratio(const BigDecimal& a, const BigDecimal& b, int digits);
    // The first `digits` digits of a / b, cut, and where more digits follow a
    // last digit 1 after them (a sticky digit): its short form then ends in
    // "…" and its rounding to fewer digits is that of a / b. Exactly a / b
    // when that has at most `digits` digits.
    static BigDecimal stickyRatio(const BigDecimal& a, const BigDecimal& b, int digits);

    std::string plainText(DecimalSeparator separator) const;
    std::string shortText(DecimalSeparator separator) const;
    // Rounded to `digits` significant digits, in the rounded shape.
    std::string roundedText(int digits, DecimalSeparator separator) const;

private:
    struct LongDivision;
    static LongDivision divide(const BigDecimal& a, const BigDecimal& b, int digits);
    BigDecimal(bool negative, BigUnsigned mag, int64_t exp10);
    void normalise();

    bool negative_ = false;
    BigUnsigned mag_;
    int64_t exp10_ = 0;
};

// The significant digits shown by a short form, and the exponents of the
// leading digit at which a whole short form is written plain.
inline constexpr int kShortFormDigits = 20;
inline constexpr int kShortPlainLowestExponent = -5;
inline constexpr int kShortPlainHighestExponent = 20;

// Every digit of the value d holds; negative zero is "-0", as its sign bit
// is part of what is stored.
std::string exactDecimal(const Dyadic& d, DecimalSeparator separator);
// The short form of d; negative zero is "-0".
std::string shortForm(const Dyadic& d, DecimalSeparator separator);

}  // namespace bitlayout
