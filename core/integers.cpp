#include "core/integers.h"

namespace bitlayout {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<int32_t> parseInteger(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos < text.size() && text[pos] == '$') {
        ++pos;
        if (pos == text.size()) return std::nullopt;
        uint32_t v = 0;
        for (; pos < text.size(); ++pos) {
            const int d = hexDigit(text[pos]);
            if (d < 0 || v > 0x0FFFFFFFu) return std::nullopt;  // leading zeros are free
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(v);  // the pattern itself: $FFFFFFFF is -1
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) return std::nullopt;
    uint32_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9' || magnitude > 214748364u) return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint32_t>(c - '0');
    }
    // -2^31 is accepted as well, so every LongInt has a decimal text.
    if (magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu)) return std::nullopt;
    return negative ? static_cast<int32_t>(0u - magnitude) : static_cast<int32_t>(magnitude);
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
