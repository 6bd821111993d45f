// What the faces say about single bits and bytes: each cell's tooltip, the
// caption under each byte, the legend of the fields' colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/bit_role.h"
#include "core/program/catalogue.h"

namespace bitlayout::explain {

// A bit's weight in its field: "2^-3", "-2^7"; empty for a floating sign bit.
std::string weightText(const BitRole& role);

// "байт 3, бит 30 · порядок · вес 2^7"; a plain integer bit names no field.
std::string cellAbout(TypeIndex type, int bit);

// What a screen reader says of a cell never written: "пусто".
std::string_view emptyCell();

// "байт 3: 3F", or "байт 3" while its cells hold no whole byte.
std::string byteCaption(int byte, std::optional<uint8_t> value);

// What a screen reader names a bit cell and its grid by: "байт 3, бит 30: 1",
// "разряд 6 байта 3", "байт 3", "биты 31–24, старший слева". `bit` counts
// from bit 0 of byte 0; `cell` is what the cell holds ("" when empty).
std::string cellName(int bit, std::string_view cell);
std::string cellPlace(int bit);

// What a voice says of a cell: its name and, for a type, the bit's field
// and weight, "байт 3, бит 29: 0, порядок, вес два в степени шесть".
std::string cellSpoken(std::optional<TypeIndex> type, int bit, std::string_view cell);
std::string gridName(int byte);
std::string gridAbout(int byte);

struct LegendEntry {
    FieldKind field;
    std::string name;
};

// The fields of a floating type in the order they stand, most significant
// first; nothing for an integer type, whose bits are one field.
std::vector<LegendEntry> legend(TypeIndex type);

}  // namespace bitlayout::explain
