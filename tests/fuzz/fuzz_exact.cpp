// Exact values and conversion errors over arbitrary stored values and texts.
// Input: one byte picks the separator, eleven make a stored value (sign,
// significand, exponent across the Extended range), the rest is a typed text
// of at most kMaxText bytes.
//   - the short form holds the leading digits of the exact value, with "…"
//     exactly when more follow, and is the exact text when it is plain;
//   - the exact value, typed back, differs from the stored value by 0;
//   - for a typed text: stored - typed = error, and the typed value written
//     plain reads back as the same value.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"

namespace {

using namespace bitlayout;

void require(bool ok) {
    if (!ok) std::abort();
}

// The significant digits of a text in the plain or short shape; a cut short
// form keeps its trailing zeros, which are digits of the value.
std::string significantDigits(std::string_view text) {
    const bool cut = text.find("…") != std::string_view::npos;
    std::string digits;
    for (char c : text) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    while (!cut && !digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
}

// Separators that cannot be mistaken for part of a number, and some that can
// (the syntax takes any one character).
constexpr const char* kSeparators[] = {".", ",", "\u066B", " ", "e", "5", "-"};

bool plainSeparator(std::string_view s) { return s == "." || s == "," || s == "\u066B"; }

// Room for every shape of the syntax, with more digits than the conversion's
// accumulator keeps; a text of thousands of digits only makes an execution slower (a
// text of 4000 digits took about 70 ms, a short one a few).
constexpr size_t kMaxText = 100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12 || size > 12 + kMaxText) return 0;
    const std::string_view sepText = kSeparators[data[0] % std::size(kSeparators)];
    const DecimalSeparator separator = *DecimalSeparator::fromCharacter(sepText);
    uint64_t sig = 0;
    for (int i = 0; i < 8; ++i) sig |= uint64_t{data[1 + i]} << (8 * i);
    const auto exp2 = static_cast<int32_t>((data[9] | (data[10] << 8)) % (16384 + 16446)) - 16445;
    const Dyadic stored{(data[11] & 1) != 0, sig, exp2};
    const std::string_view text(reinterpret_cast<const char*>(data) + 12, size - 12);

    const std::string exact = exactDecimal(stored, DecimalSeparator{});
    const std::string shortText = shortForm(stored, DecimalSeparator{});
    const std::string all = significantDigits(exact), lead = significantDigits(shortText);
    const bool cut = shortText.find("…") != std::string::npos;
    require(all.compare(0, lead.size(), lead) == 0);
    require(cut == (all.size() > kShortFormDigits) && (cut ? lead.size() == kShortFormDigits : lead == all));
    // A whole short form without an exponent is the plain text itself.
    if (!cut && shortText.find('e') == std::string::npos) require(shortText == exact);

    // Expansions beyond the extended range do not read back (the digits
    // overflow while they are gathered); the others must, exactly.
    if (const auto back = conversionError(exact, DecimalSeparator{}, stored, exp2)) require(back->exact == "0");

    const std::optional<ConversionError> e = conversionError(text, separator, stored, exp2);
    if (!e) return 0;
    const std::optional<BigDecimal> typed = BigDecimal::fromFloatingText(text, separator);
    require(typed.has_value() && e->relative.has_value() == !typed->isZero());
    if (!plainSeparator(sepText)) return 0;
    const std::optional<BigDecimal> typedAgain = BigDecimal::fromFloatingText(e->typed.plainText(separator), separator);
    if (typedAgain) require(*typedAgain == *typed);
    if (const auto error = BigDecimal::fromFloatingText(e->exact, separator))
        require(BigDecimal::fromDyadic(stored) - *typed == *error);
    return 0;
}
