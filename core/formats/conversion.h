// The result of converting a text into a type's stored bytes, and the
// little-endian byte writer every stored format uses to fill it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/program/state.h"

namespace bitlayout {

enum class ConversionStatus {
    Ok,
    NoType,           // nothing selected: nothing to convert
    InvalidInteger,
    InvalidFloating,
    Overflow,
};

struct Conversion {
    ConversionStatus status = ConversionStatus::NoType;
    std::array<uint8_t, ValueBuffer::kSize> bytes{};
    int size = 0;  // bytes written: the type's written size when Ok
};

// The results are written in place, byte by byte, and never copied as a
// whole: a wide copy of bytes just stored one at a time stalls on the
// store buffer, which cost a third of a conversion.

// The low N bytes of `bits`, little-endian, from byte `at` on. Spelt out
// store by store (a loop is not always unrolled), so that the compiler
// merges them into one.
template <size_t N>
constexpr void putBytes(uint64_t bits, Conversion& c, int at = 0) {
    static_assert(N >= 1 && N <= 8);
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((c.bytes[static_cast<size_t>(at) + I] = static_cast<uint8_t>(bits >> (size_t{8} * I))), ...);
    }(std::make_index_sequence<N>{});
}

// An accepted conversion of `size` bytes already written.
constexpr void accept(Conversion& c, int size) {
    c.status = ConversionStatus::Ok;
    c.size = size;
}

constexpr void reject(Conversion& c, ConversionStatus status) {
    c.status = status;
    c.size = 0;
}

}  // namespace bitlayout
