// The mistake finder: which misreading of the shown bits gives the value a
// student typed.
//
// A misreading turns the shown bytes into another exact binary value (the
// bytes read right to left, the bias forgotten, ...). It "gives the typed
// value" when the typed text converted by push and the misread value stored
// through the type's own store (binary32/binary64 rounding, StoreReal6, the
// extended value itself, the low integer bytes) agree in every shown byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/program/convert.h"
#include "core/text/separator.h"

namespace bitlayout {

enum class Misreading {
    SignIgnored,       // floating: a set sign bit read as plus
    SignInverted,      // floating: a clear sign bit read as minus
    BytesReversed,     // the bytes read least significant first
    NoBias,            // the exponent field taken as the power of two itself
    WrongBias,         // another format's bias (127, 129, 1023, 16383) subtracted; with the
                       // exponent field 0, from 1 as for a subnormal
    ExponentOffByOne,  // the power of two one too high or too low
    NoHiddenBit,       // a normal number read as 0.f instead of 1.f
    HiddenBitAdded,    // an Extended's explicit integer bit read as a fraction bit
                       // after a hidden 1, or as 1 where it is 0, or a subnormal read as 1.f
    RealAsIeee,        // a Real read as sign, 8-bit exponent, 39-bit fraction
    RealZeroExponent,  // a Real with exponent byte 0 (zero whatever the rest) read as 1.f or 0.f
    SignAndMagnitude,  // integer: the top bit as a sign, the rest as the magnitude
    OnesComplement,    // integer: the bits inverted without adding 1
};

struct Mistake {
    Misreading kind;
    // WrongBias, RealAsIeee: the bias the reading subtracted, and the
    // type's own. ExponentOffByOne: the power of two used, and the right one.
    int32_t used = 0;
    int32_t right = 0;
    friend bool operator==(const Mistake&, const Mistake&) = default;
};

// The first misreading, in the order of the enumeration, whose value gives
// what `answer` converts to; nothing when the answer is right, when push
// rejects it, or when no misreading explains it. `shown` holds the type's
// shown bytes in memory order (byte 0 first). A floating misreading that
// only yields a zero (a value too small for the type) explains nothing
// unless the shown value is a zero itself: a typed 0 is no trace of a
// particular misreading.
std::optional<Mistake> findMistake(const NumberInput& answer, std::span<const uint8_t> shown);


}  // namespace bitlayout
