#include "core/meaning/answer_powers.h"

#include <array>
#include <bit>

namespace bitlayout::answer_detail {

namespace {

using T = Ext80Traits;

// 10^k = m * 2^e with m in [2^127, 2^128). Each entry is the one before it
// times or divided by ten, cut to 128 bits: at most one unit of the last
// place lost a step, so after 350 steps an entry lies within 350 * 2^-127
// < 2^-118 of its power (relative).
struct Power {
    u128 m;
    int e;
};

constexpr Power timesTenCut(Power p) {
    // p.m * 10 / 2^s, s = 4 when that keeps the top bit set, else 3.
    auto cut = [&p](int s) { return (p.m >> s) * 10 + (((p.m & ((u128{1} << s) - 1)) * 10) >> s); };
    const u128 by16 = cut(4);
    if ((by16 >> 127) != 0) return {by16, p.e + 4};
    return {cut(3), p.e + 3};
}

constexpr Power tenthCut(Power p) {
    // p.m / 10 * 2^s, s = 3 or 4 so that the result has its top bit set.
    const u128 q = p.m / 10, r = p.m % 10;
    const int s = (q >> 124) != 0 ? 3 : 4;
    return {(q << s) + (r << s) / 10, p.e - s};
}

// The table keeps the significands alone, in two halves (16 bytes an entry,
// half the cache lines): the exponent is floor(k log2 10) - 127, which
// (k * 1741647) >> 19 gives for |k| < 1233.
struct Halves {
    uint64_t hi, lo;
};
constexpr int powerExponent(int k) { return ((k * 1741647) >> 19) - 127; }

constexpr auto kPowers = [] {
    std::array<Power, 2 * kPowerReach + 1> t{};
    const Power one{u128{1} << 127, -127};
    t[kPowerReach] = one;
    for (int i = 1; i <= kPowerReach; ++i) {
        t[static_cast<size_t>(kPowerReach + i)] = timesTenCut(t[static_cast<size_t>(kPowerReach + i - 1)]);
        t[static_cast<size_t>(kPowerReach - i)] = tenthCut(t[static_cast<size_t>(kPowerReach - i + 1)]);
    }
    std::array<Halves, 2 * kPowerReach + 1> out{};
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].e != powerExponent(static_cast<int>(i) - kPowerReach)) throw "the exponent formula does not hold";
        out[i] = {static_cast<uint64_t>(t[i].m >> 64), static_cast<uint64_t>(t[i].m)};
    }
    return out;
}();

}  // namespace

std::optional<Ext80> scaledNear(Ext80 x, int k) {
    if (k < -kPowerReach || k > kPowerReach || x.exp() == 0 || x.exp() >= T::kMaxExp ||
        (x.sig & T::kIntegerBit) == 0)
        return std::nullopt;
    const Halves& p = kPowers[static_cast<size_t>(k + kPowerReach)];
    // x.sig * m in [2^190, 2^192): its top 128 bits, the lower part's
    // carry included.
    const u128 a = static_cast<u128>(x.sig) * p.hi;
    const u128 b = static_cast<u128>(x.sig) * p.lo;
    const u128 top = a + (b >> 64);
    const bool high = (top >> 127) != 0;
    const auto sig = static_cast<uint64_t>(high ? top >> 64 : top >> 63);
    // x = x.sig * 2^(x.exp - bias - 63), so the product is top * 2^(64 + ...)
    // and its leading bit stands at exp - bias + e + 127 + (high ? 1 : 0), 10^k = m 2^e.
    const int exp = static_cast<int>(x.exp()) + powerExponent(k) + 127 + (high ? 1 : 0);
    if (exp <= 0 || exp >= T::kMaxExp) return std::nullopt;
    return Ext80{static_cast<uint16_t>(exp), sig};
}

std::optional<int> placeOfScaled(uint64_t d, int k, Ord lo, Ord hi) {
    if (d == 0 || k < -511 || k > 511) return std::nullopt;
    const int shift = std::countl_zero(d);
    const std::optional<Ext80> q = scaledNear(Ext80{static_cast<uint16_t>(T::kBias + 63 - shift), d << shift}, k);
    if (!q) return std::nullopt;
    // The scaling takes at most two table entries and two roundings, each
    // within 2^-64 of what it rounds (relative), so its result lies within
    // 5 * 2^-64 of the exact product, and this within 2^-63 of q: about
    // seven units of q's last place, fourteen positions where q sits just
    // above a power of two. Twenty-four positions either side cover it.
    constexpr Ord kMargin = 24;
    const Ord o = ordOf(*q);
    if (o < kMargin || o + kMargin + 1 >= kInfOrd) return std::nullopt;
    if (o - kMargin >= lo && o + kMargin + 1 <= hi) return 0;
    if (o + kMargin + 1 < lo) return -1;
    if (o - kMargin > hi) return 1;
    return std::nullopt;
}

}  // namespace bitlayout::answer_detail
