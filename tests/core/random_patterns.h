// Random finite patterns of a floating type for the answer's long runs
// (answer_compare, answer_digest), and the type named on their command line.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>

#include "core/formats/decode.h"
#include "core/program/catalogue.h"

namespace bitlayout::test {

// The floating type of that name, kNoType for any other name.
inline int floatingTypeNamed(std::string_view name) {
    for (int i = 0; i < kTypeCount; ++i)
        if (typeName(i) == name) return typeKind(i) == TypeKind::Floating ? i : kNoType;
    return kNoType;
}

// The next random normal or subnormal pattern of the type from `rng` (an
// Extended one with its integer bit set), written into `p`; its shown bytes
// and its decoding.
struct FinitePattern {
    std::span<const uint8_t> shown;
    Decoded decoded;
};
inline FinitePattern nextFinitePattern(int type, std::mt19937_64& rng, std::array<uint8_t, 10>& p) {
    const auto size = static_cast<size_t>(typeSize(type));
    const bool extended = storedForm(static_cast<TypeIndex>(type)) == StoredForm::Extended80;
    for (;;) {
        const uint64_t lo = rng(), hi = rng();
        for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(i < 8 ? lo >> (8 * i) : hi >> (8 * (i - 8)));
        if (extended) p[7] |= 0x80;
        const std::span<const uint8_t> shown = std::span(p).first(size);
        const Decoded d = decode(static_cast<TypeIndex>(type), shown);
        if (d.valueClass == ValueClass::Normal || d.valueClass == ValueClass::Subnormal) return {shown, d};
    }
}

}  // namespace bitlayout::test
