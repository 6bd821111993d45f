/*
 * Validates one UTF-8 character and stores its bytes as the decimal separator. Every factory goes
 * through fromCharacter, which relies on utf8SequenceLength to reject malformed input; fromChoice
 * then narrows the result, while fromLocaleSymbol replaces a failure with the default ".".
 */
#include "core/text/separator.h"

namespace bitlayout {

size_t utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    size_t len;
    uint32_t cp;
    if (b0 < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only start overlong forms, so excluding them here spares two-byte
    // sequences the later range check.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: D9 AB gives 0x19, then 0x640 | 0x2B = 0x66B.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

std::optional<DecimalSeparator> DecimalSeparator::fromCharacter(std::string_view text) {
    const size_t len = utf8SequenceLength(text);
    // Comparing with the full size rejects trailing text, so ".," fails although its first
    // character is valid.
    if (len == 0 || len != text.size()) return std::nullopt;
    DecimalSeparator s;
    for (size_t i = 0; i < len; ++i) s.bytes_[i] = text[i];
    s.size_ = static_cast<uint8_t>(len);
    return s;
}

std::optional<DecimalSeparator> DecimalSeparator::fromChoice(std::string_view text) {
    const std::optional<DecimalSeparator> s = fromCharacter(text);
    // Multi-byte characters skip the ASCII exclusions below.
    if (!s || s->text().size() != 1) return s;
    const auto c = static_cast<unsigned char>(s->text()[0]);
    if (c < 0x21 || c == 0x7F || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E') return std::nullopt;
    return s;
}

DecimalSeparator DecimalSeparator::fromLocaleSymbol(std::string_view symbol) {
    return fromCharacter(symbol).value_or(DecimalSeparator{});
}

}  // namespace bitlayout
