#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/formats/decode.h"
#include "core/meaning/accepted.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "tests/core/hex.h"
#include "tests/core/type_indices.h"

namespace bitlayout {
namespace {

using namespace test;
using Bytes = std::vector<uint8_t>;

bool stores(int type, const std::string& text, const Bytes& shown) {
    const Conversion c = convert({type, text, DecimalSeparator{}});
    return c.status == ConversionStatus::Ok && std::equal(shown.begin(), shown.end(), c.bytes.begin());
}

BigDecimal exact(const std::string& text) { return *BigDecimal::fromFloatingText(text, {}); }
BigDecimal operator+(const BigDecimal& a, const BigDecimal& b) { return a - (BigDecimal{} - b); }
BigDecimal pow2(int64_t n) { return BigDecimal::fromInteger(1).timesPow2(n); }

bool inside(const Accepted& a, const BigDecimal& x) {
    const int lo = compare(x, a.low.value), hi = compare(x, a.high.value);
    return (lo > 0 || (lo == 0 && a.low.closed)) && (hi < 0 || (hi == 0 && a.high.closed));
}

// The end cut to n significant digits, as a digit string and its scale.
struct Cut {
    std::string digits;
    int64_t scale;
};
Cut cut(const BigDecimal& end, int n) {
    std::string s = end.plainText({});
    if (s[0] == '-') s.erase(0, 1);
    const size_t point = std::min(s.find('.'), s.size());
    std::string all = s.substr(0, point) + (point < s.size() ? s.substr(point + 1) : "");
    const size_t first = all.find_first_not_of('0');
    const int64_t exp10 = static_cast<int64_t>(point) - 1 - static_cast<int64_t>(first);
    std::string d = all.substr(first, static_cast<size_t>(n));
    d.resize(static_cast<size_t>(n), '0');
    return {d, exp10 - n + 1};
}

// Every text of up to a.digits digits near an end is inside exactly when it
// stores the bytes: the cut of the end and its neighbours in the last
// digit, at every length, with the end's sign.
void checkNearEnds(int type, const Bytes& shown, const Accepted& a) {
    for (const AcceptedEnd* end : {&a.low, &a.high}) {
        if (end->value.isZero()) continue;
        const std::string sign = end->value.negative() ? "-" : "";
        for (int n = 1; n <= a.digits; ++n) {
            const Cut c = cut(end->value, n);
            const auto base = static_cast<long long>(std::stoull(c.digits));
            for (long long w = base - 2; w <= base + 2; ++w) {
                if (w <= 0 || w >= 9'000'000'000'000'000'000 || std::to_string(w).size() > static_cast<size_t>(a.digits)) continue;
                const std::string text = sign + std::to_string(w) + "e" + std::to_string(c.scale);
                EXPECT_EQ(stores(type, text, shown), inside(a, exact(text)))
                    << typeName(type) << " " << hex(shown) << ": " << text << " (digits " << a.digits << ")";
            }
        }
    }
}

Bytes randomPattern(int type, std::mt19937_64& rng) {
    Bytes b(static_cast<size_t>(typeSize(type)));
    for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
    // Most random Extended patterns leave the integer bit 0 (unnormals, no
    // number stores them); set it in most, so values are checked too.
    if (type == kExtended && (rng() & 3) != 0) b[7] |= 0x80;
    return b;
}

TEST(Accepted, TextsNearTheEndsKeepToTheIntervalForEveryFloatingType) {
    std::mt19937_64 rng(20240601);
    for (const int type : {kSingle, kReal, kDouble, kExtended}) {
        int intervals = 0;
        for (int i = 0; i < 150; ++i) {
            const Bytes shown = randomPattern(type, rng);
            const Accepted a = acceptedNumbers(type, shown);
            if (a.kind != AcceptedKind::Interval) continue;
            ++intervals;
            ASSERT_LE(compare(a.low.value, a.high.value), 0);
            checkNearEnds(type, shown, a);
        }
        EXPECT_GT(intervals, 60) << typeName(type);
    }
}

// The host's x87 long double is a correctly rounded extended conversion
// (glibc's strtold), then a cast rounds to the type: the single-rounding
// model the ends are derived from, computed independently.
template <class F>
void checkEndsAgainstHost(int type, const Bytes& shown) {
    const Accepted a = acceptedNumbers(type, shown);
    ASSERT_EQ(a.kind, AcceptedKind::Interval);
    F target;
    std::memcpy(&target, shown.data(), sizeof target);
    auto hostStores = [&](const std::string& text) {
        const F v = static_cast<F>(std::strtold(text.c_str(), nullptr));
        return std::memcmp(&v, &target, sizeof v) == 0;
    };
    for (const AcceptedEnd* end : {&a.low, &a.high}) {
        if (end->value.isZero()) continue;
        // Nudged by far less than half an extended unit in the last place
        // of any Single or Double value (2^-1138 at the least).
        const bool up = end == &a.high;
        const BigDecimal tiny = pow2(-1300);
        const std::string at = end->value.plainText({});
        const std::string out = (up ? end->value + tiny : end->value - tiny).plainText({});
        const std::string in = (up ? end->value - tiny : end->value + tiny).plainText({});
        EXPECT_EQ(hostStores(at), end->closed) << at;
        EXPECT_FALSE(hostStores(out)) << out;
        EXPECT_TRUE(hostStores(in)) << in;
    }
}

TEST(Accepted, EndsAreTheHostsDoubleRoundingBoundaries) {
    if constexpr (std::numeric_limits<long double>::digits != 64) GTEST_SKIP() << "long double is not x87 extended";
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200; ++i) {
        Bytes s4 = randomPattern(kSingle, rng), s8 = randomPattern(kDouble, rng);
        if ((s4[3] & 0x7F) == 0x7F && (s4[2] & 0x80)) continue;  // NaN or infinity
        if ((s8[7] & 0x7F) == 0x7F && (s8[6] & 0xF0) == 0xF0) continue;
        checkEndsAgainstHost<float>(kSingle, s4);
        checkEndsAgainstHost<double>(kDouble, s8);
    }
}

struct EndCase {
    const char* what;
    int type;
    const char* hex;
    BigDecimal low, high;
    bool lowClosed, highClosed;
};

TEST(Accepted, EndsOfChosenPatterns) {
    const EndCase cases[] = {
        // 2^24: spacing 1 below, 2 above; 2^24 is even, so both halfway
        // points round to it, and each is widened by half an extended unit.
        {"the ties of 2^24 go to it", kSingle, "00 00 80 4B", exact("16777215.5") - pow2(-41),
         exact("16777217") + pow2(-40), true, true},
        // 0.1f has an odd significand: the halfway points leave it.
        {"odd significand, open ends", kSingle, "CD CC CC 3D", exact("0.100000001490116119384765625") - pow2(-28) + pow2(-68),
         exact("0.100000001490116119384765625") + pow2(-28) - pow2(-68), false, false},
        // Above the largest Single lies an overflow, not a value.
        {"largest Single", kSingle, "FF FF 7F 7F", exact("340282346638528859811704183484516925440") - pow2(103) + pow2(63),
         exact("340282346638528859811704183484516925440") + pow2(103) - pow2(63), false, false},
        {"+0 takes 0 and tiny positive numbers", kSingle, "00 00 00 00", BigDecimal{}, pow2(-150) + pow2(-214), true, true},
        {"Extended 1: half an extended unit each side", kExtended, "00 00 00 00 00 00 00 80 FF 3F",
         exact("1") - pow2(-65), exact("1") + pow2(-64), true, true},
    };
    for (const EndCase& c : cases) {
        const Accepted a = acceptedNumbers(c.type, bytesFromHex(c.hex));
        ASSERT_EQ(a.kind, AcceptedKind::Interval) << c.what;
        EXPECT_EQ(a.low.value, c.low) << c.what << ": " << a.low.value.plainText({});
        EXPECT_EQ(a.high.value, c.high) << c.what << ": " << a.high.value.plainText({});
        EXPECT_EQ(a.low.closed, c.lowClosed) << c.what;
        EXPECT_EQ(a.high.closed, c.highClosed) << c.what;
        EXPECT_EQ(a.digits, kAcceptedMaxDigits) << c.what;
    }
    // Real's zero has no sign: tiny numbers of both signs store it, up to
    // where they round to Real's smallest value, 2^-128.
    const Accepted realZero = acceptedNumbers(kReal, bytesFromHex("00 00 00 00 00 00"));
    EXPECT_EQ(realZero.low.value, BigDecimal{} - realZero.high.value);
    EXPECT_LT(compare(realZero.high.value, pow2(-128)), 0);
    EXPECT_GT(compare(realZero.high.value, pow2(-129)), 0);
    const Accepted negativeZero = acceptedNumbers(kDouble, bytesFromHex("00 00 00 00 00 00 00 80"));
    EXPECT_TRUE(negativeZero.high.negativeZero && negativeZero.high.closed);
    EXPECT_TRUE(negativeZero.low.value.negative());
}

TEST(Accepted, NoNumberStoresWhatNoTextGives) {
    const struct {
        const char* what;
        int type;
        const char* hex;
    } cases[] = {
        {"quiet NaN", kSingle, "00 00 C0 7F"},
        {"infinity", kDouble, "00 00 00 00 00 00 F0 7F"},
        {"unnormal", kExtended, "00 00 00 00 00 00 00 40 FF 3F"},
        {"Real's sign alone", kReal, "00 00 00 00 00 80"},
        {"Real zero with a fraction", kReal, "00 01 00 00 00 00"},
        {"a value the conversion steps over", kExtended, "EE 99 7A A1 BE A3 4F DB 78 45"},
    };
    for (const auto& c : cases) EXPECT_EQ(acceptedNumbers(c.type, bytesFromHex(c.hex)).kind, AcceptedKind::None) << c.what;
}

// Every Byte and ShortInt pattern: the ends of the wrap store the bits, one
// modulus beyond them the syntax refuses the number.
TEST(Accepted, IntegerWrapForEveryBytePattern) {
    for (const int type : {kByte, kShortInt}) {
        for (int v = 0; v < 256; ++v) {
            const Bytes shown{static_cast<uint8_t>(v)};
            const Accepted a = acceptedNumbers(type, shown);
            ASSERT_EQ(a.kind, AcceptedKind::Wrap);
            EXPECT_EQ(a.modulus, 256);
            EXPECT_EQ(a.value, type == kByte ? v : static_cast<int8_t>(v));
            for (const int64_t x : {a.lowest, a.value, a.value + 256, a.highest})
                EXPECT_TRUE(stores(type, std::to_string(x), shown)) << x;
            EXPECT_FALSE(convert({type, std::to_string(a.lowest - 256), {}}).status == ConversionStatus::Ok);
            EXPECT_FALSE(convert({type, std::to_string(a.highest + 256), {}}).status == ConversionStatus::Ok);
        }
    }
    const Accepted longInt = acceptedNumbers(kLongInt, bytesFromHex("FF FF FF FF"));
    EXPECT_EQ(longInt.lowest, -1);
    EXPECT_EQ(longInt.highest, -1);  // 4294967295 is beyond the decimal syntax
    const Accepted word = acceptedNumbers(kWord, bytesFromHex("0A FF"));
    EXPECT_EQ(word.value, 65290);
    EXPECT_EQ((word.highest - word.lowest) / word.modulus + 1, 65536);
}

}  // namespace
}  // namespace bitlayout
