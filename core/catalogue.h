// The nine types in the order of the type selector, and what each one shows.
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

enum class TypeKind { Floating, Integer };

inline constexpr std::array<uint8_t, kTypeCount> TypeSizes{4, 6, 8, 10, 1, 1, 2, 2, 4};

constexpr bool isType(int index) { return index >= 0 && index < kTypeCount; }

// Bytes shown and compared; 0 for no type.
constexpr int typeSize(int index) { return isType(index) ? TypeSizes[static_cast<size_t>(index)] : 0; }

// Bytes a conversion writes ("Integer" writes four, shows two).
int writtenSize(int index);

// The list name ("Single" ... "LongInt"); empty for no type.
std::string_view typeName(int index);

TypeKind typeKind(int index);

// The index of a list name, compared without regard to ASCII case.
std::optional<int> findType(std::string_view name);

// The caption labels of a type as a bit set: bit L-1 stands for Label L.
//   Single: 3 (sign in grid 4), 7 (significand under grids 1..3)
//   Real: 4 (sign in grid 6)
//   Double: 5 (sign in grid 8), 7, 8 (significand under grids 1..7)
//   Extended: 6 (sign in grid 10), 7, 8, 9 (significand under grids 1..8)
//   ShortInt: 1, Integer: 2, LongInt: 3; Byte, Word and no type: none.
uint16_t captionLabels(int index);

}  // namespace bitlayout
