// A count or a seed as the companion's options and the window's fields
// take it: decimal digits only (no sign, blank or "$"), from `low` to
// `high`; nothing otherwise.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bitlayout {

inline std::optional<uint64_t> wholeNumber(std::string_view text, uint64_t low, uint64_t high) {
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace bitlayout
