// The reason a pattern of shown bytes has no text, worked out from its
// fields without the core, for the answer's tests and its fuzzer. Finite
// Extended values come out as Unreachable: they have a text or are stepped
// over, which only the search can tell.
#pragma once

#include <cstdint>
#include <span>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"

namespace bitlayout::test {

inline NoAnswer expectedClass(int typeIndex, std::span<const uint8_t> b) {
    const TypeIndex type = static_cast<TypeIndex>(typeIndex);
    if (type == TypeIndex::Single || type == TypeIndex::Double) {
        const bool single = type == TypeIndex::Single;
        const int bytes = single ? 4 : 8;
        uint64_t raw = 0;
        for (int i = bytes - 1; i >= 0; --i) raw = (raw << 8) | b[static_cast<size_t>(i)];
        const int fracBits = single ? 23 : 52;
        const uint64_t expAll = single ? 0xFF : 0x7FF;
        const uint64_t e = (raw >> fracBits) & expAll, frac = raw & ((uint64_t{1} << fracBits) - 1);
        if (e != expAll) return NoAnswer::None;
        if (frac == 0) return NoAnswer::Infinity;
        return (frac >> (fracBits - 1)) ? NoAnswer::QuietNaN : NoAnswer::SignallingNaN;
    }
    if (type == TypeIndex::Real) {
        if (b[0] != 0) return NoAnswer::None;
        const bool frac = b[1] || b[2] || b[3] || b[4] || (b[5] & 0x7F);
        if (frac) return NoAnswer::RealZeroFraction;
        return (b[5] & 0x80) ? NoAnswer::RealNegativeZero : NoAnswer::None;
    }
    if (type == TypeIndex::Extended) {
        const int e = ((b[9] << 8) | b[8]) & 0x7FFF;
        const bool integer = (b[7] & 0x80) != 0;
        const bool frac = b[0] || b[1] || b[2] || b[3] || b[4] || b[5] || b[6] || (b[7] & 0x7F);
        if (e == 0x7FFF) {
            if (!integer) return frac ? NoAnswer::PseudoNaN : NoAnswer::PseudoInfinity;
            if (!frac) return NoAnswer::Infinity;
            // FFFF C000000000000000: the quiet NaN an invalid operation returns, named apart.
            const bool indefinite = (b[9] & 0x80) && b[7] == 0xC0 && !(b[0] || b[1] || b[2] || b[3] || b[4] || b[5] || b[6]);
            if (indefinite) return NoAnswer::Indefinite;
            return (b[7] & 0x40) ? NoAnswer::QuietNaN : NoAnswer::SignallingNaN;
        }
        if (e != 0 && !integer) return NoAnswer::Unnormal;
        if (e == 0 && integer) return NoAnswer::PseudoDenormal;
        return NoAnswer::Unreachable;  // or an answer
    }
    return NoAnswer::None;
}

}  // namespace bitlayout::test
