#include "core/meaning/answer_layout.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/meaning/answer_search.h"

namespace bitlayout::answer_detail {

namespace {

constexpr int kMaxExponent = 4999;  // the largest exponent the syntax reads
// A number reads well plainly while its leading digit's decimal exponent
// lies in [kPlainFrom, kPlainTo): 0.0001 and 100000000000000 at the ends,
// no more than three zeros after the separator and no more than fifteen
// digits before it.
constexpr int kPlainFrom = -4, kPlainTo = 15;

// x below 10^8 as eight ASCII digits, the most significant first in memory:
// split in halves of four digits, each 32-bit lane into two pairs (x / 100
// as x * 10486 >> 20, exact below 10^4), each 16-bit lane into two digits
// (x / 10 as x * 103 >> 10, exact below 100), all lanes at once.
uint64_t eightDigits(uint32_t x) {
    static_assert(std::endian::native == std::endian::little);
    const uint64_t halves = x / 10'000 | uint64_t{x % 10'000} << 32;
    const uint64_t hundreds = (halves * 10'486 >> 20) & 0x0000'007F'0000'007Fu;
    const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const uint64_t tens = (pairs * 103 >> 10) & 0x000F'000F'000F'000Fu;
    return (tens | (pairs - tens * 10) << 8) + 0x3030'3030'3030'3030u;
}

// The n digits of d (below 10^n, n at most 19) written to end at `end`, in
// pieces of eight; returns their first. Up to 24 bytes before `end` are written.
const char* digitsBefore(uint64_t d, int n, char* end) {
    constexpr uint64_t k1e8 = 100'000'000;
    auto put = [&](int at, uint64_t x) {
        const uint64_t w = eightDigits(static_cast<uint32_t>(x));
        std::memcpy(end - 8 * at, &w, 8);
    };
    if (n <= 8) {
        put(1, d);
    } else if (n <= 16) {
        put(1, d % k1e8);
        put(2, d / k1e8);
    } else {
        put(1, d % k1e8);
        put(2, d / k1e8 % k1e8);
        put(3, d / (k1e8 * k1e8));
    }
    return end - n;
}

int exponentChars(int e) {
    if (e == 0) return 0;
    int n = 1;
    for (int m = e < 0 ? -e : e; m >= 10; m /= 10) ++n;
    return 1 + (e < 0 ? 1 : 0) + n;
}

}  // namespace

namespace {

// The places of the separator tried for n digits at scale k, as fraction
// digits f, each with the characters its layout takes; each may come more
// than once.
template <class F>
void forEachFraction(int n, int k, F&& take) {
    auto consider = [&](int f) {
        const int e = k + f;
        if (f < 0 || e > kMaxExponent || e < -kMaxExponent) return;
        const int chars = (f == 0 ? n : (f < n ? n + 1 : 1 + f)) + exponentChars(e);
        take(f, e, chars);
    };
    if (k < 0) consider(-k);
    consider(0);
    consider(n);
    for (int e : {-9, -99, -999, -kMaxExponent}) consider(e - k);
    consider(1);  // a separator inside the digits, for odd separators
    consider(n - 1);
}

}  // namespace

LayoutList layouts(int n, int k) {
    LayoutList out;
    forEachFraction(n, k, [&out](int f, int e, int chars) {
        for (const Layout& l : out)
            if (l.fraction == f) return;
        out.add({f, e, 0, chars});
    });
    std::stable_sort(out.begin(), out.end(), [](const Layout& a, const Layout& b) { return a.chars < b.chars; });
    return out;
}

// The first of the fewest, as layouts() sorts them; without the list (the
// search asks at every text it considers).
int fewestChars(int n, int k) {
    int fewest = 0;
    forEachFraction(n, k, [&fewest](int, int, int chars) {
        if (fewest == 0 || chars < fewest) fewest = chars;
    });
    return fewest;
}

namespace {

// The decimal exponent of the leading digit.
int leadOf(int n, int k) { return n - 1 + k; }
bool plainReads(int n, int k) { return leadOf(n, k) >= kPlainFrom && leadOf(n, k) < kPlainTo; }
Layout plainLayout(int k) { return k >= 0 ? Layout{0, 0, k, 0} : Layout{-k, 0, 0, 0}; }
Layout scientificLayout(int n, int k) { return {n - 1, leadOf(n, k), 0, 0}; }

}  // namespace

Layout naturalLayout(int n, int k) { return plainReads(n, k) ? plainLayout(k) : scientificLayout(n, k); }

LayoutList preferredLayouts(int n, int k) {
    const bool plainReads = answer_detail::plainReads(n, k);
    const Layout plain = plainLayout(k);
    const Layout scientific = scientificLayout(n, k);
    LayoutList out;
    auto add = [&](const Layout& l) {
        if (l.exponent > kMaxExponent || l.exponent < -kMaxExponent) return;
        if (std::find(out.begin(), out.end(), l) == out.end()) out.add(l);
    };
    add(plainReads ? plain : scientific);
    if (plainReads) add(scientific);
    add({0, k, 0, 0});
    if (!plainReads) add(plain);
    for (const Layout& l : layouts(n, k)) add(l);
    return out;
}

Layout renderNaturalInto(AnswerText& out, bool negative, uint64_t d, int n, int k, DecimalSeparator sep) {
    // Written in place, in pieces of a fixed width (a copy of a varying
    // length is a library call) that may reach past the text's end but not
    // past the 48 bytes of its buffer: the text is at most 30 bytes (a
    // sign, 19 digits, a separator of four bytes, "e-4951"), and the
    // furthest piece ends at byte 40 (a sign, 15 digits, the separator,
    // then a piece of 20).
    static_assert(AnswerText::kInline + 1 >= 48);
    const char* const separator = sep.text().data();  // four bytes, of which the first size() count
    const auto separatorSize = static_cast<int>(sep.text().size());
    char* const buf = out.room(AnswerText::kInline);
    char* p = buf;
    *p = '-';
    p += negative ? 1 : 0;
    auto putSeparator = [&] {
        std::memcpy(p, separator, 4);
        p += separatorSize;
    };
    auto putZeros = [&p](int count) {
        std::memset(p, '0', 16);
        p += count;
    };
    const Layout layout = naturalLayout(n, k);
    // putDigits(from, count): the digits from..from+count-1 of the n.
    auto lay = [&](auto putDigits) {
        if (layout.fraction == 0) {
            putDigits(0, n);
            putZeros(layout.zeros);
        } else if (layout.fraction < n) {
            putDigits(0, n - layout.fraction);
            putSeparator();
            putDigits(n - layout.fraction, layout.fraction);
        } else {
            *p++ = '0';
            putSeparator();
            putZeros(layout.fraction - n);
            putDigits(0, n);
        }
    };
    if (n <= 8) {
        // One word of digits in a register, each piece shifted out of it
        // and stored: no digit is read back from memory (a load of digits
        // just stored as words, at another offset, waits for the stores).
        const uint64_t digits = eightDigits(static_cast<uint32_t>(d)) >> (8 * (8 - n));
        lay([&](int from, int count) {
            const uint64_t piece = digits >> (8 * from);
            std::memcpy(p, &piece, 8);
            p += count;
        });
    } else {
        // The digits' buffer has room after them for a piece's whole width.
        char digitBuf[24 + 20];
        const char* const digits = digitsBefore(d, n, digitBuf + 24);
        lay([&](int from, int count) {
            std::memcpy(p, digits + from, 20);
            p += count;
        });
    }
    if (layout.exponent != 0) {
        *p++ = 'e';
        if (layout.exponent < 0) *p++ = '-';
        const int m = layout.exponent < 0 ? -layout.exponent : layout.exponent;  // below 10^4
        if (m >= 1000) *p++ = static_cast<char>('0' + m / 1000);
        if (m >= 100) *p++ = static_cast<char>('0' + m / 100 % 10);
        if (m >= 10) *p++ = static_cast<char>('0' + m / 10 % 10);
        *p++ = static_cast<char>('0' + m % 10);
    }
    out.truncate(static_cast<size_t>(p - buf));
    return layout;
}

std::string render(bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep) {
    AnswerText s;
    renderInto(s, negative, digits, layout, sep);
    return s.str();
}

void renderInto(AnswerText& s, bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep) {
    const size_t n = digits.size();
    const auto f = static_cast<size_t>(layout.fraction);
    const std::string_view separator = sep.text();
    // The exponent's characters, last first.
    char exponent[8];
    size_t e = 0;
    for (int m = layout.exponent < 0 ? -layout.exponent : layout.exponent; m != 0; m /= 10)
        exponent[e++] = static_cast<char>('0' + m % 10);
    size_t size = (negative ? 1 : 0) + n;
    if (f == 0) size += static_cast<size_t>(layout.zeros);
    else size += separator.size() + (f < n ? 0 : 1 + f - n);
    if (e != 0) size += (layout.exponent < 0 ? 2u : 1u) + e;
    // Written in place: one allocation at most, and none for a short text.
    char* p = s.room(size);
    std::memset(p, '0', size);
    if (negative) *p++ = '-';
    // Byte by byte: the pieces are a few characters, and a library copy of
    // a varying length cost more than the loop.
    auto put = [&p](std::string_view t) {
        for (const char ch : t) *p++ = ch;
    };
    if (f == 0) {
        put(digits);
        p += static_cast<size_t>(layout.zeros);  // already '0'
    } else if (f < n) {
        put(digits.substr(0, n - f));
        put(separator);
        put(digits.substr(n - f));
    } else {
        ++p;  // the '0' before the separator
        put(separator);
        p += f - n;
        put(digits);
    }
    if (e != 0) {
        *p++ = 'e';
        if (layout.exponent < 0) *p++ = '-';
        while (e != 0) *p++ = exponent[--e];
    }
}

}  // namespace bitlayout::answer_detail
