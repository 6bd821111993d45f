// An exact model of Real's arithmetic for the tests: the operands as
// rationals of big integers, the exact result rounded once to 40 bits
// (ties to even), or first to the 80-bit unit's 64 bits (ties to even) and
// then half up to 40 as the store into Real rounds; below 2^-128 zero,
// from 2^127 on an overflow. Independent of core/calc's significand steps.
#pragma once

#include <cstdint>
#include <span>

#include "core/calc/calculation.h"

namespace bitlayout::test {

struct RealModel {
    CalcFailure failure = CalcFailure::None;
    TypeBytes bytes;
};

RealModel realModel(std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b);
RealModel realModelViaUnit(std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b);

}  // namespace bitlayout::test
