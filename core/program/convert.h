// push: the typed number to the stored bytes of the selected type.
#pragma once

#include <string>
#include <string_view>

#include "core/program/catalogue.h"
#include "core/formats/conversion.h"
#include "core/arith/ext80.h"
#include "core/text/separator.h"
#include "core/program/state.h"

namespace bitlayout {

// What the user asked to convert: the selected type index (kNoType, or any
// index outside the catalogue, for no type), the number field's text as
// typed (UTF-8) and the decimal separator in force.
struct NumberInput {
    int typeIndex = kNoType;
    std::string_view text;
    DecimalSeparator separator;

    constexpr NumberInput() = default;
    constexpr NumberInput(int type, std::string_view typed, DecimalSeparator sep = {})
        : typeIndex(type), text(typed), separator(sep) {}
    constexpr NumberInput(TypeIndex type, std::string_view typed, DecimalSeparator sep = {})
        : typeIndex(toInt(type)), text(typed), separator(sep) {}
};

// The conversion without side effects, for callers that want a status.
Conversion convert(const NumberInput& input);

// A floating value in a floating stored form (Binary32, Real6, Binary64 or
// Extended80), rounded as a conversion rounds it, or Overflow.
void storeFloatingValue(StoredForm form, Ext80 x, Conversion& c);

// The message of a failed conversion, as the error carries it.
std::string conversionMessage(ConversionStatus status, std::string_view text);

// Converts and writes the bytes into state.ValueBytes. No type: does nothing.
// A rejected text raises Error with its message and writes nothing.
void push(ProgramState& state, const NumberInput& input);

}  // namespace bitlayout
