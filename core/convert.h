// push: the typed number to the stored bytes of the selected type.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/separator.h"
#include "core/state.h"

namespace bitlayout {

// What the user asked to convert: the selected type index, the number
// field's text as typed (UTF-8) and the decimal separator in force.
struct NumberInput {
    int typeIndex = -1;
    std::string_view text;
    DecimalSeparator separator;
};

enum class ConversionStatus {
    Ok,
    NoType,           // nothing selected: nothing to convert
    InvalidInteger,
    InvalidFloating,
    Overflow,
};

struct Conversion {
    ConversionStatus status = ConversionStatus::NoType;
    std::array<uint8_t, ValueBuffer::kSize> bytes{};
    int size = 0;  // bytes written: the type's written size when Ok
};

// The conversion without side effects, for callers that want a status.
Conversion convert(const NumberInput& input);

// The message of a failed conversion, as the error carries it.
std::string conversionMessage(ConversionStatus status, std::string_view text);

// Converts and writes the bytes into state.ValueBytes. No type: does nothing.
// A rejected text raises Error with its message and writes nothing.
void push(ProgramState& state, const NumberInput& input);

}  // namespace bitlayout
