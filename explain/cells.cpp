/*
 * Builds the Russian phrases for one bit or byte: what a tooltip shows, what a screen reader says,
 * a byte's caption and the legend of fields. A bit is numbered from bit 0 of byte 0, so bit / 8
 * gives the byte and bit % 8 the place in it. Field and weight come from bitRole for a type and
 * bit, and the tooltip and the spoken text both put them into words through weightText. No state
 * is kept between calls.
 */
#include "explain/cells.h"

#include "explain/spoken.h"
#include "explain/words.h"

namespace bitlayout::explain {

// The minus belongs to a bit that counts negatively, as the top bit of a signed integer does:
// exponent 7 gives "-2^7". Callers test hasWeight first, so the empty result never leaves a
// dangling "вес".
std::string weightText(const BitRole& role) {
    if (!role.hasWeight) return {};
    return (role.negativeWeight ? "-" : "") + power(role.weightExp2);
}

std::string cellAbout(TypeIndex type, int bit) {
    const BitRole r = bitRole(static_cast<int>(type), bit);
    std::string out = "байт " + std::to_string(bit / 8) + ", бит " + std::to_string(bit);
    if (r.field != FieldKind::Bits) out += " · " + std::string(fieldName(r.field));
    if (r.hasWeight) out += " · вес " + weightText(r);
    return out;
}

std::string_view emptyCell() { return "пусто"; }

std::string cellName(int bit, std::string_view cell) {
    return "байт " + std::to_string(bit / 8) + ", бит " + std::to_string(bit) + ": " +
           std::string(cell.empty() ? emptyCell() : cell);
}

std::string cellSpoken(std::optional<TypeIndex> type, int bit, std::string_view cell) {
    std::string out = cellName(bit, cell);
    // Without a type a bit has no field or weight, so the name and content are all there is to
    // say.
    if (!type) return out;
    const BitRole r = bitRole(static_cast<int>(*type), bit);
    if (r.field != FieldKind::Bits) out += ", " + std::string(fieldName(r.field));
    if (r.hasWeight) out += ", вес " + spokenText(weightText(r));
    return out;
}

std::string cellPlace(int bit) {
    const int place = bit % 8;
    std::string out = "разряд " + std::to_string(place) + " байта " + std::to_string(bit / 8);
    if (place == 7) out += ", старший";
    if (place == 0) out += ", младший";
    return out;
}

std::string gridName(int byte) { return "байт " + std::to_string(byte); }

std::string gridAbout(int byte) {
    // For byte 3 this is 3 * 8 + 7 = 31 down to 24.
    return "биты " + std::to_string(byte * 8 + 7) + "–" + std::to_string(byte * 8) + ", старший слева";
}

std::string byteCaption(int byte, std::optional<uint8_t> value) {
    std::string out = "байт " + std::to_string(byte);
    if (!value) return out;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // High half first: 0x3F gives '3' from the shift and 'F' from the mask.
    return out + ": " + kDigits[*value >> 4] + kDigits[*value & 15];
}

std::vector<LegendEntry> legend(TypeIndex type) {
    if (typeKind(type) != TypeKind::Floating) return {};
    std::vector<LegendEntry> out;
    for (const FieldKind f : {FieldKind::Sign, FieldKind::Exponent, FieldKind::IntegerBit, FieldKind::Fraction}) {
        bool present = false;
        // The scan ends at the first bit of the field, and a field that no bit of the type has
        // gets no entry.
        for (int bit = 0; bit < typeSize(type) * 8 && !present; ++bit) present = bitRole(static_cast<int>(type), bit).field == f;
        if (present) out.push_back({f, std::string(fieldName(f))});
    }
    return out;
}

}  // namespace bitlayout::explain
