// The layouts of an answer's digits: where the separator goes, how many
// zeros lead after it or follow the digits, and the exponent that remains
// for the scale.
//
// The answer is written as a person would write the number: plain while
// its leading digit lies between 10^-4 and 10^15 ("0.1", "-19949341667.2",
// "1000"), otherwise one digit before the separator and an exponent
// ("1.73578e-28"), with a zero before a separator that no digit precedes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/meaning/answer.h"
#include "core/text/separator.h"

namespace bitlayout::answer_detail {

// n digits at scale k written with `fraction` digits after the separator
// (leading zeros added when that exceeds n), `zeros` more written after the
// digits, and the exponent that remains: k = exponent - fraction - zeros.
struct Layout {
    int fraction = 0;
    int exponent = 0;
    int zeros = 0;
    int chars = 0;
    friend bool operator==(const Layout& a, const Layout& b) {
        return a.fraction == b.fraction && a.exponent == b.exponent && a.zeros == b.zeros;
    }
};

// A few layouts, in a fixed array: the search asks for them at every text it
// considers, so they are not allocated.
class LayoutList {
public:
    void add(const Layout& l) {
        if (size_ < items_.size()) items_[size_++] = l;
    }
    Layout* begin() { return items_.data(); }
    Layout* end() { return items_.data() + size_; }
    const Layout* begin() const { return items_.data(); }
    const Layout* end() const { return items_.data() + size_; }

private:
    // layouts() places the separator at most nine ways; preferredLayouts
    // adds at most three more.
    std::array<Layout, 12> items_{};
    size_t size_ = 0;
};

// The layouts to try for n digits at scale k, in order of preference; the
// first that push reads back as the shown bits is the answer. Every layout
// of the same digits at the same scale gives the same value, except that
// written-out zeros are digits to the accumulation and a separator can be
// part of the syntax (a digit, "e"); so the order is:
//   1. the natural layout (plain or with an exponent, as above);
//   2. for a plain one, the layout with one digit before the separator;
//   3. the digits as an integer with the exponent ("173578e-33");
//   4. for one with an exponent, the plain layout;
//   5. every other layout of layouts() below, fewest characters first.
LayoutList preferredLayouts(int n, int k);

// The first of them alone, which nearly every answer takes: the others are
// made only when it does not read back.
Layout naturalLayout(int n, int k);

// The layouts of n digits at scale k without written-out zeros, fewest
// characters first (the count without a leading zero); between
// equally long ones: no exponent, then no separator, then the exponents
// where its length changes.
LayoutList layouts(int n, int k);

// Characters of the shortest layout of n digits at scale k: the search
// breaks ties between digit strings of equal length with it.
int fewestChars(int n, int k);

std::string render(bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep);
// The natural layout of the n digits of d (below 10^19) at scale k written
// over `out`, as render(negative, its digits, naturalLayout(n, k), sep)
// writes it, without the general writer's pieces; returns the layout.
Layout renderNaturalInto(AnswerText& out, bool negative, uint64_t d, int n, int k, DecimalSeparator sep);

// The same text written over `out` (in place up to its inline length).
void renderInto(AnswerText& out, bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep);

}  // namespace bitlayout::answer_detail
