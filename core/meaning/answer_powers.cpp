#include "core/meaning/answer_powers.h"

#include <array>
#include <bit>

namespace bitlayout::answer_detail {

namespace {

using T = Ext80Traits;

// 10^k for |k| <= 350 rounded to 64 bits: each entry from a 128-bit one
// (the one before it times or divided by ten, cut: a unit of the last place
// lost a step, so within 350 * 2^-127 < 2^-118 of its power), so within
// 2^-64 of its power (relative). 5.6 KB, on the page too: one product a
// scaling, where a smaller table of two factors took two in a row and was
// a tenth slower over a whole answer.

// floor(k log2 10), which (k * 1741647) >> 19 gives for |k| < 1233.
constexpr int log2OfPower(int k) { return (k * 1741647) >> 19; }

// m * 10 or m / 10 for m in [2^127, 2^128), cut to 128 bits with its top bit set.
constexpr u128 timesTenCut(u128 m) {
    auto cut = [m](int s) { return (m >> s) * 10 + (((m & ((u128{1} << s) - 1)) * 10) >> s); };
    const u128 by16 = cut(4);
    return (by16 >> 127) != 0 ? by16 : cut(3);
}
constexpr u128 tenthCut(u128 m) {
    const u128 q = m / 10, r = m % 10;
    const int s = (q >> 124) != 0 ? 3 : 4;
    return (q << s) + (r << s) / 10;
}

constexpr uint64_t roundedTo64(u128 m) {
    const auto hi = static_cast<uint64_t>(m >> 64), lo = static_cast<uint64_t>(m);
    const bool up = lo > (uint64_t{1} << 63) || (lo == (uint64_t{1} << 63) && (hi & 1) != 0);
    return up ? hi + 1 : hi;  // hi + 1 stays below 2^64: no power of ten here is that close to a power of two
}

constexpr auto kPowers = [] {
    std::array<uint64_t, 2 * kPowerReach + 1> out{};
    u128 up = u128{1} << 127, down = up;
    out[kPowerReach] = uint64_t{1} << 63;
    for (int i = 1; i <= kPowerReach; ++i) {
        up = timesTenCut(up);
        down = tenthCut(down);
        out[static_cast<size_t>(kPowerReach + i)] = roundedTo64(up);
        out[static_cast<size_t>(kPowerReach - i)] = roundedTo64(down);
    }
    return out;
}();

}  // namespace

std::optional<Ext80> scaledNear(Ext80 x, int k) {
    if (k < -kPowerReach || k > kPowerReach || x.exp() == 0 || x.exp() >= T::kMaxExp ||
        (x.sig & T::kIntegerBit) == 0)
        return std::nullopt;
    // x.sig * m in [2^126, 2^128), cut to its top 64 bits.
    const u128 p = static_cast<u128>(x.sig) * kPowers[static_cast<size_t>(k + kPowerReach)];
    const bool high = (p >> 127) != 0;
    const auto sig = static_cast<uint64_t>(high ? p >> 64 : p >> 63);
    // x = x.sig 2^(x.exp - bias - 63) and 10^k = m 2^(log2OfPower(k) - 63):
    // the product's leading bit stands at x.exp - bias + log2OfPower(k) + (high ? 1 : 0).
    const int exp = static_cast<int>(x.exp()) + log2OfPower(k) + (high ? 1 : 0);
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
    // 5 * 2^-64 of the exact product, and this within 3 * 2^-64 of q: at
    // most eight units of q's last place, sixteen positions where q sits
    // just above a power of two. Twenty-four positions either side cover it.
    constexpr Ord kMargin = 24;
    const Ord o = ordOf(*q);
    if (o < kMargin || o + kMargin + 1 >= kInfOrd) return std::nullopt;
    if (o - kMargin >= lo && o + kMargin + 1 <= hi) return 0;
    if (o + kMargin + 1 < lo) return -1;
    if (o - kMargin > hi) return 1;
    return std::nullopt;
}

}  // namespace bitlayout::answer_detail
