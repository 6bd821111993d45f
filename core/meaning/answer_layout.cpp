#include "core/meaning/answer_layout.h"

#include <algorithm>

namespace bitlayout::answer_detail {

namespace {

constexpr int kMaxExponent = 4999;  // the largest exponent the syntax reads
// A number reads well plainly while its leading digit's decimal exponent
// lies in [kPlainFrom, kPlainTo): 0.0001 and 100000000000000 at the ends,
// no more than three zeros after the separator and no more than fifteen
// digits before it.
constexpr int kPlainFrom = -4, kPlainTo = 15;

int exponentChars(int e) {
    if (e == 0) return 0;
    int n = 1;
    for (int m = e < 0 ? -e : e; m >= 10; m /= 10) ++n;
    return 1 + (e < 0 ? 1 : 0) + n;
}

}  // namespace

LayoutList layouts(int n, int k) {
    LayoutList out;
    auto consider = [&](int f) {
        const int e = k + f;
        if (f < 0 || e > kMaxExponent || e < -kMaxExponent) return;
        for (const Layout& l : out)
            if (l.fraction == f) return;
        int chars = f == 0 ? n : (f < n ? n + 1 : 1 + f);
        chars += exponentChars(e);
        out.add({f, e, 0, chars});
    };
    if (k < 0) consider(-k);
    consider(0);
    consider(n);
    for (int e : {-9, -99, -999, -kMaxExponent}) consider(e - k);
    consider(1);  // a separator inside the digits, for odd separators
    consider(n - 1);
    std::stable_sort(out.begin(), out.end(), [](const Layout& a, const Layout& b) { return a.chars < b.chars; });
    return out;
}

int fewestChars(int n, int k) {
    const LayoutList all = layouts(n, k);
    return all.begin() == all.end() ? 0 : all.begin()->chars;
}

LayoutList preferredLayouts(int n, int k) {
    // The decimal exponent of the leading digit.
    const int lead = n - 1 + k;
    const bool plainReads = lead >= kPlainFrom && lead < kPlainTo;
    const Layout plain = k >= 0 ? Layout{0, 0, k, 0} : Layout{-k, 0, 0, 0};
    const Layout scientific{n - 1, lead, 0, 0};
    LayoutList out;
    auto add = [&](const Layout& l) {
        if (l.exponent > kMaxExponent || l.exponent < -kMaxExponent) return;
        if (std::find(out.begin(), out.end(), l) == out.end()) out.add(l);
    };
    add(plainReads ? plain : scientific);
    if (plainReads) add(scientific);
    add({0, k, 0, 0});
    if (!plainReads) add(plain);
    for (const Layout& l : layouts(n, k)) add(l);
    return out;
}

std::string render(bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep) {
    const int n = static_cast<int>(digits.size());
    std::string s;
    s.reserve(digits.size() + static_cast<size_t>(layout.fraction + layout.zeros) + 13);
    if (negative) s += '-';
    const int f = layout.fraction;
    if (f == 0) {
        s += digits;
        s.append(static_cast<size_t>(layout.zeros), '0');
    } else if (f < n) {
        s += digits.substr(0, static_cast<size_t>(n - f));
        s += sep.text();
        s += digits.substr(static_cast<size_t>(n - f));
    } else {
        s += '0';
        s += sep.text();
        s.append(static_cast<size_t>(f - n), '0');
        s += digits;
    }
    if (layout.exponent != 0) {
        s += 'e';
        s += std::to_string(layout.exponent);
    }
    return s;
}

}  // namespace bitlayout::answer_detail
