/*
 * Splits a text into sign, digit runs and exponent in one forward pass; the runs are views into
 * the caller's buffer, which must outlive them.
 */
#include "core/text/floating_scan.h"

namespace bitlayout {

std::optional<FloatingText> scanFloating(std::string_view text, DecimalSeparator separator) {
    const char* p = text.data();
    const char* const end = p + text.size();
    FloatingText t;
    p = syntax::readSign(syntax::skipBlanks(p, end), end, t.negative);
    const char* const mantissa = p;
    const auto digits = [&] {
        const char* const first = p;
        p = syntax::skipDigits(p, end);
        return std::string_view(first, static_cast<size_t>(p - first));
    };
    t.integerDigits = digits();
    if (syntax::startsWith(p, end, separator.text())) {
        p += separator.text().size();
        t.fractionDigits = digits();
    }
    // A lone separator passes, since p has moved beyond it; "e5" fails here.
    if (p == mantissa) return std::nullopt;  // neither digits nor separator
    p = syntax::skipBlanks(syntax::readExponent(p, end, t.exponent), end);
    // Catches "1e5000" too: reading stops at 500 and leaves a 0.
    if (p != end) return std::nullopt;
    return t;
}

}  // namespace bitlayout
