#include "core/integers.h"

#include <cstddef>

namespace bitlayout {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Significant decimal digits a magnitude may have: a value before its
// eleventh one is at least 10^9 > 214748364, so that digit rejects the text.
constexpr ptrdiff_t kMaxDigits = 10;

}  // namespace

namespace detail {

int64_t parseIntegerOrNone(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') ++p;
    if (p == end) return kNoInteger;
    if (*p == '$') {
        if (++p == end) return kNoInteger;
        uint32_t v = 0;
        for (; p != end; ++p) {
            const int d = hexDigit(*p);
            if (d < 0 || v > 0x0FFFFFFFu) return kNoInteger;  // leading zeros are free
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(v);  // the pattern itself: $FFFFFFFF is -1
    }
    const char first = *p;
    bool negative = false;
    if (first == '+' || first == '-') {
        negative = first == '-';
        if (++p == end) return kNoInteger;
    }
    // Leading zeros are free; then at most ten digits, gathered in 64 bits
    // without a check per digit against the range checked below. More than
    // ten characters left is an eleventh digit or one that is not a digit,
    // rejected either way, so the loop can run to the end of the text.
    while (p != end && *p == '0') ++p;
    if (end - p > kMaxDigits) return kNoInteger;
    uint64_t magnitude = 0;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (d > 9) return kNoInteger;
        magnitude = magnitude * 10 + d;
    }
    // -2^31 is accepted as well, so every LongInt has a decimal text.
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return kNoInteger;
    const auto m = static_cast<uint32_t>(magnitude);
    return negative ? static_cast<int32_t>(0u - m) : static_cast<int32_t>(m);
}

}  // namespace detail

void storeInteger(int32_t v, int bytes, Conversion& c) {
    const auto bits = static_cast<uint32_t>(v);
    switch (bytes) {
        case 1: putBytes<1>(bits, c); break;
        case 2: putBytes<2>(bits, c); break;
        default: putBytes<4>(bits, c); break;
    }
    accept(c, bytes);
}

Decoded decodeInteger(std::span<const uint8_t> bytes, int shown, bool signedRead) {
    const int bits = 8 * shown;
    const auto raw = static_cast<uint32_t>(littleEndian(bytes, 0, static_cast<size_t>(shown)));
    const uint32_t top = uint32_t{1} << (bits - 1);
    Decoded d;
    d.valueClass = ValueClass::Integer;
    d.fields[0] = {"bits", 0, bits - 1, raw};
    d.fieldCount = 1;
    d.precision = bits;
    d.unsignedValue = raw;
    // Two's complement: the top bit weighs -2^(bits-1).
    d.signedValue = static_cast<int32_t>(int64_t{raw & (top - 1)} - int64_t{raw & top});
    const int64_t reading = signedRead ? int64_t{d.signedValue} : int64_t{raw};
    d.negative = reading < 0;
    d.value = Dyadic{d.negative, static_cast<uint64_t>(d.negative ? -reading : reading), 0};
    return d;
}

}  // namespace bitlayout
