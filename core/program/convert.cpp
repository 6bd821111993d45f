#include "core/program/convert.h"

#include <optional>

#include "core/formats/codec.h"
#include "core/program/catalogue.h"
#include "core/program/errors.h"
#include "core/arith/ext80.h"
#include "core/text/floating_syntax.h"
#include "core/formats/integers.h"

namespace bitlayout {

namespace {

// The stored form of x through `out`, as the codecs' store describes it
// (core/formats/codec.h). Every form goes from the value's registers to its
// bytes in one or two stores.
template <class Out>
[[gnu::always_inline]] inline void storeFloating(StoredForm form, Ext80 x, Out& out) {
    withFloatingCodec(form, [&](auto codec) { codec.store(x, out); });
}

// Into a Conversion, for convert() and storeFloatingValue().
struct ToConversion {
    Conversion& c;
    template <size_t N>
    void put(uint64_t bits, int at) { putBytes<N>(bits, c, at); }
    void done(int size) { accept(c, size); }
    void overflow() { reject(c, ConversionStatus::Overflow); }
};

// Straight into ValueBytes, for push; an overflow raises the error.
struct ToValueBytes {
    ValueBuffer& bytes;
    template <size_t N>
    void put(uint64_t bits, int at) { bytes.put<N>(bits, static_cast<size_t>(at)); }
    void done(int) {}
    [[noreturn]] void overflow() { throw Error(std::string(kOverflowMessage)); }
};

// A floating type's text into its stored form.
void convertFloatingInto(const TypeRow& row, const NumberInput& input, Conversion& c) {
    const Ext80 x = detail::parseFloatingOrNone(input.text, input.separator);
    if (detail::isNoFloating(x)) return reject(c, ConversionStatus::InvalidFloating);
    storeFloatingValue(row.form, x, c);
}

// The same into ValueBytes, with no Conversion in between.
void pushFloating(ProgramState& state, const TypeRow& row, const NumberInput& input) {
    const Ext80 x = detail::parseFloatingOrNone(input.text, input.separator);
    if (detail::isNoFloating(x)) throw Error(invalidFloatingMessage(input.text));
    ToValueBytes out{state.ValueBytes};
    storeFloating(row.form, x, out);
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

void storeFloatingValue(StoredForm form, Ext80 x, Conversion& c) {
    ToConversion out{c};
    storeFloating(form, x, out);
}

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
    pushFloating(state, row, input);
}

}  // namespace bitlayout
