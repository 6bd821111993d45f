// The IEEE 754 binary interchange formats, both ways: rounding an extended
// value into one the way an x87 store to memory does it (one rounding, to
// nearest with ties to even, gradual underflow, overflow reported), and
// reading the stored bits back.
#pragma once

#include <cstdint>

#include <span>

#include "core/formats/conversion.h"
#include "core/formats/decoded.h"
#include "core/formats/layout.h"
#include "core/arith/ext80.h"

namespace bitlayout {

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

// The codec of one binary format (core/formats/codec.h): its layout, its
// decoding and its store, the rounding with the format's constants folded in.
template <const FloatLayout& F, IeeeRounding (*Round)(Ext80)>
struct IeeeCodec {
    static constexpr const FloatLayout& kLayout = F;
    static Decoded decode(std::span<const uint8_t> bytes) { return decodeIeee(bytes, F); }
    template <class Out>
    [[gnu::always_inline]] static void store(Ext80 x, Out& out) {
        const IeeeRounding r = Round(x);
        if (r.overflow) return out.overflow();
        out.template put<static_cast<size_t>(F.bytes)>(r.bits, 0);
        out.done(F.bytes);
    }
};

}  // namespace bitlayout
