// The IEEE 754 binary interchange formats, both ways: rounding an extended
// value into one the way an x87 store to memory does it (one rounding, to
// nearest with ties to even, gradual underflow, overflow reported), and
// reading the stored bits back.
#pragma once

#include <cstdint>

#include <span>

#include "core/formats/conversion.h"
#include "core/formats/decoded.h"
#include "core/arith/ext80.h"

namespace bitlayout {

// Per-format constants; the binary32 and binary64 headers hold one each.
struct IeeeTraits {
    int sigBits;   // significand bits including the hidden integer bit
    int expBits;
    int bias;
    int bytes;
    constexpr int fracBits() const { return sigBits - 1; }
    constexpr uint64_t maxExp() const { return (uint64_t{1} << expBits) - 1; }
};

struct IeeeRounding {
    uint64_t bits;   // the format's bit pattern in the low `bytes * 8` bits
    bool overflow;   // the rounded magnitude lies beyond the largest finite value
};

IeeeRounding roundToIeee(Ext80 x, const IeeeTraits& format);
// The same for binary32 and binary64, with the format's constants folded in.
IeeeRounding roundToBinary32(Ext80 x);
IeeeRounding roundToBinary64(Ext80 x);

// The fields, class and value of the format's bytes (memory order).
Decoded decodeIeee(std::span<const uint8_t> bytes, const IeeeTraits& format);

}  // namespace bitlayout
