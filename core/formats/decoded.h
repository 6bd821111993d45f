// What a type's shown bytes mean: the class of the pattern, its fields with
// their bit positions, and the exact value. Each stored format fills one of
// these from its bytes (decodeIeee, decodeReal6, decodeExtended,
// decodeInteger); core/decode.h picks the format from the catalogue.
//
// Bits are numbered within the type's shown bits, bit 0 the least
// significant bit of byte 0, as the bit rulers at the top of the format
// files draw them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "core/formats/layout.h"
#include "core/program/catalogue.h"
#include "core/arith/dyadic.h"

namespace bitlayout {

enum class ValueClass {
    Zero,
    Subnormal,       // Single, Double: exponent field 0, fraction not 0
    Normal,
    Infinity,
    QuietNaN,
    SignallingNaN,
    // Extended only.
    Denormal,        // exponent 0, integer bit 0, fraction not 0
    PseudoDenormal,  // exponent 0, integer bit 1: read as exponent 1
    Unnormal,        // exponent 1..7FFE, integer bit 0 (with a zero significand: a pseudo-zero)
    PseudoInfinity,  // exponent 7FFF, integer bit 0, fraction 0
    PseudoNaN,       // exponent 7FFF, integer bit 0, fraction not 0
    Indefinite,      // FFFF C000000000000000: the quiet NaN an invalid operation returns
    // Real only.
    ZeroWithFraction,  // exponent byte 0 with other bits set: still zero
    // Byte ... LongInt.
    Integer,
};

// A lower-case ASCII name: "zero", "subnormal", "quiet_nan", "pseudo_denormal", ...
std::string_view valueClassName(ValueClass c);

// What a field of the stored bits is. An integer type has one field, its
// bits; Extended alone stores its integer bit.
enum class FieldKind : uint8_t { Sign, Exponent, IntegerBit, Fraction, Bits };

// The field's name in the companion's JSON: "sign", "exponent", "integer",
// "fraction", "bits".
std::string_view fieldKindName(FieldKind k);

struct BitField {
    FieldKind kind = FieldKind::Bits;
    int lowBit = 0;         // its least significant bit
    int highBit = 0;        // its most significant bit
    uint64_t raw = 0;       // the field's bits, right-aligned

    constexpr int width() const { return highBit - lowBit + 1; }
    friend constexpr bool operator==(const BitField&, const BitField&) = default;
};

inline constexpr int kMaxFields = 4;

struct Decoded {
    TypeIndex type = TypeIndex::Byte;
    ValueClass valueClass = ValueClass::Integer;

    // The fields that cover the shown bits, most significant first:
    //   Single, Double   sign, exponent, fraction
    //   Real             sign, fraction, exponent (byte 0)
    //   Extended         sign, exponent, integer, fraction
    //   integer types    bits
    std::array<BitField, kMaxFields> fields{};
    int fieldCount = 0;

    // The sign bit; integer types: the type's reading is below zero.
    bool negative = false;

    // Floating types; 0 for the integer types.
    uint32_t biasedExponent = 0;  // the exponent field
    // The power of two of the significand's integer bit: biasedExponent -
    // bias, or 1 - bias where the field is 0 (zero, subnormal, denormal,
    // pseudo-denormal). Real has no subnormals: always biasedExponent - 129.
    int32_t exponent = 0;
    uint32_t integerBit = 0;  // hidden (1 for normals) or, in Extended, the stored bit
    uint64_t fraction = 0;    // the fraction field
    uint64_t significand = 0; // integerBit, then the fraction: significand / 2^fractionBits is 1.f or 0.f
    int fractionBits = 0;     // 23, 39, 52, 63
    uint64_t payload = 0;     // NaNs: the fraction bits below the quiet bit
    int32_t bias = 0;         // 127, 129, 1023, 16383
    int precision = 0;        // significand bits with the integer bit; integer types: shown bits
    // The power of two of the significand's last bit, so that a finite
    // value is (-1)^negative * significand * 2^ulpExp2. Zeros and
    // subnormals have that of the smallest subnormal, the gap from zero to
    // the smallest value (Real has no subnormals: -128, its smallest value
    // being 2^-128); integer types 0.
    int32_t ulpExp2 = 0;

    // Every finite pattern's exact value, as (-1)^negative * significand *
    // 2^ulpExp2 (integer types: the type's reading, 2^0). Real's patterns
    // with exponent byte 0 are zeros whatever the other bits hold; unnormals
    // and pseudo-denormals have the value their bits denote. Nothing for
    // infinities and NaNs of any kind.
    std::optional<Dyadic> value;

    // Extended: the x87 (387 and later) refuses the pattern as an operand
    // with an invalid-operation exception: unnormals (pseudo-zeros too),
    // pseudo-infinities and pseudo-NaNs. The core's own arithmetic refuses
    // exactly these as well (it returns the indefinite and raises invalid).
    bool invalidOperand = false;

    // Integer types: the shown bytes read unsigned and in two's complement.
    uint32_t unsignedValue = 0;
    int32_t signedValue = 0;

    // The field of that kind, nothing when the type has none.
    constexpr std::optional<BitField> field(FieldKind kind) const {
        for (int i = 0; i < fieldCount; ++i)
            if (fields[static_cast<size_t>(i)].kind == kind) return fields[static_cast<size_t>(i)];
        return std::nullopt;
    }
};

// Bytes from..from+count-1 of `bytes` as a little-endian number (count at
// most 8); bytes past the end of the span count as zero.
constexpr uint64_t littleEndian(std::span<const uint8_t> bytes, size_t from, size_t count) {
    // A whole word of four or eight bytes in one load where the host's
    // order is this one (every machine the program runs on).
    if (!std::is_constant_evaluated() && std::endian::native == std::endian::little && from + count <= bytes.size()) {
        if (count == 8) {
            uint64_t w;
            std::memcpy(&w, bytes.data() + from, 8);
            return w;
        }
        if (count == 4) {
            uint32_t w;
            std::memcpy(&w, bytes.data() + from, 4);
            return w;
        }
    }
    uint64_t v = 0;
    for (size_t i = count; i-- > 0;) v = (v << 8) | (from + i < bytes.size() ? bytes[from + i] : 0u);
    return v;
}

// The low `count` bytes of `v` into out[from..from+count-1], little-endian:
// the inverse of littleEndian.
constexpr void putLittleEndian(uint64_t v, std::span<uint8_t> out, size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i) out[from + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bits low..low+width-1 of `bytes`, right-aligned (bit 0 the lowest bit of
// byte 0); the field must lie within eight bytes once shifted down to its
// first byte, as every layout's fields do.
constexpr uint64_t bitsAt(std::span<const uint8_t> bytes, int low, int width) {
    const auto from = static_cast<size_t>(low / 8);
    const uint64_t word = littleEndian(bytes, from, static_cast<size_t>((low % 8 + width + 7) / 8));
    return (word >> (low % 8)) & (width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1);
}

// The inverse: `value` into bits low..low+width-1, the other bits kept.
constexpr void putBitsAt(std::span<uint8_t> bytes, int low, int width, uint64_t value) {
    const auto from = static_cast<size_t>(low / 8);
    const auto count = static_cast<size_t>((low % 8 + width + 7) / 8);
    const uint64_t mask = (width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1) << (low % 8);
    const uint64_t word = (littleEndian(bytes, from, count) & ~mask) | ((value << (low % 8)) & mask);
    putLittleEndian(word, bytes, from, count);
}

// A floating decoding's fields, where the layout puts them and holding its
// sign, exponent, integer bit and fraction, with the layout's bias and
// widths.
constexpr void setFields(Decoded& d, const FloatLayout& f) {
    std::array<BitField, kMaxFields> fields{};
    int n = 0;
    const auto add = [&](FieldKind kind, int low, int width, uint64_t raw) {
        // Most significant first: in front of every field below it.
        int at = n++;
        for (; at > 0 && fields[static_cast<size_t>(at - 1)].lowBit < low; --at)
            fields[static_cast<size_t>(at)] = fields[static_cast<size_t>(at - 1)];
        fields[static_cast<size_t>(at)] = {kind, low, low + width - 1, raw};
    };
    add(FieldKind::Sign, f.signBit, 1, d.negative ? 1u : 0u);
    add(FieldKind::Exponent, f.expLow, f.expBits, d.biasedExponent);
    if (f.explicitInteger) add(FieldKind::IntegerBit, f.integerBit(), 1, d.integerBit);
    add(FieldKind::Fraction, f.fracLow, f.fracBits(), d.fraction);
    d.fields = fields;
    d.fieldCount = n;
    d.bias = f.bias;
    d.fractionBits = f.fracBits();
    d.precision = f.sigBits;
}

}  // namespace bitlayout
