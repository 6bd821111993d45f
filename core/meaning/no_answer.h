// Why no text gives the shown bytes of a type.
#pragma once

#include <cstdint>

namespace bitlayout {

enum class NoAnswer : uint8_t {
    None,              // there is an answer
    QuietNaN,          // Single, Double, Extended
    Indefinite,        // Extended: the quiet NaN an invalid operation returns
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

}  // namespace bitlayout
