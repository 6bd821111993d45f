// The layouts of an answer's digits: where the separator goes, how many
// zeros lead after it, and the exponent that remains for the scale.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/separator.h"

namespace bitlayout::answer_detail {

// n digits at scale k written with `fraction` digits after the separator
// (leading zeros added when that exceeds n) and the exponent that remains.
struct Layout {
    int fraction = 0;
    int exponent = 0;
    int chars = 0;
};

// The layouts of n digits at scale k, fewest characters first; between
// equally long ones: no exponent, then no separator, then the exponents
// where its length changes.
std::vector<Layout> layouts(int n, int k);

// Characters of the shortest layout of n digits at scale k.
int fewestChars(int n, int k);

std::string render(bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep);

}  // namespace bitlayout::answer_detail
