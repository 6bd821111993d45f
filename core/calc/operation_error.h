// The exact result of an operation on two stored values, and how far the
// stored result lies from it: stored minus exact, as conversion errors are
// (core/meaning/conversion_error.h), relative to the exact result's
// magnitude and in units of the stored result's last place, all three of
// one sign. A quotient need not end in decimal: its texts are then cut
// after 20 digits, with "…".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/arith/dyadic.h"
#include "core/calc/floating.h"
#include "core/text/separator.h"

namespace bitlayout {

struct ExactResult {
    std::optional<std::string> every;  // every digit, where the result ends in decimal
    std::string shortForm;             // the short form (exact_decimal.h), "…" where digits are left out
    bool zero = false;
};

struct OperationError {
    std::optional<std::string> every;  // stored - exact, every digit, where it ends in decimal
    std::string shortForm;
    std::optional<std::string> relative;  // error / |exact|; nothing for an exact result of 0
    std::string ulps;                     // error / 2^ulpExp2
    bool zero = false;                    // the stored result is the exact one
};

// a op b for finite a and b (b not zero for /).
ExactResult exactResult(Operation op, const Dyadic& a, const Dyadic& b, DecimalSeparator separator);

// `stored` the finite result, `ulpExp2` the power of two of its last bit.
OperationError operationError(Operation op, const Dyadic& a, const Dyadic& b, const Dyadic& stored, int32_t ulpExp2,
                              DecimalSeparator separator);

}  // namespace bitlayout
