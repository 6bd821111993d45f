// The scanner of the floating syntax against the conversion, which reads
// the same syntax as it gathers the digits: on every text both accept or
// both reject (the conversion rejects also what overflows), and the parts
// are what the text writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text/floating_scan.h"
#include "core/text/floating_syntax.h"

namespace bitlayout {
namespace {

struct Case {
    const char* what;
    std::string text;
    std::optional<FloatingText> parts;  // nothing: rejected
};

std::string describe(const std::optional<FloatingText>& t) {
    if (!t) return "rejected";
    return std::string(t->negative ? "-" : "+") + "[" + std::string(t->integerDigits) + "][" +
           std::string(t->fractionDigits) + "]e" + std::to_string(t->exponent);
}

TEST(FloatingScan, AcceptsWhatTheConversionAccepts) {
    const DecimalSeparator comma = *DecimalSeparator::fromCharacter(",");
    const DecimalSeparator arabic = *DecimalSeparator::fromCharacter("\u066B");
    struct Row {
        Case c;
        DecimalSeparator separator;
    };
    const std::vector<Row> rows = {
        {{"plain", "12.5", FloatingText{false, "12", "5", 0}}, {}},
        {{"blanks around and a sign", "  -0.25e+3  ", FloatingText{true, "0", "25", 3}}, {}},
        {{"a separator alone is a number", ".", FloatingText{false, "", "", 0}}, {}},
        {{"a sign and a separator", "+.", FloatingText{false, "", "", 0}}, {}},
        {{"an exponent mark with no digits", "1e", FloatingText{false, "1", "", 0}}, {}},
        {{"an exponent sign with no digits", "1E-", FloatingText{false, "1", "", 0}}, {}},
        // The exponent stops at 500: the digit after it is not blank.
        {{"the exponent stops at 500, and 0 stays 0", "0e0500", FloatingText{false, "0", "", 500}}, {}},
        {{"a digit past the stop", "0e5000", std::nullopt}, {}},
        {{"only an exponent", "e5", std::nullopt}, {}},
        {{"a sign alone", "-", std::nullopt}, {}},
        {{"two separators", "1.2.3", std::nullopt}, {}},
        {{"a tab is no blank", "\t1", std::nullopt}, {}},
        {{"a blank inside", "1 2", std::nullopt}, {}},
        {{"two signs", "+-1", std::nullopt}, {}},
        {{"the other separator", "1.5", std::nullopt}, comma},
        {{"a comma separator", "1,5", FloatingText{false, "1", "5", 0}}, comma},
        {{"a two-byte separator", "1\u066B5", FloatingText{false, "1", "5", 0}}, arabic},
        {{"half of a two-byte separator", "1\xD9", std::nullopt}, arabic},
    };
    for (const auto& [c, separator] : rows) {
        const std::optional<FloatingText> t = scanFloating(c.text, separator);
        EXPECT_EQ(describe(t), describe(c.parts)) << c.what;
        EXPECT_EQ(t.has_value(), parseFloating(c.text, separator).has_value()) << c.what;
    }
    // The syntax, but beyond the extended range (about 1.19e4932): only
    // the conversion rejects it.
    const std::string huge = "1" + std::string(4940, '0');
    EXPECT_TRUE(scanFloating(huge, {}).has_value());
    EXPECT_FALSE(parseFloating(huge, {}).has_value());
}

// The runs are passed over a word at a time: every byte value, at every
// place of a run longer than two words, must end it exactly where a plain
// reading of the run ends it (a byte close to a digit, as '/' and ':', or
// one whose sum with 6 carries, as 0xFA, included).
TEST(FloatingScan, RunsEndAtTheFirstOtherByte) {
    for (int b = 0; b < 256; ++b)
        for (size_t at = 0; at < 24; ++at) {
            std::string digits(24, '7'), zeros(24, '0');
            digits[at] = zeros[at] = static_cast<char>(b);
            const bool digit = b >= '0' && b <= '9';
            const char* const d = digits.data();
            const char* const z = zeros.data();
            EXPECT_EQ(syntax::skipDigits(d, d + digits.size()) - d, digit ? 24 : static_cast<long>(at)) << b << " at " << at;
            EXPECT_EQ(syntax::skipZeros(z, z + zeros.size()) - z, b == '0' ? 24 : static_cast<long>(at)) << b << " at " << at;
        }
}

}  // namespace
}  // namespace bitlayout
