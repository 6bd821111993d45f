// A + B, A - B, A * B or A / B in a selected type: the operands converted as
// the number field converts a number, then the operation as a program does
// it. For a floating type twice: rounded once into the type (what an IEEE
// operation in the type gives) and in the 80-bit unit, then stored into the
// type (what a program compiled for the x87 gets); the two differ only
// where the second rounding undoes the first. For an integer type once, in
// the type's width.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/calc/floating.h"
#include "core/calc/integer.h"
#include "core/program/catalogue.h"
#include "core/text/separator.h"

namespace bitlayout {

struct CalcInput {
    int typeIndex = kNoType;
    std::string_view a;
    Operation op = Operation::Add;
    std::string_view b;
    std::optional<std::string_view> c;  // a text to compare the result with
    DecimalSeparator separator;
};

// A type's shown bytes, memory order.
struct TypeBytes {
    std::array<uint8_t, 10> bytes{};
    int size = 0;

    std::span<const uint8_t> span() const { return std::span(bytes).first(static_cast<size_t>(size)); }
    friend bool operator==(const TypeBytes&, const TypeBytes&) = default;
};

// Why an operation leaves nothing to store: Real has no infinity or NaN
// to give, and an integer division has no quotient in these cases.
enum class CalcFailure : uint8_t {
    None,
    Overflow,          // Real: beyond the largest value
    DivisionByZero,    // Real or an integer type: a divisor of zero
    Invalid,           // Real: 0 / 0
    QuotientOverflow,  // an integer type: the lowest value / -1
};

// Why the two floating results differ.
enum class DoubleRounding : uint8_t {
    None,
    Tie,        // the first rounding landed on a midpoint of the type, which the second rounded the other way
    ExactTie,   // Real: the exact result is a midpoint; the operation rounds it to even, the store half up
    Crossed,    // the first rounding moved the value across a midpoint of the type
    Failure,    // Real: one way overflows or leaves no value, the other does not
    NaN,        // two NaN operands: SSE keeps the first, the x87 the one with the larger significand
};

struct FloatingPath {
    CalcFailure failure = CalcFailure::None;
    TypeBytes bytes;  // when there is no failure
    FpFlags flags;    // of the whole path: the operation and, in the unit, the store
};

struct FloatingCalculation {
    Evaluation direct;      // rounded once into the type
    Evaluation unit;        // in the 80-bit unit; for Extended, direct itself
    StoreResult store;      // the unit's result stored into the type
    bool twoWays = false;   // the type is not Extended: the unit's result is stored
    FloatingPath inType, viaUnit;
    bool differ = false;
    DoubleRounding cause = DoubleRounding::None;
};

struct Calculation {
    TypeIndex type = TypeIndex::Byte;
    Operation op = Operation::Add;
    TypeBytes a, b;
    std::optional<TypeBytes> c;
    bool floating = false;
    FloatingCalculation fp;   // floating types
    IntegerEvaluation integer;  // integer types
    // Nothing to store: an integer division that fails, or both floating
    // ways failing alike.
    CalcFailure failure = CalcFailure::None;
    TypeBytes result;  // the result in the type (for a floating type, rounded once)

    const TypeBytes& unitResult() const { return fp.twoWays ? fp.viaUnit.bytes : result; }
};

// Converts A, B and C with the type's conversion (raising its Error for a
// rejected text) and calculates; no type: the conversion's error too.
Calculation calculate(const CalcInput& input);

// The same from the operands' stored bytes, for values no text gives
// (infinities, NaNs).
Calculation calculateBytes(TypeIndex type, std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b);

// A stored value of a floating type unpacked, and packed back.
FloatValue unpackType(TypeIndex type, std::span<const uint8_t> bytes);
TypeBytes packType(TypeIndex type, const FloatValue& v);

// The format an operation in the type rounds to.
const FloatFormat& typeFormat(TypeIndex type);

}  // namespace bitlayout
