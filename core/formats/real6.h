// "Real": the 6-byte real format, little-endian.
//
//   byte:    5            4 ........ 1          0
//         +-+----------------------------+-----------+
//         |s|        frac (39)           |  exp (8)  |
//         +-+----------------------------+-----------+
//          47 46                        8 7          0
//
//   value = (-1)^s * 1.frac * 2^(exp - 129) for exp 1..255; exp 0 is zero,
//   written as six zero bytes (there is no negative zero), and read as zero
//   whatever the other bytes hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/formats/conversion.h"
#include "core/formats/decoded.h"
#include "core/formats/layout.h"
#include "core/arith/ext80.h"

namespace bitlayout {

inline constexpr FloatLayout kReal6{.bytes = 6, .signBit = 47, .expLow = 0, .expBits = 8, .fracLow = 8,
                                    .sigBits = 40, .bias = 129, .explicitInteger = false, .subnormals = false,
                                    .specials = false};
static_assert(detail::tiles(kReal6));

struct Real6Traits {
    static constexpr int kBytes = kReal6.bytes;
    static constexpr int kFracBits = kReal6.fracBits();
    static constexpr int kBias = kReal6.bias;
    // Extended exponent minus this gives the 6-byte exponent: 16383 - 129.
    static constexpr int kRebias = Ext80Traits::kBias - kBias;
};

// The 48-bit pattern of x (byte 0 in bits 7..0), or kReal6Overflow when
// its exponent overflows the format; rounded as StoreReal6 says. A plain
// word with a mark above the 48 bits comes back in a register, where an
// optional came back through memory.
inline constexpr uint64_t kReal6Overflow = ~uint64_t{0};
uint64_t real6Bits(Ext80 x);

// The six stored bytes of x, or nothing when its exponent overflows the
// format. The significand is rounded half up at bit 23 of the extended
// significand; magnitudes below 2^-128 become zero.
std::optional<std::array<uint8_t, 6>> StoreReal6(Ext80 x);

// The fields, class and value of six stored bytes. Exponent byte 0 is zero
// whatever the other bits hold (ZeroWithFraction when the fraction is not
// 0); there are no infinities or NaNs.
Decoded decodeReal6(std::span<const uint8_t> bytes);

// The codec (core/formats/codec.h).
struct Real6Codec {
    static constexpr const FloatLayout& kLayout = kReal6;
    static Decoded decode(std::span<const uint8_t> bytes) { return decodeReal6(bytes); }
    template <class Out>
    [[gnu::always_inline]] static void store(Ext80 x, Out& out) {
        const uint64_t bits = real6Bits(x);
        if (bits == kReal6Overflow) return out.overflow();
        out.template put<kReal6.bytes>(bits, 0);
        out.done(kReal6.bytes);
    }
};

}  // namespace bitlayout
