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

bool isDigit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'} < 10u; }

// Significant decimal digits a magnitude may have: a value before its
// eleventh one is at least 10^9 > 214748364, so that digit rejects the text.
constexpr ptrdiff_t kMaxDigits = 10;

}  // namespace

std::optional<int32_t> parseInteger(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ') ++p;
    if (p != end && *p == '$') {
        if (++p == end) return std::nullopt;
        uint32_t v = 0;
        for (; p != end; ++p) {
            const int d = hexDigit(*p);
            if (d < 0 || v > 0x0FFFFFFFu) return std::nullopt;  // leading zeros are free
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(v);  // the pattern itself: $FFFFFFFF is -1
    }
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end) return std::nullopt;
    // Leading zeros are free; then at most ten digits, gathered in 64 bits
    // without a check per digit: whatever the per-digit limit would reject
    // either has more digits or ends above the range checked below.
    while (p != end && *p == '0') ++p;
    const char* const stop = end - p > kMaxDigits ? p + kMaxDigits : end;
    uint64_t magnitude = 0;
    while (p != stop && isDigit(*p)) magnitude = magnitude * 10 + (static_cast<unsigned char>(*p++) - unsigned{'0'});
    if (p != end) return std::nullopt;  // not a digit, or an eleventh one
    // -2^31 is accepted as well, so every LongInt has a decimal text.
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return std::nullopt;
    const auto m = static_cast<uint32_t>(magnitude);
    return negative ? static_cast<int32_t>(0u - m) : static_cast<int32_t>(m);
}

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
