#include "core/meaning/answer_powers.h"

#include <array>
#include <bit>

namespace bitlayout::answer_detail {

namespace {

using T = Ext80Traits;

// 10^k = 10^(28 q) * 10^r with 0 <= r < 28. 10^r = 5^r 2^r is exact in 64
// bits (5^27 < 2^63); the 26 powers 10^(28 q) are kept to 64 bits, rounded
// from 128-bit ones (each the one before it times or divided by 10^28 in
// steps of ten, cut: a unit of the last place lost a step, so within
// 13 * 28 * 2^-127 < 2^-118 of its power), so within 2^-64 of their powers
// (relative). Small tables: the page carries them.
constexpr int kStep = 28;
constexpr int kLowestQ = -13, kHighestQ = 12;  // q for k from -350 to 350

// floor(k log2 10), which (k * 1741647) >> 19 gives for |k| < 1233.
constexpr int log2OfPower(int k) { return (k * 1741647) >> 19; }

constexpr auto kSmall = [] {
    std::array<uint64_t, kStep> t{};
    uint64_t five = 1;
    for (int r = 0; r < kStep; ++r) {
        t[static_cast<size_t>(r)] = five << std::countl_zero(five);
        five *= 5;
    }
    return t;
}();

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

constexpr auto kLarge = [] {
    std::array<uint64_t, kHighestQ - kLowestQ + 1> out{};
    auto at = [&out](int q) -> uint64_t& { return out[static_cast<size_t>(q - kLowestQ)]; };
    u128 up = u128{1} << 127, down = up;
    at(0) = uint64_t{1} << 63;
    for (int q = 1; q <= std::max(kHighestQ, -kLowestQ); ++q) {
        for (int i = 0; i < kStep; ++i) {
            up = timesTenCut(up);
            down = tenthCut(down);
        }
        if (q <= kHighestQ) at(q) = roundedTo64(up);
        if (-q >= kLowestQ) at(-q) = roundedTo64(down);
    }
    return out;
}();

}  // namespace

std::optional<Ext80> scaledNear(Ext80 x, int k) {
    if (k < -kPowerReach || k > kPowerReach || x.exp() == 0 || x.exp() >= T::kMaxExp ||
        (x.sig & T::kIntegerBit) == 0)
        return std::nullopt;
    const int q = (k - (k < 0 ? kStep - 1 : 0)) / kStep, r = k - kStep * q;  // q rounded down
    // x.sig * 10^r, exact in 128 bits, shifted up to its top bit.
    u128 y = static_cast<u128>(x.sig) * kSmall[static_cast<size_t>(r)];
    const int yShift = (y >> 127) != 0 ? 0 : 1;
    y <<= yShift;
    // y * 10^(28 q): the top 128 bits of the 192-bit product.
    const uint64_t m = kLarge[static_cast<size_t>(q - kLowestQ)];
    const u128 top = static_cast<u128>(static_cast<uint64_t>(y >> 64)) * m +
                     ((static_cast<u128>(static_cast<uint64_t>(y)) * m) >> 64);
    const bool high = (top >> 127) != 0;
    const auto sig = static_cast<uint64_t>(high ? top >> 64 : top >> 63);
    // x.sig 2^(x.exp - bias - 63) times 10^r = s 2^(log2OfPower(r) - 63) and
    // 10^(28 q) = m 2^(log2OfPower(28 q) - 63): the product's leading bit
    // stands at x.exp - bias + log2OfPower(r) + log2OfPower(28 q) + 1 + (high ? 1 : 0) - yShift.
    const int exp = static_cast<int>(x.exp()) + log2OfPower(r) + log2OfPower(kStep * q) + 1 + (high ? 1 : 0) - yShift;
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
