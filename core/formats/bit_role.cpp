#include "core/formats/bit_role.h"

#include <array>

#include "core/formats/decode.h"
#include "core/program/catalogue.h"
#include "core/program/state.h"

namespace bitlayout {

// The fields' places come from the format's own decoding; they do not
// depend on the bits, so any bytes will do.
BitRole bitRole(int typeIndex, int bit) {
    const std::optional<TypeIndex> t = typeAt(typeIndex);
    if (!t || bit < 0 || bit >= typeSize(*t) * 8) return {};
    const std::array<uint8_t, ValueBuffer::kSize> zeros{};
    const Decoded d = decode(*t, zeros);
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        if (bit < f.lowBit || bit > f.highBit) continue;
        switch (f.kind) {
            case FieldKind::Sign: return {FieldKind::Sign, 0, false, false};
            case FieldKind::Exponent: return {FieldKind::Exponent, bit - f.lowBit, false, true};
            case FieldKind::IntegerBit: return {FieldKind::IntegerBit, 0, false, true};
            case FieldKind::Fraction: return {FieldKind::Fraction, bit - f.highBit - 1, false, true};
            case FieldKind::Bits: break;
        }
        break;
    }
    // An integer's bits; a signed type's top bit is its sign and weighs -2^top.
    if (typeRow(*t).signedRead && bit == typeSize(*t) * 8 - 1) return {FieldKind::Sign, bit, true, true};
    return {FieldKind::Bits, bit, false, true};
}

}  // namespace bitlayout
