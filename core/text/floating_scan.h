// The rules of the floating syntax, one piece a function: what counts as a
// blank, a sign, a digit, the separator and the exponent. scanFloating reads
// a text with them into its parts, for the exact value of a typed text; the
// conversion (core/text/floating_syntax.cpp) takes the digit, separator and
// exponent-stop rules from here and reads the rest in its own hot loop.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/text/separator.h"

namespace bitlayout::syntax {

// The exponent is read only while it stays below this before its last digit.
inline constexpr int kExponentStop = 500;

constexpr bool isDigit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'} < 10u; }
constexpr unsigned digitOf(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

// The end of the run of digits that starts at p, eight bytes a step while
// they are all digits: a byte is one when its high half is 3 and stays 3
// with 6 added (0x30..0x39 and no other; with every high half 3 no sum
// carries into the next byte).
inline const char* skipDigits(const char* p, const char* end) {
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u, kSixes = 0x0606060606060606u;
    while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        if ((((w & kHigh) ^ kThrees) | (((w + kSixes) & kHigh) ^ kThrees)) != 0) break;
        p += 8;
    }
    while (p != end && isDigit(*p)) ++p;
    return p;
}

// Leading zeros leave a value at 0, so a run of them is passed over sixteen
// bytes at a time (compared as two words, so the byte order does not matter).
inline const char* skipZeros(const char* p, const char* end) {
    constexpr uint64_t kEightZeros = 0x3030303030303030u;
    while (end - p >= 16) {
        uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 8, 8);
        if (((a ^ kEightZeros) | (b ^ kEightZeros)) != 0) break;
        p += 16;
    }
    while (p != end && *p == '0') ++p;
    return p;
}

// Blanks are code 32 only.
constexpr const char* skipBlanks(const char* p, const char* end) {
    while (p != end && *p == ' ') ++p;
    return p;
}

// An optional "+" or "-".
constexpr const char* readSign(const char* p, const char* end, bool& negative) {
    negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return p;
}

constexpr bool startsWith(const char* p, const char* end, std::string_view prefix) {
    if (static_cast<size_t>(end - p) < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (p[i] != prefix[i]) return false;
    return true;
}

// An optional exponent: "E" or "e", an optional sign, digits until the
// value reaches kExponentStop (what follows is left for the caller, who
// rejects it as not blank). None of its parts is required.
constexpr const char* readExponent(const char* p, const char* end, int64_t& exponent) {
    exponent = 0;
    if (p == end || (*p != 'E' && *p != 'e')) return p;
    bool negative = false;
    p = readSign(p + 1, end, negative);
    while (p != end && isDigit(*p)) {
        exponent = exponent * 10 + digitOf(*p++);
        if (exponent >= kExponentStop) break;
    }
    if (negative) exponent = -exponent;
    return p;
}

}  // namespace bitlayout::syntax

namespace bitlayout {

// A text of the floating syntax in its parts: leading blanks, an optional
// sign, digits with at most one separator (digits or the separator
// present), an optional exponent, trailing blanks.
struct FloatingText {
    bool negative = false;
    std::string_view integerDigits;   // before the separator
    std::string_view fractionDigits;  // after it
    int64_t exponent = 0;
};

// Nothing when the text does not match the syntax. Says nothing of the
// value's range, which parseFloating checks.
std::optional<FloatingText> scanFloating(std::string_view text, DecimalSeparator separator);

}  // namespace bitlayout
