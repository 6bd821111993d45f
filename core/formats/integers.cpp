#include "core/formats/integers.h"

#include <cstddef>

namespace bitlayout {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A character's digit value: above 9 when it is no decimal digit.
uint64_t digitValue(char c) { return uint64_t{static_cast<unsigned char>(c)} - uint64_t{'0'}; }

// "$" and hexadecimal digits: the 32-bit pattern itself, so $FFFFFFFF is -1.
int64_t parseHex(const char* p, const char* end) {
    if (p == end) return detail::kNoInteger;
    uint32_t v = 0;
    for (; p != end; ++p) {
        const int d = hexDigit(*p);
        if (d < 0 || v > 0x0FFFFFFFu) return detail::kNoInteger;  // leading zeros are free
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

}  // namespace

namespace detail {

int64_t parseIntegerOrNone(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (p == end) return kNoInteger;
    // The common text starts with a digit from 1 to 9: one test sends every
    // other start (blanks, "$", a sign, leading zeros, anything rejected)
    // the long way, which ends on such a digit or returns.
    uint64_t minus = 0;  // 0, or all ones for a minus, to take part in the arithmetic below
    uint64_t magnitude = digitValue(*p);
    if (magnitude - 1 > 8) [[unlikely]] {
        while (*p == ' ')
            if (++p == end) return kNoInteger;
        if (digitValue(*p) > 9) {
            if (*p == '$') return parseHex(p + 1, end);
            if (*p != '+' && *p != '-') return kNoInteger;
            minus = 0 - uint64_t{*p == '-'};
            if (++p == end) return kNoInteger;
        }
        while (*p == '0')  // leading zeros are free
            if (++p == end) return 0;
        magnitude = digitValue(*p);
        if (magnitude > 9) return kNoInteger;
    }
    // At most ten digits, gathered in 64 bits without a check per digit
    // against the range checked below; more is an eleventh digit or a
    // character that is not one, rejected either way (the switch's default).
    // The count known, the digits after the first are read at fixed
    // distances from the end, falling through from the count's case: no
    // loop, and no branch taken between the first digit and the last (the
    // taken branches, one per digit in a loop, were what limited a short
    // text's speed).
    const auto take = [&](ptrdiff_t fromEnd) {
        const uint64_t d = digitValue(end[-fromEnd]);
        magnitude = magnitude * 10 + d;
        return d <= 9;
    };
    switch (end - p) {
        case 10: if (!take(9)) return kNoInteger; [[fallthrough]];
        case 9: if (!take(8)) return kNoInteger; [[fallthrough]];
        case 8: if (!take(7)) return kNoInteger; [[fallthrough]];
        case 7: if (!take(6)) return kNoInteger; [[fallthrough]];
        case 6: if (!take(5)) return kNoInteger; [[fallthrough]];
        case 5: if (!take(4)) return kNoInteger; [[fallthrough]];
        case 4: if (!take(3)) return kNoInteger; [[fallthrough]];
        case 3: if (!take(2)) return kNoInteger; [[fallthrough]];
        case 2: if (!take(1)) return kNoInteger; [[fallthrough]];
        case 1: break;
        default: return kNoInteger;
    }
    // 1 <= magnitude here, and -2^31 is accepted as well, so every LongInt
    // has a decimal text.
    if (magnitude + minus > 0x7FFFFFFFu) return kNoInteger;
    // The 32-bit pattern, zero-extended: negated without a branch,
    // (m ^ -1) - (-1) when negative.
    const auto m = static_cast<uint32_t>(magnitude);
    const auto mask = static_cast<uint32_t>(minus);
    return (m ^ mask) - mask;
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
    Decoded d;
    d.valueClass = ValueClass::Integer;
    d.fields[0] = {FieldKind::Bits, 0, bits - 1, raw};
    d.fieldCount = 1;
    d.precision = bits;
    d.unsignedValue = raw;
    d.signedValue = twosComplement(raw, bits);
    const int64_t reading = signedRead ? int64_t{d.signedValue} : int64_t{raw};
    d.negative = reading < 0;
    d.value = Dyadic{d.negative, static_cast<uint64_t>(d.negative ? -reading : reading), 0};
    return d;
}

}  // namespace bitlayout
