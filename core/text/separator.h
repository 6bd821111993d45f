// The decimal separator of floating input: one character, held as its UTF-8
// bytes so that a non-ASCII symbol (U+066B, U+2396, ...) works like ".".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bitlayout {

class DecimalSeparator {
public:
    constexpr DecimalSeparator() : bytes_{'.', 0, 0, 0}, size_(1) {}

    // The separator for `text` when it is exactly one UTF-8 encoded
    // character, nothing otherwise.
    static std::optional<DecimalSeparator> fromCharacter(std::string_view text);

    // A separator a person chose (the companion's --decimal-separator, the
    // page's argument): one character that the floating syntax cannot also
    // read as a digit, a sign, the exponent's letter or a blank ("1e5" with
    // "e" would be ambiguous), and no control character, which would not
    // show in the printed numbers. Nothing otherwise; kChosenSeparatorHint
    // says why.
    static std::optional<DecimalSeparator> fromChoice(std::string_view text);

    // The rule for the locale's decimal symbol: that symbol when it is one
    // character, "." otherwise (also when the locale gives none).
    static DecimalSeparator fromLocaleSymbol(std::string_view symbol);

    constexpr std::string_view text() const { return {bytes_, size_}; }

    friend bool operator==(const DecimalSeparator& a, const DecimalSeparator& b) {
        return a.text() == b.text();
    }

private:
    char bytes_[4];
    uint8_t size_;
};

inline constexpr std::string_view kChosenSeparatorHint =
    "--decimal-separator takes one character, not a digit, a sign, e, E or a blank";

// Length of the UTF-8 sequence that starts `text`, or 0 when it does not
// start with a well-formed one.
size_t utf8SequenceLength(std::string_view text);

}  // namespace bitlayout
