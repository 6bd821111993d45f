// A plain reading of the integer syntax for the fuzzers to check against:
// the value of the digits as a number, then a range check.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bitlayout::test {

inline std::optional<int32_t> referenceInteger(std::string_view t) {
    size_t i = t.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    t.remove_prefix(i);
    const bool hex = t.front() == '$';
    bool negative = false;
    if (hex) {
        t.remove_prefix(1);
    } else if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    for (char c : t) {
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && hexLetter)) return std::nullopt;
    }
    const size_t significant = t.find_first_not_of('0');
    if (significant == std::string_view::npos) return 0;
    t.remove_prefix(significant);
    if (t.size() > (hex ? 8u : 10u)) return std::nullopt;
    int64_t v = 0;
    for (char c : t) {
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * (hex ? 16 : 10) + d;
    }
    if (hex) return static_cast<int32_t>(static_cast<uint32_t>(v));
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace bitlayout::test
