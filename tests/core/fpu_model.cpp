/*
 * Evaluates decimal text and single operations on the x87 unit, so that other code's results can
 * be compared with the hardware's. Text goes through parse, which builds an extended value digit
 * by digit and then scales it by a power of ten; fpuConvert narrows that value to the requested
 * type and returns its bytes. The sticky floating-point exception flags are shared state: they are
 * cleared before an evaluation and read after it to detect overflow. Without an x87 long double,
 * stubs with the same signatures take over.
 */
#include "tests/core/fpu_model.h"

#include <cfenv>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/formats/real6.h"

namespace bitlayout::test {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// A 64-bit significand marks the extended format; where long double is narrower or wider, the byte
// copies below would not match Ext80.
#define BITLAYOUT_HAVE_X87 1
#else
#define BITLAYOUT_HAVE_X87 0
#endif

bool fpuAvailable() { return BITLAYOUT_HAVE_X87 != 0; }

#if BITLAYOUT_HAVE_X87

namespace {

// The significand is in bytes 0 to 7, low byte first, and sign and exponent are in bytes 8 and 9.
// Later bytes of a long double are padding and are ignored.
Ext80 fromLong(long double x) {
    unsigned char b[sizeof(long double)];
    std::memcpy(b, &x, sizeof x);
    Ext80 e;
    for (int i = 7; i >= 0; --i) e.sig = (e.sig << 8) | b[i];
    e.signExp = static_cast<uint16_t>(b[8] | (b[9] << 8));
    return e;
}

long double toLong(Ext80 e) {
    unsigned char b[sizeof(long double)] = {};
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(e.sig >> (8 * i));
    b[8] = static_cast<unsigned char>(e.signExp);
    b[9] = static_cast<unsigned char>(e.signExp >> 8);
    long double x;
    std::memcpy(&x, b, sizeof x);
    return x;
}

std::vector<uint8_t> bytesOf(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    return {b, b + n};
}

long double cachedPowerOfTen(int n);

bool flagged() { return std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0; }

// Written as plainly as the syntax reads, without the core's shortcuts:
// every digit goes through the FPU, and the powers of ten come from strtold.
std::optional<long double> parse(std::string_view t, std::string_view sep) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    const size_t start = i;
    // Volatile makes each step a real run-time operation, rounded and stored in turn, so its
    // exception flags are raised before flagged() looks.
    volatile long double v = 0.0L;
    volatile long double ten = 10.0L;
    long frac = 0;
    auto digits = [&](bool counting) {
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            volatile long double d = static_cast<long double>(t[i] - '0');
            v = v * ten;
            v = v + d;
            if (counting) ++frac;
            ++i;
        }
    };
    digits(false);
    if (t.substr(i, sep.size()) == sep) {
        i += sep.size();
        digits(true);
    }
    // Nothing but an optional sign was read. A lone separator does move i, so it passes as zero.
    if (i == start) return std::nullopt;
    long x = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            x = x * 10 + (t[i++] - '0');
            // Stopping here caps the exponent at 4999: "e4999" reaches 499 and then 4999, while
            // "e5000" stops at 500 with a digit left over, which the end-of-text check refuses.
            if (x >= 500) break;
        }
        if (eneg) x = -x;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    if (i != t.size()) return std::nullopt;
    // Fraction digits were folded in as whole ones, so they are taken off the exponent: "1.25e3"
    // gives 125 with k = 3 - 2 = 1.
    const long k = x - frac;
    // Many fraction digits can push k this low; returning zero keeps the table indexes below 5120.
    if (k <= -5120) {
        v = 0.0L;
    } else if (k != 0) {
        const long m = k < 0 ? -k : k;
        // Splits the scale into three table entries: 1234 becomes 18, 192 and 1024. Each step
        // rounds, so their order is part of the result.
        const int parts[3] = {static_cast<int>(m % 32), static_cast<int>((m / 32) % 16) * 32,
                              static_cast<int>(m / 512) * 512};
        for (int p : parts) {
            volatile long double f = cachedPowerOfTen(p);
            v = k > 0 ? v * f : v / f;
        }
    }
    // The flags are sticky, so an overflow in any digit or scaling step rejects the text.
    if (flagged()) return std::nullopt;
    long double r = v;
    return neg ? -r : r;
}

// Any op other than '*' or '/' adds. Clearing first ties the returned flags to this one operation.
FpuOp run(Ext80 a, Ext80 b, char op) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double x = toLong(a);
    volatile long double y = toLong(b);
    volatile long double r = op == '*' ? x * y : op == '/' ? x / y : x + y;
    return {fromLong(r), std::fetestexcept(FE_OVERFLOW) != 0, std::fetestexcept(FE_INVALID) != 0};
}

}  // namespace

Ext80 fpuPowerOfTen(int n) {
    const std::string text = "1e" + std::to_string(n);
    return fromLong(std::strtold(text.c_str(), nullptr));
}

namespace {
long double cachedPowerOfTen(int n) {
    static const std::vector<long double> table = [] {
        // Just the indexes parse can ask for are filled: 0 to 31, multiples of 32 below 512, and
        // multiples of 512. The rest stay 0 and must not be requested.
        std::vector<long double> t(5120);
        for (int i = 0; i < 5120; ++i)
            if (i < 32 || (i % 32 == 0 && i < 512) || i % 512 == 0) t[static_cast<size_t>(i)] = toLong(fpuPowerOfTen(i));
        return t;
    }();
    return table[static_cast<size_t>(n)];
}
}  // namespace

std::optional<std::vector<uint8_t>> fpuConvert(TypeIndex type, std::string_view text, std::string_view separator) {
    cachedPowerOfTen(0);  // fill the table before the flags are watched
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::optional<long double> x = parse(text, separator);
    if (!x) return std::nullopt;
    switch (type) {
        case TypeIndex::Single: {
            volatile long double in = *x;
            // parse returned with the overflow flag clear, so a set flag after this cast comes
            // from the narrowing, as with 1e39.
            volatile float f = static_cast<float>(in);
            if (std::fetestexcept(FE_OVERFLOW)) return std::nullopt;
            const float g = f;
            return bytesOf(&g, 4);
        }
        case TypeIndex::Double: {
            volatile long double in = *x;
            volatile double d = static_cast<double>(in);
            if (std::fetestexcept(FE_OVERFLOW)) return std::nullopt;
            const double g = d;
            return bytesOf(&g, 8);
        }
        case TypeIndex::Real: {
            const auto r = StoreReal6(fromLong(*x));
            if (!r) return std::nullopt;
            return std::vector<uint8_t>(r->begin(), r->end());
        }
        default: {  // Extended
            const long double g = *x;
            // Ten bytes leave out the padding.
            return bytesOf(&g, 10);
        }
    }
}

FpuOp fpuMul(Ext80 a, Ext80 b) { return run(a, b, '*'); }
FpuOp fpuDiv(Ext80 a, Ext80 b) { return run(a, b, '/'); }
FpuOp fpuAdd(Ext80 a, Ext80 b) { return run(a, b, '+'); }

#else

// An empty result here looks the same as rejected text, so callers need fpuAvailable() to tell
// them apart.
std::optional<std::vector<uint8_t>> fpuConvert(TypeIndex, std::string_view, std::string_view) { return std::nullopt; }
FpuOp fpuMul(Ext80, Ext80) { return {}; }
FpuOp fpuDiv(Ext80, Ext80) { return {}; }
FpuOp fpuAdd(Ext80, Ext80) { return {}; }
Ext80 fpuPowerOfTen(int) { return {}; }

#endif

}  // namespace bitlayout::test
