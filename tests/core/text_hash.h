// FNV-1a, 64 bits: lets a test hold a text of thousands of digits as one
// number computed independently (Python gives the same value for the same
// bytes).
#pragma once

#include <cstdint>
#include <string_view>

namespace bitlayout::test {

inline uint64_t fnv1a(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325u;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3u;
    }
    return h;
}

}  // namespace bitlayout::test
