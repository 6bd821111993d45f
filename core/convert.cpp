#include "core/convert.h"

#include <algorithm>
#include <optional>

#include "core/binary32.h"
#include "core/binary64.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/floating_syntax.h"
#include "core/integers.h"
#include "core/real6.h"

namespace bitlayout {

namespace {

template <size_t N>
Conversion stored(const std::optional<std::array<uint8_t, N>>& bytes) {
    Conversion c;
    if (!bytes) {
        c.status = ConversionStatus::Overflow;
        return c;
    }
    c.status = ConversionStatus::Ok;
    std::copy(bytes->begin(), bytes->end(), c.bytes.begin());
    c.size = static_cast<int>(N);
    return c;
}

Conversion failed(ConversionStatus status) {
    Conversion c;
    c.status = status;
    return c;
}

}  // namespace

Conversion convert(const NumberInput& input) {
    const int type = input.typeIndex;
    if (!isType(type)) return failed(ConversionStatus::NoType);
    if (typeKind(type) == TypeKind::Integer) {
        const std::optional<int32_t> v = parseInteger(input.text);
        if (!v) return failed(ConversionStatus::InvalidInteger);
        Conversion c = stored(std::optional{integerBytes(*v)});
        c.size = writtenSize(type);
        return c;
    }
    const std::optional<Ext80> x = parseFloating(input.text, input.separator);
    if (!x) return failed(ConversionStatus::InvalidFloating);
    switch (type) {
        case 0: return stored(storeBinary32(*x));
        case 1: return stored(StoreReal6(*x));
        case 2: return stored(storeBinary64(*x));
        default: return stored(std::optional{x->bytes()});
    }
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
    const Conversion c = convert(input);
    if (c.status == ConversionStatus::NoType) return;
    if (c.status != ConversionStatus::Ok) throw Error(conversionMessage(c.status, input.text));
    state.ValueBytes.write(std::span<const uint8_t>(c.bytes.data(), static_cast<size_t>(c.size)));
}

}  // namespace bitlayout
