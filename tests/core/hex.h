// Bytes as the tests write them: two upper-case hex digits each, memory
// order, separated by one blank ("00 00 80 3F").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bitlayout::test {

inline std::string hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// The bytes of a text hex() writes: memory order, "00 00 80 3F".
inline std::vector<uint8_t> bytesFromHex(std::string_view text) {
    const auto digit = [](char c) { return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 3) bytes.push_back(static_cast<uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
    return bytes;
}

// Shown bits written as hex digits, most significant first, the way a
// pattern is read off the grids ("3F800000", "FFFF C000000000000000"):
// the bytes in memory order. Blanks are ignored.
inline std::vector<uint8_t> bytesFromBits(std::string_view hexDigits) {
    std::vector<uint8_t> nibbles;
    for (char c : hexDigits) {
        if (c == ' ') continue;
        nibbles.push_back(static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10));
    }
    std::vector<uint8_t> bytes;
    for (size_t i = nibbles.size(); i >= 2; i -= 2)
        bytes.push_back(static_cast<uint8_t>(nibbles[i - 2] << 4 | nibbles[i - 1]));
    return bytes;
}

}  // namespace bitlayout::test
