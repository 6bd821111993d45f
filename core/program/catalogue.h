// The nine types in the order of the type selector, and what each one shows:
// the one table of per-type facts (name, kind, stored form, byte counts,
// captions) that every other part reads.
//
//   index  name       kind      shown  written  stored form
//   0      Single     floating  4      4        IEEE 754 binary32
//   1      Real       floating  6      6        6-byte real
//   2      Double     floating  8      8        IEEE 754 binary64
//   3      Extended   floating  10     10       80-bit extended
//   4      Byte       integer   1      1        low 8 bits of a 32-bit integer
//   5      ShortInt   integer   1      1        low 8 bits
//   6      Word       integer   2      2        low 16 bits
//   7      Integer    integer   2      4        all 32 bits, two of them shown
//   8      LongInt    integer   4      4        all 32 bits
//
// Index -1 (and any index outside 0..8) means no type, of size 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bitlayout {

inline constexpr int kNoType = -1;
inline constexpr int kTypeCount = 9;
inline constexpr int kGridCount = 10;    // byte grids 1..10, grid k shows byte k-1
inline constexpr int kGridColumns = 8;   // column c shows bit 7-c
inline constexpr int kCaptionLabelCount = 9;

// The selector's items; the number is the index the selector reports.
enum class TypeIndex : int { Single = 0, Real, Double, Extended, Byte, ShortInt, Word, Integer, LongInt };

constexpr int toInt(TypeIndex t) { return static_cast<int>(t); }

enum class TypeKind { Floating, Integer };

// The codec that reads and writes a type's bytes.
enum class StoredForm {
    Binary32,    // core/binary32.h
    Real6,       // core/real6.h
    Binary64,    // core/binary64.h
    Extended80,  // core/ext80.h
    Integer,     // core/integers.h: the low bytes of a 32-bit two's complement value
};

struct TypeRow {
    TypeIndex index;
    std::string_view name;
    TypeKind kind;
    StoredForm form;
    int shown;        // bytes shown and compared
    int written;      // bytes a conversion writes
    bool signedRead;  // an integer type whose top shown bit is a sign
    uint16_t labels;  // caption labels shown, bit L-1 for Label L
};

namespace detail {
constexpr uint16_t label(int n) { return static_cast<uint16_t>(1u << (n - 1)); }
}  // namespace detail

// The caption labels per type:
//   Single: 3 (sign in grid 4), 7 (significand under grids 1..3)
//   Real: 4 (sign in grid 6)
//   Double: 5 (sign in grid 8), 7, 8 (significand under grids 1..7)
//   Extended: 6 (sign in grid 10), 7, 8, 9 (significand under grids 1..8)
//   ShortInt: 1, Integer: 2, LongInt: 3; Byte and Word: none.
inline constexpr std::array<TypeRow, kTypeCount> kCatalogue{{
    {TypeIndex::Single, "Single", TypeKind::Floating, StoredForm::Binary32, 4, 4, false,
     detail::label(3) | detail::label(7)},
    {TypeIndex::Real, "Real", TypeKind::Floating, StoredForm::Real6, 6, 6, false, detail::label(4)},
    {TypeIndex::Double, "Double", TypeKind::Floating, StoredForm::Binary64, 8, 8, false,
     detail::label(5) | detail::label(7) | detail::label(8)},
    {TypeIndex::Extended, "Extended", TypeKind::Floating, StoredForm::Extended80, 10, 10, false,
     detail::label(6) | detail::label(7) | detail::label(8) | detail::label(9)},
    {TypeIndex::Byte, "Byte", TypeKind::Integer, StoredForm::Integer, 1, 1, false, 0},
    {TypeIndex::ShortInt, "ShortInt", TypeKind::Integer, StoredForm::Integer, 1, 1, true, detail::label(1)},
    {TypeIndex::Word, "Word", TypeKind::Integer, StoredForm::Integer, 2, 2, false, 0},
    {TypeIndex::Integer, "Integer", TypeKind::Integer, StoredForm::Integer, 2, 4, true, detail::label(2)},
    {TypeIndex::LongInt, "LongInt", TypeKind::Integer, StoredForm::Integer, 4, 4, true, detail::label(3)},
}};

constexpr bool isType(int index) { return index >= 0 && index < kTypeCount; }

// The row of a type; rows are in index order.
constexpr const TypeRow& typeRow(TypeIndex t) { return kCatalogue[static_cast<size_t>(t)]; }

// The type of a selector index, nothing for no type.
constexpr std::optional<TypeIndex> typeAt(int index) {
    if (!isType(index)) return std::nullopt;
    return static_cast<TypeIndex>(index);
}

inline constexpr std::array<uint8_t, kTypeCount> TypeSizes{4, 6, 8, 10, 1, 1, 2, 2, 4};

// Bytes shown and compared; 0 for no type.
constexpr int typeSize(int index) { return isType(index) ? TypeSizes[static_cast<size_t>(index)] : 0; }
constexpr int typeSize(TypeIndex t) { return typeRow(t).shown; }

// Bytes a conversion writes ("Integer" writes four, shows two); 0 for no type.
constexpr int writtenSize(int index) { return isType(index) ? kCatalogue[static_cast<size_t>(index)].written : 0; }
constexpr int writtenSize(TypeIndex t) { return typeRow(t).written; }

// The list name ("Single" ... "LongInt"); empty for no type.
constexpr std::string_view typeName(int index) {
    return isType(index) ? kCatalogue[static_cast<size_t>(index)].name : std::string_view{};
}
constexpr std::string_view typeName(TypeIndex t) { return typeRow(t).name; }

constexpr TypeKind typeKind(int index) {
    return isType(index) ? kCatalogue[static_cast<size_t>(index)].kind : TypeKind::Integer;
}
constexpr TypeKind typeKind(TypeIndex t) { return typeRow(t).kind; }

constexpr StoredForm storedForm(TypeIndex t) { return typeRow(t).form; }

// The index of a list name, compared without regard to ASCII case.
std::optional<int> findType(std::string_view name);

// The caption labels of a type as a bit set: bit L-1 stands for Label L
// (see the table above); none for no type.
constexpr uint16_t captionLabels(int index) {
    return isType(index) ? kCatalogue[static_cast<size_t>(index)].labels : 0;
}
constexpr uint16_t captionLabels(TypeIndex t) { return typeRow(t).labels; }

// The captions' words: over the sign bit, and on the dashed line under the
// significand.
inline constexpr std::string_view kSignBitCaption = "знаковый бит";
inline constexpr std::string_view kSignificandCaption = "МАНТИССА";

// Where each caption label stands, in grid units. Grid k lies left of grid
// k-1 on screen and column 0 is a grid's leftmost cell, so the byte grids
// read as one row of bits, most significant first.
struct GridCell {
    int grid;    // 1..10
    int column;  // 0..7
};

enum class CaptionRole { SignBit, Significand };

struct CaptionPlace {
    CaptionRole role;
    // A sign-bit caption stands over one cell, column 0 of the grid holding
    // the type's top byte: first == last. A significand piece lies under the
    // cells from `first` (its left end on screen) to `last` (its right end).
    GridCell first;
    GridCell last;
};

// Labels 1..9, in order. The three significand pieces join into one line:
// Label7 under grids 1..3, Label8 under grids 4..6 and the right half of
// grid 7, Label9 under grid 8 and the left half of grid 7.
inline constexpr std::array<CaptionPlace, kCaptionLabelCount> kCaptionPlaces{{
    {CaptionRole::SignBit, {1, 0}, {1, 0}},
    {CaptionRole::SignBit, {2, 0}, {2, 0}},
    {CaptionRole::SignBit, {4, 0}, {4, 0}},
    {CaptionRole::SignBit, {6, 0}, {6, 0}},
    {CaptionRole::SignBit, {8, 0}, {8, 0}},
    {CaptionRole::SignBit, {10, 0}, {10, 0}},
    {CaptionRole::Significand, {3, 0}, {1, 7}},
    {CaptionRole::Significand, {7, 4}, {4, 7}},
    {CaptionRole::Significand, {8, 0}, {7, 3}},
}};

// Label L's place, L = 1..9.
constexpr const CaptionPlace& captionPlace(int label) { return kCaptionPlaces[static_cast<size_t>(label - 1)]; }

}  // namespace bitlayout
