#include "core/convert.h"

#include <algorithm>
#include <optional>

#include "core/binary32.h"
#include "core/binary64.h"
#include "core/ieee_binary.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/floating_syntax.h"
#include "core/integers.h"
#include "core/real6.h"

namespace bitlayout {

namespace {

// The results are written in place, byte by byte, and never copied as a
// whole: a wide copy of bytes just stored one at a time stalls on the
// store buffer, which cost a third of a conversion.

// The low N bytes of `bits`, little-endian. With N fixed the compiler
// merges the byte stores into one.
template <int N>
void putBytes(uint64_t bits, Conversion& c) {
    for (int i = 0; i < N; ++i) c.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}

void storeBits(uint64_t bits, int size, Conversion& c) {
    c.status = ConversionStatus::Ok;
    c.size = size;
    switch (size) {
        case 1: putBytes<1>(bits, c); break;
        case 2: putBytes<2>(bits, c); break;
        case 4: putBytes<4>(bits, c); break;
        default: putBytes<8>(bits, c); break;
    }
}

void storeIeee(Ext80 x, const IeeeTraits& format, Conversion& c) {
    const IeeeRounding r = roundToIeee(x, format);
    if (r.overflow) {
        c.status = ConversionStatus::Overflow;
        return;
    }
    storeBits(r.bits, format.bytes, c);
}

void storeReal(Ext80 x, Conversion& c) {
    const std::optional<std::array<uint8_t, 6>> bytes = StoreReal6(x);
    if (!bytes) {
        c.status = ConversionStatus::Overflow;
        return;
    }
    c.status = ConversionStatus::Ok;
    c.size = 6;
    std::copy(bytes->begin(), bytes->end(), c.bytes.begin());
}

void convertInto(const NumberInput& input, Conversion& c) {
    c.size = 0;
    const int type = input.typeIndex;
    if (!isType(type)) {
        c.status = ConversionStatus::NoType;
        return;
    }
    if (typeKind(type) == TypeKind::Integer) {
        const std::optional<int32_t> v = parseInteger(input.text);
        if (!v) {
            c.status = ConversionStatus::InvalidInteger;
            return;
        }
        storeBits(static_cast<uint32_t>(*v), writtenSize(type), c);
        return;
    }
    const std::optional<Ext80> x = parseFloating(input.text, input.separator);
    if (!x) {
        c.status = ConversionStatus::InvalidFloating;
        return;
    }
    switch (type) {
        case 0: storeIeee(*x, kBinary32, c); return;
        case 1: storeReal(*x, c); return;
        case 2: storeIeee(*x, kBinary64, c); return;
        default:
            storeBits(x->sig, 8, c);
            c.bytes[8] = static_cast<uint8_t>(x->signExp);
            c.bytes[9] = static_cast<uint8_t>(x->signExp >> 8);
            c.size = 10;
            return;
    }
}

}  // namespace

Conversion convert(const NumberInput& input) {
    Conversion c;
    convertInto(input, c);
    return c;
}

std::string conversionMessage(ConversionStatus status, std::string_view text) {
    switch (status) {
        case ConversionStatus::InvalidInteger: return invalidIntegerMessage(text);
        case ConversionStatus::InvalidFloating: return invalidFloatingMessage(text);
        case ConversionStatus::Overflow: return std::string(kOverflowMessage);
        case ConversionStatus::NoType: return std::string(kNoTypeMessage);
        case ConversionStatus::Ok: break;
    }
    return {};
}

void push(ProgramState& state, const NumberInput& input) {
    Conversion c;
    convertInto(input, c);
    if (c.status == ConversionStatus::NoType) return;
    if (c.status != ConversionStatus::Ok) throw Error(conversionMessage(c.status, input.text));
    state.ValueBytes.write(std::span<const uint8_t>(c.bytes.data(), static_cast<size_t>(c.size)));
}

}  // namespace bitlayout
