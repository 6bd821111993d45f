// The host's own floating-point units as the oracle of core/calc: float and
// double arithmetic compiled for SSE (one rounding into the type), and the
// x87 unit through long double at its 64-bit precision (the 80-bit way:
// operate, then store). The exception flags come from <cfenv>. For tests
// only, and only where long double is the x87's extended format.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/arith/ext80.h"
#include "core/calc/floating.h"
#include "core/program/catalogue.h"

namespace bitlayout::test {

bool hostUnitsAvailable();

struct HostResult {
    std::vector<uint8_t> bytes;  // memory order
    FpFlags flags;
};

// Single and Double on SSE; Extended on the x87.
HostResult hostInType(TypeIndex type, std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b);

struct HostUnit {
    Ext80 reg;          // the x87 register after the operation
    FpFlags regFlags;   // the operation's flags
    HostResult stored;  // Single or Double: the register stored; flags of both
};
HostUnit hostUnit(TypeIndex type, std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b);

bool sameFlags(const FpFlags& x, const FpFlags& y);

}  // namespace bitlayout::test
