// The integer types, stored as the low bytes of a 32-bit two's complement
// value, little-endian:
//
//   "Byte", "ShortInt"   byte 0                      bits 7..0
//   "Word"               bytes 1 0                   bits 15..0
//   "Integer", "LongInt" bytes 3 2 1 0               bits 31..0
//
// "ShortInt", "Integer" and "LongInt" read the top bit of their shown bytes
// as the sign. No range check against the type: 300 as "Byte" stores 2C.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/formats/conversion.h"
#include "core/formats/decoded.h"

namespace bitlayout {

namespace detail {
// parseInteger's result in one register: the value's 32-bit pattern,
// zero-extended, or kNoInteger for a rejected text. An optional returned
// from another file came back through memory, as two narrow stores read
// back as one word, which stalled a push.
inline constexpr int64_t kNoInteger = INT64_MIN;
int64_t parseIntegerOrNone(std::string_view text);
}  // namespace detail

// The integer syntax: leading blanks (code 32 only), then either "$" and
// hexadecimal digits giving a 32-bit pattern, or an optional sign and
// decimal digits in -2^31 .. 2^31 - 1. Nothing may follow the digits.
inline std::optional<int32_t> parseInteger(std::string_view text) {
    const int64_t v = detail::parseIntegerOrNone(text);
    if (v == detail::kNoInteger) return std::nullopt;
    return static_cast<int32_t>(v);
}

// The low `bytes` (1, 2 or 4) bytes of v's two's complement pattern.
void storeInteger(int32_t v, int bytes, Conversion& c);

// The low `bits` bits of raw in two's complement: the top bit weighs
// -2^(bits-1).
constexpr int32_t twosComplement(uint32_t raw, int bits) {
    const uint32_t top = uint32_t{1} << (bits - 1);
    return static_cast<int32_t>(int64_t{raw & (top - 1)} - int64_t{raw & top});
}

// The `shown` bytes (1, 2 or 4) read unsigned and in two's complement; the
// value follows the type's reading (signed or not).
Decoded decodeInteger(std::span<const uint8_t> bytes, int shown, bool signedRead);

}  // namespace bitlayout
