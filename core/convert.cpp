#include "core/convert.h"

#include <optional>

#include "core/binary32.h"
#include "core/binary64.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/ext80.h"
#include "core/floating_syntax.h"
#include "core/ieee_binary.h"
#include "core/integers.h"
#include "core/real6.h"

namespace bitlayout {

namespace {

// A floating type's text into its stored form.
void convertFloatingInto(const TypeRow& row, const NumberInput& input, Conversion& c) {
    const Ext80 x = detail::parseFloatingOrNone(input.text, input.separator);
    if (detail::isNoFloating(x)) return reject(c, ConversionStatus::InvalidFloating);
    switch (row.form) {
        case StoredForm::Binary32: return storeBinary32(x, c);
        case StoredForm::Real6: return storeReal6(x, c);
        case StoredForm::Binary64: return storeBinary64(x, c);
        case StoredForm::Extended80: return storeExtended(x, c);
        case StoredForm::Integer: break;
    }
}

// Parses with the type's syntax and hands the value to its stored form.
void convertInto(const NumberInput& input, Conversion& c) {
    c.size = 0;
    const std::optional<TypeIndex> type = typeAt(input.typeIndex);
    if (!type) return reject(c, ConversionStatus::NoType);
    const TypeRow& row = typeRow(*type);
    if (row.kind == TypeKind::Integer) {
        const std::optional<int32_t> v = parseInteger(input.text);
        if (!v) return reject(c, ConversionStatus::InvalidInteger);
        return storeInteger(*v, row.written, c);
    }
    convertFloatingInto(row, input, c);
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
    // The integer types go straight from the parsed value to the bytes,
    // without a Conversion: their syntax is a few instructions, and filling
    // one and copying it out was a good part of their push.
    if (!isType(input.typeIndex)) return;
    const TypeRow& row = kCatalogue[static_cast<size_t>(input.typeIndex)];
    if (row.kind == TypeKind::Integer) [[likely]] {  // straight on: a taken branch costs a short text more than a long one
        const int64_t v = detail::parseIntegerOrNone(input.text);
        if (v == detail::kNoInteger) throw Error(conversionMessage(ConversionStatus::InvalidInteger, input.text));
        state.ValueBytes.writeInteger(static_cast<uint32_t>(v), row.written);
        return;
    }
    Conversion c;
    convertFloatingInto(row, input, c);
    if (c.status != ConversionStatus::Ok) throw Error(conversionMessage(c.status, input.text));
    state.ValueBytes.writeFirst(c.bytes, c.size);
}

}  // namespace bitlayout
