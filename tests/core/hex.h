// Bytes as the tests write them: two upper-case hex digits each, memory
// order, separated by one blank ("00 00 80 3F").
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

}  // namespace bitlayout::test
