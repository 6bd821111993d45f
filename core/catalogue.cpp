/*
 * Holds a fixed table of types and answers lookups by index or by name. A row's position is the
 * type's index, which findType returns and the other functions take; an index that isType refuses
 * gets a neutral value instead of reading outside the table.
 */
#include "core/catalogue.h"

namespace bitlayout {

namespace {

struct TypeRow {
    std::string_view name;
    TypeKind kind;
    int written;
    uint16_t labels;
};

// Label n is bit n - 1, so n runs from 1 to 16: label(3) | label(7) is 0x04 | 0x40 = 0x44.
constexpr uint16_t label(int n) { return static_cast<uint16_t>(1u << (n - 1)); }

constexpr std::array<TypeRow, kTypeCount> kCatalogue{{
    {"Single", TypeKind::Floating, 4, label(3) | label(7)},
    {"Real", TypeKind::Floating, 6, label(4)},
    {"Double", TypeKind::Floating, 8, label(5) | label(7) | label(8)},
    {"Extended", TypeKind::Floating, 10, label(6) | label(7) | label(8) | label(9)},
    {"Byte", TypeKind::Integer, 1, 0},
    {"ShortInt", TypeKind::Integer, 1, label(1)},
    {"Word", TypeKind::Integer, 2, 0},
    {"Integer", TypeKind::Integer, 4, label(2)},
    {"LongInt", TypeKind::Integer, 4, label(3)},
}};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int writtenSize(int index) { return isType(index) ? kCatalogue[static_cast<size_t>(index)].written : 0; }

std::string_view typeName(int index) {
    return isType(index) ? kCatalogue[static_cast<size_t>(index)].name : std::string_view{};
}

// A refused index also gives Integer, so this answer alone does not show that the index is valid.
TypeKind typeKind(int index) {
    return isType(index) ? kCatalogue[static_cast<size_t>(index)].kind : TypeKind::Integer;
}

std::optional<int> findType(std::string_view name) {
    for (int i = 0; i < kTypeCount; ++i) {
        const std::string_view candidate = kCatalogue[static_cast<size_t>(i)].name;
        // Equal lengths keep name[j] and candidate[j] in range below and stop a prefix such as
        // "Int" from matching "Integer".
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j) same = asciiLower(candidate[j]) == asciiLower(name[j]);
        if (same) return i;
    }
    return std::nullopt;
}

// 0 means either a refused index or a type without labels, such as Byte.
uint16_t captionLabels(int index) {
    return isType(index) ? kCatalogue[static_cast<size_t>(index)].labels : 0;
}

}  // namespace bitlayout
