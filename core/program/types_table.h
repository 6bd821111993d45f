// The data types table: the nine types with the widths of their parts in
// bits. Latin texts: "znak" sign, "poryadok" exponent, "vsego" total; the
// 6-byte real's exponent and significand widths are left as "?".
#pragma once

#include <array>
#include <string_view>

namespace bitlayout {

inline constexpr int kTypesTableRows = 10;
inline constexpr int kTypesTableColumns = 5;

// Indexed [row][column]; an empty text is an empty cell.
inline constexpr std::array<std::array<std::string_view, kTypesTableColumns>, kTypesTableRows> kTypesTable{{
    {"type", "znak", "poryadok", "mantissa", "vsego"},
    {"single", "+", "8", "23", "32"},
    {"real", "+", "?", "?", "48"},
    {"double", "+", "11", "52", "64"},
    {"extended", "+", "15", "64", "80"},
    {"byte", "", "", "", "8"},
    {"shortint", "+", "", "", "8"},
    {"word", "", "", "", "16"},
    {"integer", "+", "", "", "16"},
    {"longint", "+", "", "", "32"},
}};

}  // namespace bitlayout
