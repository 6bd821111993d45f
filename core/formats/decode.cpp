/*
 * Turns stored bytes into a Decoded and values back into stored bytes, choosing the format from
 * the type's catalogue row. Decoding clips the input to the shown bytes and lets the row's form
 * pick the reader. Encoding has two entry points that hand over to each other: integer types end
 * in the Dyadic one, floating types in the Ext80 one, so a value crosses over at most once.
 */
#include "core/formats/decode.h"

#include <algorithm>

#include "core/formats/codec.h"
#include "core/formats/integers.h"
#include "core/program/convert.h"

namespace bitlayout {

std::string_view fieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Sign: return "sign";
        case FieldKind::Exponent: return "exponent";
        case FieldKind::IntegerBit: return "integer";
        case FieldKind::Fraction: return "fraction";
        case FieldKind::Bits: break;
    }
    // Bits and a value outside the enumerators both end here.
    return "bits";
}

std::string_view valueClassName(ValueClass c) {
    switch (c) {
        case ValueClass::Zero: return "zero";
        case ValueClass::Subnormal: return "subnormal";
        case ValueClass::Normal: return "normal";
        case ValueClass::Infinity: return "infinity";
        case ValueClass::QuietNaN: return "quiet_nan";
        case ValueClass::SignallingNaN: return "signalling_nan";
        case ValueClass::Denormal: return "denormal";
        case ValueClass::PseudoDenormal: return "pseudo_denormal";
        case ValueClass::Unnormal: return "unnormal";
        case ValueClass::PseudoInfinity: return "pseudo_infinity";
        case ValueClass::PseudoNaN: return "pseudo_nan";
        case ValueClass::Indefinite: return "indefinite";
        case ValueClass::ZeroWithFraction: return "zero_with_fraction";
        case ValueClass::Integer: return "integer";
    }
    return {};
}

namespace {

Decoded decodeForm(const TypeRow& row, std::span<const uint8_t> shown) {
    // Integers must leave first, because withFloatingCodec would give them the Extended codec.
    if (row.form == StoredForm::Integer) return decodeInteger(shown, row.shown, row.signedRead);
    return withFloatingCodec(row.form, [&](auto codec) { return codec.decode(shown); });
}

}  // namespace

Decoded decode(TypeIndex type, std::span<const uint8_t> shownBytes) {
    const TypeRow& row = typeRow(type);
    // The min keeps first() within a span shorter than the type.
    Decoded d = decodeForm(row, shownBytes.first(std::min(shownBytes.size(), static_cast<size_t>(row.shown))));
    d.type = type;
    return d;
}

namespace {

// An integer value of at most 32 bits as its pattern, or why it has none.
ConversionStatus integerPattern(const Dyadic& v, uint32_t& bits) {
    // Zero goes first, since the exponent tests below would refuse it for a large positive or
    // negative exp2.
    if (v.sig == 0) {
        bits = 0;
        return ConversionStatus::Ok;
    }
    uint64_t magnitude = v.sig;
    if (v.exp2 < 0) {
        // Bits about to be shifted out must be zero: 12 * 2^-2 gives 3, 13 * 2^-2 is refused. At
        // -64 or below a nonzero value is under 1, and the shift would be too wide.
        if (v.exp2 <= -64 || (magnitude & ((uint64_t{1} << -v.exp2) - 1)) != 0) return ConversionStatus::InvalidInteger;
        magnitude >>= -v.exp2;
    } else if (v.exp2 > 0) {
        // From 2^33 on even a significand of 1 is too large; below that, no set bit may leave the
        // top.
        if (v.exp2 >= 33 || (magnitude >> (64 - v.exp2)) != 0) return ConversionStatus::Overflow;
        magnitude <<= v.exp2;
    }
    if (magnitude > (v.negative ? uint64_t{1} << 31 : 0xFFFFFFFFu)) return ConversionStatus::Overflow;
    // Unsigned wrap-around forms the two's complement: -1 becomes FFFFFFFF.
    bits = static_cast<uint32_t>(v.negative ? 0 - magnitude : magnitude);
    return ConversionStatus::Ok;
}

}  // namespace

Conversion encode(TypeIndex type, const Dyadic& value) {
    Conversion c;
    const TypeRow& row = typeRow(type);
    if (row.kind == TypeKind::Integer) {
        uint32_t bits = 0;
        const ConversionStatus s = integerPattern(value, bits);
        if (s != ConversionStatus::Ok) {
            reject(c, s);
            return c;
        }
        // The narrow types have no range check of their own: 300 (12C hex) as a Byte stores 2C.
        storeInteger(static_cast<int32_t>(bits), row.written, c);
        return c;
    }
    const std::optional<Ext80> x = ext80FromDyadic(value);
    if (!x) {
        reject(c, ConversionStatus::Overflow);
        return c;
    }
    return encode(type, *x);
}

Conversion encode(TypeIndex type, Ext80 value) {
    Conversion c;
    if (storedForm(type) != StoredForm::Integer) {
        storeFloatingValue(storedForm(type), value, c);
        return c;
    }
    // Infinities and NaNs have no exact value, so they are refused before the integer path.
    const std::optional<Dyadic> v = decodeExtended(value).value;
    if (!v) {
        reject(c, ConversionStatus::InvalidInteger);
        return c;
    }
    return encode(type, *v);
}

}  // namespace bitlayout
