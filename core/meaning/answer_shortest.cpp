#include "core/meaning/answer_shortest.h"

#include <algorithm>
#include <array>
#include <bit>

// Why this finds what the search over every scale finds.
//
// Up to 19 digits the accumulation is exact, so a text of digits D at scale
// k gives the target exactly when S_k(D) lies in X (answer_search.cpp). Every
// such text has D * 10^(k - k19) in [lo19, hi19], and here that range lies
// inside [10^18, 10^19). So a text of at most 19 digits has k >= k19 (at a
// lower scale D would need 20 digits), D * 10^j is a multiple of 10^j in the
// range for j = k - k19, and D has exactly 19 - j digits: each length has
// one scale, and the scales are tried from the largest j whose multiples
// exist down to j = 0, fewest digits first. Within a scale S_k is monotone
// in D, so the D that give the target are consecutive integers; the one
// nearest the centre (the shown value at that scale, as the search measures
// it) is found by walking from the centre toward them, and the walk stops
// where S_k passes X. The digits found are thus the search's own: fewest
// digits, one scale for them (so the layouts' lengths cannot differ), and
// the nearest D. A range over a power of ten is left to the search.

namespace bitlayout::answer_detail {

namespace {

constexpr uint64_t k1e18 = 1'000'000'000'000'000'000u;
constexpr u128 k1e19 = u128{k1e18} * 10;
constexpr auto kPow10 = [] {
    std::array<uint64_t, 19> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

uint64_t pow10(int j) { return kPow10[static_cast<size_t>(j)]; }

// n / 10^j for any 64-bit n without a division instruction (whose latency
// was most of the first guess): Granlund and Montgomery's multiplier
// m = floor(2^64 (2^l - d) / d) + 1 for d = 10^j, l = ceil(log2 d), and
// q = (t + (n - t) / 2) >> (l - 1) with t the high half of m * n.
struct Reciprocal {
    uint64_t m;
    int shift1, shift2;
};
constexpr auto kReciprocals = [] {
    std::array<Reciprocal, 19> r{};
    for (size_t j = 0; j < r.size(); ++j) {
        const u128 d = kPow10[j];
        int l = 0;
        while ((u128{1} << l) < d) ++l;
        r[j].m = static_cast<uint64_t>((((u128{1} << l) - d) << 64) / d + 1);
        r[j].shift1 = l < 1 ? l : 1;
        r[j].shift2 = l - 1 > 0 ? l - 1 : 0;
    }
    return r;
}();
uint64_t divPow10(uint64_t n, int j) {
    const Reciprocal& r = kReciprocals[static_cast<size_t>(j)];
    const auto t = static_cast<uint64_t>((static_cast<u128>(r.m) * n) >> 64);
    return (t + ((n - t) >> r.shift1)) >> r.shift2;
}

// The multiples of 10^j in [lo19, hi19], divided by 10^j, run from first to last.
uint64_t first(uint64_t lo19, int j) { return divPow10(lo19 + pow10(j) - 1, j); }
uint64_t last(uint64_t hi19, int j) { return divPow10(hi19, j); }

// nearestOf(scaleBy(value, -(k19 + j))) from V = scaleBy(value, -k19),
// without that scaling, for 1 <= j <= 18: n = floor(V / 10^j + 1/2). Both
// scalings lie within 6.1 * 2^-64 of the exact value, so V / 10^j and the
// scaling's c lie within 12.2 * 2^-64 of each other relative; in units of
// 1 / (32 * 10^j) of a step that is below 32 * 12.2 * 2^-64 * V < 213 for
// V < 2^63.2. With 16 V exact (V has at most four bits below its point
// here) and X = 32 V + 16 * 10^j, n = floor(X / (32 * 10^j)) and the
// remainder says how far c may lie from V / 10^j's half-way points: more
// than 256 units from them, c rounds to the same n. Nothing otherwise.
std::optional<uint64_t> nearestFromValueAt19(Ext80 v, int j) {
    const int e = static_cast<int>(v.exp()) - Ext80Traits::kBias;  // v = sig * 2^(e - 63)
    if (j < 1 || e < 59 || e > 63 || (v.sig & Ext80Traits::kIntegerBit) == 0) return std::nullopt;
    const u128 sixteenV = static_cast<u128>(v.sig) << (e - 59);
    const u128 p = pow10(j);
    const u128 x = 2 * sixteenV + 16 * p;
    const uint64_t n = divPow10(static_cast<uint64_t>(x >> 5), j);
    const u128 r = x - 32 * p * n;
    constexpr u128 kMargin = 256;
    if (r < kMargin || r >= 32 * p - kMargin) return std::nullopt;
    return n;
}

// Where the walk over the candidates [lo, hi] of scale k19 + j starts: the
// one nearest the shown value at that scale.
uint64_t startOfWalk(const Target& t, const DigitBounds& b, int j, uint64_t lo, uint64_t hi) {
    if (lo == hi) return lo;
    if (b.hasValueAt19)
        if (const std::optional<uint64_t> n = nearestFromValueAt19(b.valueAt19, j)) return std::clamp(*n, lo, hi);
    const Ext80 c = scaleBy(t.value, -(b.k19 + j));
    return huge(c) ? hi : static_cast<uint64_t>(std::clamp<u128>(nearestOf(c), lo, hi));
}

}  // namespace

std::optional<FirstGuess> firstGuess(const Target& t, const DigitBounds& b) {
    const u128 bLo = loadOrd(b.lo19), bHi = loadOrd(b.hi19);
    if (bLo < k1e18 || bHi >= k1e19) return std::nullopt;
    const auto lo19 = static_cast<uint64_t>(bLo), hi19 = static_cast<uint64_t>(bHi);
    // A range of at least 10^j numbers holds a multiple of 10^j: start at
    // the largest such j and go up while the next power still has one (by
    // tens: a division by a constant is a multiplication, by a variable it
    // is not). That j is floor(log10 width), from the width's bit length
    // (1233 / 4096 is log10 2 from below, so the estimate is exact or one
    // short).
    const uint64_t width = hi19 - lo19 + 1;
    int top = std::min(18, ((63 - std::countl_zero(width)) * 1233) >> 12);
    if (top < 18 && width >= pow10(top + 1)) ++top;
    FirstGuess g;
    g.lo = first(lo19, top);
    g.hi = last(hi19, top);
    while (top < 18 && (g.lo + 9) / 10 <= g.hi / 10) {
        ++top;
        g.lo = (g.lo + 9) / 10;
        g.hi /= 10;
    }
    g.j = top;
    g.k = b.k19 + top;
    g.d = startOfWalk(t, b, g.j, g.lo, g.hi);
    return g;
}

Shortest shortestUpTo19Digits(const Target& t, const DigitBounds& b) {
    Shortest out;
    const std::optional<FirstGuess> g = firstGuess(t, b);
    if (!g) return out;
    const auto lo19 = static_cast<uint64_t>(b.lo19), hi19 = static_cast<uint64_t>(b.hi19);
    for (int j = g->j; j >= 0; --j) {
        const int k = b.k19 + j;
        const uint64_t lo = j == g->j ? g->lo : first(lo19, j), hi = j == g->j ? g->hi : last(hi19, j);
        // -1 below X, 0 in it, 1 above.
        auto place = [&](uint64_t d) {
            const Ord o = ordOf(scaleBy(ext80FromUint(d), k));
            return o < t.x.lo ? -1 : (o > t.x.hi ? 1 : 0);
        };
        if (lo > hi) continue;
        uint64_t d = j == g->j ? g->d : startOfWalk(t, b, j, lo, hi);
        int p = place(d);
        if (p < 0) {
            while (p < 0 && d < hi) p = place(++d);
        } else {
            while (p > 0 && d > lo) p = place(--d);
        }
        if (p != 0) continue;
        out.found = true;
        out.best.ok = true;
        out.best.head = d;
        out.best.k = k;
        out.best.digits = 19 - j;
        return out;
    }
    out.noneUpTo19 = true;
    return out;
}

}  // namespace bitlayout::answer_detail
