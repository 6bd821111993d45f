#include "core/meaning/answer_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "core/meaning/answer_layout.h"
#include "core/meaning/answer_powers.h"
#include "core/meaning/answer_shortest.h"
#include "core/text/pow10.h"
#include "core/text/floating_syntax.h"


// How the search works, and why it misses no text.
//
// A floating text is a digit string D (its leading zeros change nothing), a
// scale k = exponent - fraction digits, and a sign. The conversion computes
//   acc(D):  v <- v * 10 + d for each digit, every step rounded to extended,
//   S_k(v):  v times (k > 0) or divided by (k < 0) the table powers P0, P1,
//            P2 of |k| % 32, (|k| / 32) % 16, |k| / 512, each step rounded,
// and then stores the result in the type. Three facts carry the search:
//
// 1. For a target type the extended values x that it stores as the shown
//    bytes form an interval X (the stores round monotonically), a single
//    value for Extended. S_k is a chain of correctly rounded products or
//    quotients by positive constants, so it is monotone, and
//    V_k = {v : S_k(v) in X} is an interval of extended values too. It is
//    found exactly, each step of S_k undone in closed form (P2's first,
//    then P1's: the same for the 32 scales of a group, so kept), or near the
//    ends of the range by galloping and bisecting over S_k itself.
// 2. While D < 2^64 every step of acc is exact: acc(D) = D, so the texts of
//    scale k with up to 19 digits (and 20 below 2^64) are the integers in V_k.
//    With 20 and 21 digits acc rounds: the 20th step adds at most 4 + 4 (its
//    product and sum lie below 2^67, ulp <= 8), the 21st at most 10 * 8 +
//    32 + 32 = 144 (below 2^70, ulp <= 64), so |acc(D) - D| <= 144 and the
//    candidates are the D within 144 of V_k, each checked by the model
//    (its last two steps in integers, a hundred or ten D at a time passed
//    over where the smallest and largest they accumulate to both miss).
// 3. From the 22nd digit on, v >= 10^20 and 10v >= 2^69 has an ulp of at
//    least 64: adding a digit below 32 rounds back, so every later digit
//    only multiplies by ten. A text of 21 + m digits is a 21-digit head H
//    followed by m digits that might as well be zeros, and
//    acc = R^m(acc(H)) with R(v) = round(10v), monotone again. Pulling V_k
//    back through R one step at a time (each preimage an interval, found
//    exactly) gives, after m steps, the interval that acc(H) must hit; the
//    heads are again the 21-digit numbers within 144 of it. A pulled-back
//    interval that becomes empty ends that scale.
// So for every scale k from the one of one-digit texts down to -5119 (at or
// below -5120 every text gives zero) the search either finds the texts of
// the fewest digits or shows there are none; scales are visited in order of
// their digit counts and the search stops once a scale cannot beat the best
// text found. A value with no text at any scale is unreachable.
//
// A cheap bound skips most short scales without computing V_k: S_k(v) =
// v * 10^k * (1 + e) with |e| < 9 * 2^-64 (three table entries and three
// roundings), and the estimate x / 10^k computed with the same tables errs
// as little, so every v in V_k lies within 18 * 2^-64 < 2^-59 (relative) of
// the estimates of X's ends scaled to 19 digits. Where no integer lies in that widened
// range, the scale has no text. For a denormal Extended target the last
// quotient rounds absolutely; widening X by one ulp each side covers it.

namespace bitlayout::answer_detail {

namespace {

using T = Ext80Traits;
constexpr int kScaleCut = -5120;      // at or below this scale every text gives zero
// How far acc(D) can fall from D: see fact 2 above.
constexpr u128 kSlack20 = 8, kSlack21 = 144;

constexpr u128 pow10u(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
constexpr u128 k1e19 = pow10u(19), k1e20 = pow10u(20), k1e21 = pow10u(21);

// 2^32 / s rounded up for the top eight bits s (128 to 255) of a normal significand.
constexpr auto kInverseTop = [] {
    std::array<uint64_t, 128> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = ((uint64_t{1} << 32) + 127 + i) / (128 + i);
    return t;
}();

u128 distance(u128 a, u128 b) { return a > b ? a - b : b - a; }

// The smallest position v with f(v) >= x for a monotone f on positions,
// with f(v), galloping from a guess near it and then bisecting. `below`,
// when not kNone, is a position known to have f(below) < x.
struct AtLeast {
    Ord v, fv;
};
constexpr Ord kNone = ~Ord{0};

template <class F>
AtLeast firstAtLeast(F f, Ord x, Ord guess, Ord below = kNone) {
    guess = std::min(guess, kInfOrd);
    const Ord fg = f(guess);
    Ord lo, hi, fhi;  // f(lo) < x <= f(hi) = fhi
    if (fg >= x) {
        hi = guess;
        fhi = fg;
        for (Ord step = 1;; step <<= 1) {
            if (hi == 0) return {0, fhi};
            const Ord c = hi > step ? hi - step : 0;
            if (below != kNone && c <= below) {
                lo = below;
                break;
            }
            const Ord fc = f(c);
            if (fc >= x) {
                hi = c;
                fhi = fc;
            } else {
                lo = c;
                break;
            }
        }
    } else {
        lo = guess;
        for (Ord step = 1;; step <<= 1) {
            const Ord c = kInfOrd - lo > step ? lo + step : kInfOrd;
            if (c == kInfOrd) {  // f(infinity) is never used
                hi = c;
                fhi = kInfOrd;
                break;
            }
            const Ord fc = f(c);
            if (fc >= x) {
                hi = c;
                fhi = fc;
                break;
            }
            lo = c;
        }
    }
    while (hi - lo > 1) {
        const Ord mid = lo + (hi - lo) / 2;
        const Ord fm = f(mid);
        if (fm >= x) {
            hi = mid;
            fhi = fm;
        } else {
            lo = mid;
        }
    }
    return {hi, fhi};
}

// {v : f(v) in [x.lo, x.hi]} for a monotone f, from a guess of each end.
template <class F>
Range preimage(F f, Range x, Ord guessLo, Ord guessHi) {
    const AtLeast lo = firstAtLeast(f, x.lo, guessLo);
    if (lo.v == kInfOrd || lo.fv > x.hi) return {lo.v, lo.v - 1};  // f steps over x
    const Ord above = firstAtLeast(f, x.hi + 1, std::max(guessHi, lo.v + 1), lo.v).v;
    return {lo.v, above - 1};
}

// What the chains have passed through, by level (k + zeros: the chain's
// intervals there stand at x / 10^level): at each level the newest
// interval, or its union with the one before where the two join. A later
// chain (a lower scale, so more zeros after the same heads) finds from any
// part of them only what the earlier ones found there, with more digits:
// pulling back keeps what is common (the preimage of a part is a part of
// the preimage), so that part of it is cut off, and a chain is over once
// all of it is. Chains that overlap do so from their first common level
// on; most chains overlap none and end where their pull-back is empty.
// A table of fixed size, a slot a level: a level that takes another's slot
// forgets it, which costs only time. It starts small (most searches pass
// few levels) and grows to its full size once it has taken as many levels
// as it has slots.
class Passed {
public:
    // r less what was passed through at `level` before (all of r, or the
    // part of it beside that; empty when none is left), r then counted as
    // passed there.
    Range remaining(int level, const Range& r) {
        if (++taken_ > growAt_) grow();
        Slot& s = slots_[slot(level)];
        if (s.level != level || s.range.empty()) {
            s = {level, r};
            return r;
        }
        const Range u = s.range;
        if (r.hi + 1 < u.lo || u.hi + 1 < r.lo) {  // apart (the common case): the newest kept
            s.range = r;
            return r;
        }
        if (r.lo >= u.lo && r.hi <= u.hi) return Range{1, 0};  // inside it: nothing left, u kept
        // Overlapping or adjacent: what lies beside u, the two joined.
        Range left;
        if (r.lo < u.lo && r.hi > u.hi) left = r;  // around it: two parts, both walked as one
        else if (r.lo < u.lo) left = {r.lo, u.lo - 1};
        else left = {u.hi + 1, r.hi};
        s.range = {std::min(r.lo, u.lo), std::max(r.hi, u.hi)};
        return left;
    }

private:
    struct Slot {
        int level = 0;
        Range range{1, 0};
    };
    static constexpr size_t kFirstSlots = 64, kMostSlots = 4096;
    size_t slot(int level) const { return static_cast<size_t>(level) & mask_; }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? kFirstSlots : std::min(kMostSlots, old.size() * 8), Slot{});
        mask_ = slots_.size() - 1;
        growAt_ = slots_.size() < kMostSlots ? slots_.size() : SIZE_MAX;
        for (const Slot& s : old)
            if (!s.range.empty()) slots_[slot(s.level)] = s;
    }
    std::vector<Slot> slots_;
    size_t taken_ = 0, growAt_ = 0, mask_ = 0;
};

bool better(const Candidate& a, const Candidate& b) {
    if (!b.ok) return a.ok;
    if (!a.ok) return false;
    if (a.digits != b.digits) return a.digits < b.digits;
    if (a.chars != b.chars) return a.chars < b.chars;
    return a.offCentre < b.offCentre;
}

// A position within a few of the one holding a tenth of the value at `a`
// (a guess for the pull-back through timesTen, which finds the exact ends
// from any guess): the significand divided by ten in integers, truncated.
Ord tenthNear(Ord a) {
    const auto e = static_cast<uint64_t>(a >> 63);
    if (e <= 8 || e >= T::kMaxExp) return ordOf(scaleBy(atOrd(a), -1));
    const uint64_t sig = (static_cast<uint64_t>(a) & (T::kIntegerBit - 1)) | T::kIntegerBit;
    const uint64_t q = sig / 10, r = sig % 10;  // q below 2^61, at least 2^59
    const int sh = std::countl_zero(q);
    const uint64_t n = (q << sh) | ((r << sh) / 10);
    return (static_cast<Ord>(e - static_cast<uint64_t>(sh)) << 63) | (n & (T::kIntegerBit - 1));
}

// The first position w with timesTenAt(w) >= y by stepping and then
// galloping from a guess, for the positions the closed form below leaves.
[[gnu::noinline]] Ord tenfoldAtLeastFrom(Ord y, Ord guess) {
    constexpr int kSteps = 4;
    Ord w = guess;
    if (timesTenAt(w) >= y) {
        for (int i = 0; i < kSteps; ++i) {
            if (w == 0 || timesTenAt(w - 1) < y) return w;
            --w;
        }
    } else {
        for (int i = 0; i < kSteps && w + 1 < kInfOrd; ++i)
            if (timesTenAt(++w) >= y) return w;
    }
    return firstAtLeast([](Ord v) { return timesTenAt(v); }, y, w).v;
}

// The w with timesTenAt(w) >= y are those with 10 w at or above the
// midpoint m between y and the position below it, (2t - 1) * 2^(E - 64)
// for y = t * 2^E with t above 2^63 (a tie rounds to the even one of the
// two, so m itself counts when t is even). The first such w is the
// ceiling of m / 10 on the grid: with t = 5q + r, in the binade four below
// y's while m / 10 * 2^(67 - E) = (8t - 4) / 5 = 8q + (8r - 4) / 5 stays
// under 2^64, else in the one three below, where m / 10 * 2^(66 - E) =
// 4q + (4r - 2) / 5. Either quotient is exact just when r = 3. The
// positions where the scaling leaves its short cut, and t = 2^63, where
// the position below lies in the binade below, are stepped to instead.
constexpr bool inTenfoldsReach(uint64_t e) { return e > 4 + 1 && e + 8 < T::kMaxExp; }

[[gnu::always_inline]] inline Ord tenfoldClosed(uint64_t e, uint64_t t) {
    const uint64_t q = t / 5, r = t % 5;
    const bool even = (t & 1) == 0;
    static constexpr uint64_t kUp8[5] = {0, 1, 3, 4, 6}, kUp4[5] = {0, 1, 2, 2, 3};
    // Where m / 10 is itself on the grid, an odd t wants the point above it.
    const uint64_t past = r == 3 && !even ? 1 : 0;
    // Below 2^61, 8q plus at most seven stays under 2^64.
    if (q < uint64_t{1} << 61) return (static_cast<Ord>(e - 4) << 63) | ((q * 8 + kUp8[r] + past) & (T::kIntegerBit - 1));
    const uint64_t s4 = q * 4 + kUp4[r] + past;
    return (static_cast<Ord>(e - 3) << 63) | (s4 & (T::kIntegerBit - 1));
}

[[gnu::always_inline]] inline Ord tenfoldAtLeast(Ord y) {
    const auto e = static_cast<uint64_t>(y >> 63);
    const uint64_t frac = static_cast<uint64_t>(y) & (T::kIntegerBit - 1);
    if (!inTenfoldsReach(e) || frac == 0) return tenfoldAtLeastFrom(y, tenthNear(y));
    return tenfoldClosed(e, frac | T::kIntegerBit);
}

// The positions that timesTenAt takes into y (the pull-back of a chain).
Range pullBack(const Range& y) {
    const Ord above = y.hi + 1;
    const auto e = static_cast<uint64_t>(y.lo >> 63);
    const uint64_t lo = static_cast<uint64_t>(y.lo) & (T::kIntegerBit - 1);
    // Both ends in one binade (the end above then past its first position).
    if (static_cast<uint64_t>(above >> 63) == e && lo != 0 && inTenfoldsReach(e))
        return {tenfoldClosed(e, lo | T::kIntegerBit),
                tenfoldClosed(e, static_cast<uint64_t>(above) | T::kIntegerBit) - 1};
    return {tenfoldAtLeast(y.lo), tenfoldAtLeast(above) - 1};
}

// The first position whose value is at least n, for 0 < n < 2^127: n's
// leading 64 bits, and the next position when bits below them are cut off.
constexpr Ord firstAtOrAbove(u128 n) {
    const auto high = static_cast<uint64_t>(n >> 64);
    const int bits = high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<uint64_t>(n));
    uint64_t sig = 0;
    bool cutOff = false;
    if (bits > 64) {
        sig = static_cast<uint64_t>(n >> (bits - 64));
        cutOff = (n & ((u128{1} << (bits - 64)) - 1)) != 0;
    } else {
        sig = static_cast<uint64_t>(n) << (64 - bits);
    }
    const Ord at = (static_cast<Ord>(T::kBias + bits - 1) << 63) | (sig & (T::kIntegerBit - 1));
    return cutOff ? at + 1 : at;
}
// Where a chain's interval stands against the heads' level: below 10^21 - 144
// no head of 21 digits lands in it, from 10^20 - 144 up one can, and from
// 2^127 on (huge) its values are beyond every head.
constexpr Ord kBelowHeads = firstAtOrAbove(k1e21 - kSlack21);
constexpr Ord kHeadsFrom = firstAtOrAbove(k1e20 - kSlack21);
constexpr Ord kHuge = static_cast<Ord>(T::kBias + 127) << 63;

// n rounded to 64 significant bits, to nearest with ties to even: the
// extended value of an integer sum or product (n below 2^127).
u128 roundToExtended(u128 n) {
    const auto high = static_cast<uint64_t>(n >> 64);
    if (high == 0) return n;
    const int cut = 64 - std::countl_zero(high);  // the bits below the 64 kept
    const u128 rest = n & ((u128{1} << cut) - 1), half = u128{1} << (cut - 1);
    u128 q = n >> cut;
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    return q << cut;
}

// The accumulation of 10 p + d (p below 10^19 < 2^64, exact) times ten:
// each digit's step multiplies by ten and adds the digit, every product and
// sum rounded as timesTen and add round them, here in integers.
u128 tenfoldOfTens(uint64_t p, unsigned d) {
    return roundToExtended(roundToExtended(roundToExtended(u128{p} * 10) + d) * 10);
}

}  // namespace

// acc(100 p + t) for p below 10^19.
u128 accumulatedTwoDigits(uint64_t p, unsigned t) { return roundToExtended(tenfoldOfTens(p, t / 10) + t % 10); }

// The position of a non-zero integer of at most 64 significant bits: no
// bits are cut off, so the first position at or above it is its own.
Ord positionOfInteger(u128 n) { return firstAtOrAbove(n); }

namespace {

class Search {
public:
    Search(const Target& t, const DigitBounds& b) : t_(t), k19_(b.k19), lo19_(b.lo19), hi19_(b.hi19) {}

    // Scales from `top` down.
    Candidate run(int top) {
        for (int k = top; k > kScaleCut; --k) {
            const int j = k - k19_;
            if (best_.ok && minDigits(j) > best_.digits) break;
            if (j >= 0 && !mayHold(j)) continue;
            block(k);
        }
        return best_;
    }

private:
    // Fewest digits any text of scale k19 + j can have.
    int minDigits(int j) const {
        if (j < 0) {
            // D lies within 144 of a value at least lo19 * 10^-j.
            if (j < -2) return digitCount(lo19_) - j - 1;
            const u128 least = lo19_ * pow10u(-j);
            return digitCount(least > kSlack21 ? least - kSlack21 : 1);
        }
        const u128 p = pow10u(j);
        const u128 d = (lo19_ + p - 1) / p;
        return d == 0 ? 1 : digitCount(d);
    }

    bool mayHold(int j) const {
        const u128 p = pow10u(j);
        u128 dlo = (lo19_ + p - 1) / p;
        if (dlo == 0) dlo = 1;
        return dlo <= hi19_ / p;
    }

    // A text against the best so far, compared as `better` compares them,
    // each measure taken only when the ones before it tie.
    void consider(u128 head, int zeros, int k) {
        Candidate c;
        c.ok = true;
        c.head = head;
        c.zeros = zeros;
        c.k = k;
        c.digits = digitCount(head) + zeros;
        if (best_.ok && c.digits > best_.digits) return;
        // The hits at the bottom of a chain share their digits and scale.
        if (!hasChars_ || charsDigits_ != c.digits || charsK_ != k) {
            hasChars_ = true;
            charsDigits_ = c.digits;
            charsK_ = k;
            chars_ = fewestChars(c.digits, k);
        }
        c.chars = chars_;
        if (best_.ok && c.digits == best_.digits && c.chars > best_.chars) return;
        const Ext80& centre = centreAt(k + zeros);
        c.offCentre = huge(centre) ? 0 : distance(head, nearestOf(centre));
        if (better(c, best_)) best_ = c;
    }

    // Heads of up to 21 digits whose accumulation lands in `r` (a range of
    // v at the head's own level), scale k, `zeros` more digits after them.
    void heads(const Range& r, int k, int zeros, u128 minHead) {
        const Ext80 va = atOrd(r.lo), vb = atOrd(r.hi);
        if (huge(va)) return;
        u128 dmin = ceilOf(va);
        u128 dmax = huge(vb) ? k1e21 : floorOf(vb);
        if (dmin < minHead) dmin = minHead;
        if ((dmax + kSlack21) >> 64 == 0) {
            // Every D that can land in r lies below 2^64, where the accumulation
            // is exact: the integers in [dmin, dmax] are the texts.
            if (dmin == 0) dmin = 1;
            if (dmin > dmax) return;
            const int n = digitCount(dmin);
            if (n < 39 && digitCount(dmax) > n) dmax = pow10u(n) - 1;
            const Ext80 c = scaleBy(t_.value, -(k + zeros));
            const u128 centre = huge(c) ? dmax : nearestOf(c);
            consider(std::clamp(centre, dmin, dmax), zeros, k);
            return;
        }
        // A 20-digit D lands within 8 of itself, a 21-digit one within 144.
        const u128 lo20 = dmin > kSlack20 ? dmin - kSlack20 : 1;
        const u128 lo21 = std::max(dmin > kSlack21 ? dmin - kSlack21 : 1, k1e20);
        const u128 lo = std::max(std::min(lo20, lo21), minHead);
        const u128 hi = std::min<u128>(dmax + kSlack21 >= k1e20 ? dmax + kSlack21 : dmax + kSlack20, k1e21 - 1);
        if (lo > hi) return;
        if (hi - lo > 4096) {
            // Wide: the interior is certain; only the bottom edge can hold
            // fewer digits.
            const u128 inLo = dmin + kSlack21, inHi = dmax - kSlack21;
            if (lo < inLo) enumerate(r, k, zeros, lo, inLo - 1);
            const int n = digitCount(inLo);
            const u128 cap = std::min(inHi, pow10u(n) - 1);
            const Ext80 c = scaleBy(t_.value, -(k + zeros));
            const u128 centre = huge(c) ? cap : nearestOf(c);
            consider(std::clamp(centre, inLo, cap), zeros, k);
            return;
        }
        enumerate(r, k, zeros, lo, hi);
    }

    // Every D in [lo, hi] (below 10^21) whose accumulation lands in r, in
    // increasing order. The digits above the last two accumulate exactly, so
    // acc(D) is two digit steps from D / 100, taken in integers
    // (tenfoldOfTens). acc is not monotone in D (a rounded step can carry a
    // 9 past the next 0), but each step is monotone in the value and in the
    // digit, so over the hundred D of one D / 100 acc lies between acc of
    // its 00 and of its 99, and over the ten of one tens digit between acc
    // of its 0 and its 9: a hundred or ten whose ends both miss r on one
    // side holds none.
    void enumerate(const Range& r, int k, int zeros, u128 lo, u128 hi) {
        auto lands = [&r](u128 v) {
            const Ord o = positionOfInteger(v);
            return o < r.lo ? -1 : o > r.hi ? 1 : 0;
        };
        auto p = static_cast<uint64_t>(lo / 100);
        auto t = static_cast<unsigned>(lo % 100);
        for (u128 d = lo; d <= hi;) {
            if (lands(roundToExtended(tenfoldOfTens(p, 0))) > 0) return;  // every later D lands above
            if (lands(roundToExtended(tenfoldOfTens(p, 9) + 9)) < 0) {
                d += 100 - t;
                ++p;
                t = 0;
                continue;
            }
            for (; t < 100 && d <= hi; t = (t / 10 + 1) * 10) {
                const u128 tenfold = tenfoldOfTens(p, t / 10);
                if (lands(roundToExtended(tenfold + 9)) < 0 || lands(roundToExtended(tenfold)) > 0) {
                    d += 10 - t % 10;
                    continue;
                }
                for (unsigned one = t % 10; one < 10 && d <= hi; ++one, ++d)
                    if (lands(roundToExtended(tenfold + one)) == 0) consider(d, zeros, k);
            }
            ++p;
            t = 0;
        }
    }

    // The shown value at a level, kept for the texts after it (a chain's
    // bottom offers many at one level).
    const Ext80& centreAt(int level) {
        if (!hasCentre_ || centreLevel_ != level) {
            centreLevel_ = level;
            centre_ = scaleBy(t_.value, -level);
            hasCentre_ = true;
        }
        return centre_;
    }

    // The chain's steps while its interval lies at or above 2^127 (beyond
    // every head) inside one binade the closed form reaches: the steps of
    // block's loop on the significands alone. v is the interval at level
    // k + zeros - 1; returns the zeros of the first step left to the loop
    // (v the interval before it), or 0 where the chain has ended.
    int walkHigh(Range& v, int k, int zeros) {
        constexpr uint64_t kHugeExp = T::kBias + 127, kFrac = T::kIntegerBit - 1;
        const int most = best_.ok ? best_.digits - 21 : std::numeric_limits<int>::max();
        for (; zeros <= most; ++zeros) {
            const auto e = static_cast<uint64_t>(v.lo >> 63);
            const auto lo = static_cast<uint64_t>(v.lo), hi = static_cast<uint64_t>(v.hi);
            // Both ends in one binade, the first not its lowest position, the
            // last not its highest (hi + 1 in it too).
            if (static_cast<uint64_t>(v.hi >> 63) != e || e < kHugeExp || !inTenfoldsReach(e) || (lo & kFrac) == 0 ||
                (hi & kFrac) == kFrac)
                return zeros;
            const Ord first = tenfoldClosed(e, lo | T::kIntegerBit);
            const Ord above = tenfoldClosed(e, (hi + 1) | T::kIntegerBit);
            if (first >= above) return 0;  // empty
            v = visited_.remaining(k + zeros, Range{first, above - 1});
            if (v.empty()) return 0;
            if (v.lo < kHuge) {
                // Come down to where heads may lie: the loop's own last check.
                if (v.hi < kHuge && v.hi >= kHeadsFrom) heads(v, k, zeros, k1e20);
                return zeros + 1;
            }
        }
        return 0;  // no text of more zeros can beat the best
    }

    void block(int k) {
        const std::optional<Range> stepwise = preimages_.at(k);
        Range v = stepwise ? *stepwise : scalingPreimageBySearch(k, t_.x);
        if (v.empty()) return;
        // Texts of 22 digits and more: pull V_k back through R, level by
        // level (the chain of scale k - 1 reaches V_k's level one step
        // down), each step less what the chains before passed through at
        // that level (Passed).
        visited_.remaining(k, v);  // no chain before has come up to V_k's level
        if (v.lo < kHuge) heads(v, k, 0, 1);
        for (int zeros = 1;; ++zeros) {
            if (v.lo >= kHuge) {
                zeros = walkHigh(v, k, zeros);
                if (zeros == 0) return;
            }
            if (best_.ok && 21 + zeros > best_.digits) return;
            // Below the 21-digit heads' level nothing more can come: the top
            // of the interval lies below 10^21 - 144.
            if (v.hi < kBelowHeads) return;
            v = pullBack(v);
            if (v.empty()) return;
            v = visited_.remaining(k + zeros, v);
            if (v.empty()) return;
            // Heads of 21 digits within 144 of it: its top at or above 10^20 - 144.
            if (v.hi < kHuge && v.hi >= kHeadsFrom) heads(v, k, zeros, k1e20);
        }
    }

    const Target& t_;
    ScalingPreimages preimages_{t_.x};
    Passed visited_;
    bool hasChars_ = false;
    int charsDigits_ = 0, charsK_ = 0, chars_ = 0;
    bool hasCentre_ = false;
    int centreLevel_ = 0;
    Ext80 centre_;
    int k19_;
    u128 lo19_, hi19_;
    Candidate best_;
};

}  // namespace

Ext80 scaleBy(Ext80 v, int k) {
    FpFlags flags;
    return scaleByPowerOfTen(v, k, flags);
}

// mul(v, 10): P0[1] is ten, and the scaling gives mul's bits (with its
// short cut for values whose result stays normal).
Ext80 timesTen(Ext80 v) { return scaleBy(v, 1); }

Ord firstTenfoldAtLeast(Ord y) { return tenfoldAtLeast(y); }

namespace {

// The first position v with step(v) >= y for one step of the scaling,
// v times or divided by the table entry f, in closed form: step(v) >= y
// exactly when v f (or v / f) reaches the midpoint m = (2t - 1) 2^(E - 64)
// below y = t 2^E (m itself counting when t is even: a tie goes to the
// even one). Dividing, the first such v is m f rounded up on the grid:
// (2t - 1) f.sig has 128 or 129 bits, of which the top 64 are v's
// significand, one more if any bit below is set. Multiplying it is m / f:
// (2t - 1) 2^K / f.sig with K = 63 or 62, whichever puts the quotient in
// [2^63, 2^64), one more if it leaves a remainder. Where m lies exactly on
// the grid and t is odd, the next position is the first. Nothing for
// t = 2^63 (the position below lies in the binade below) and near the
// ends of the range.
[[gnu::always_inline]] inline std::optional<Ord> firstStepAtLeast(Ord y, const Ext80& f, bool divide) {
    const auto e = static_cast<int64_t>(y >> 63);
    const uint64_t frac = static_cast<uint64_t>(y) & (T::kIntegerBit - 1);
    constexpr int64_t kLow = 2, kHigh = T::kMaxExp - 2;
    if (frac == 0 || e < kLow || e > kHigh) return std::nullopt;
    const uint64_t t = frac | T::kIntegerBit;
    const int64_t ef = f.exp();
    uint64_t sig;
    int64_t exp;
    bool exact;
    if (divide) {
        // (2t - 1) f.sig = 2 t f.sig - f.sig, as a carry above 128 bits and the rest.
        const u128 a = static_cast<u128>(t) * f.sig;
        const u128 twice = a << 1;
        const bool above = (a >> 127) != 0, borrow = twice < f.sig;
        const u128 low = twice - f.sig;
        if (above && !borrow) {  // 129 bits
            sig = static_cast<uint64_t>(low >> 65) | T::kIntegerBit;
            exact = (low & ((u128{1} << 65) - 1)) == 0;
            exp = 129 + e + ef - T::kBias - 128;
        } else {
            sig = static_cast<uint64_t>(low >> 64);
            exact = static_cast<uint64_t>(low) == 0;
            exp = 128 + e + ef - T::kBias - 128;
        }
    } else {
        const int shift = t > f.sig ? 62 : 63;
        const u128 n = (static_cast<u128>(t) * 2 - 1) << shift;
        sig = static_cast<uint64_t>(n / f.sig);
        exact = n % f.sig == 0;
        exp = e - ef - 1 - shift + T::kBias + 63;
    }
    if (!exact || (t & 1) != 0) {
        if (++sig == 0) {
            sig = T::kIntegerBit;
            ++exp;
        }
    }
    // Past the largest finite value no v reaches y (infinity stands for
    // that); close to either end of the range the steps leave the closed
    // form.
    if (exp >= T::kMaxExp) return kInfOrd;
    if (exp < kLow || exp > kHigh) return std::nullopt;
    return (static_cast<Ord>(exp) << 63) | (sig & (T::kIntegerBit - 1));
}

// One table entry's step undone: nothing where it leaves the closed form,
// an empty range where no finite value reaches x.
std::optional<Range> undoEntry(int table, size_t i, bool divide, Range x) {
    const Ext80& f = divide ? divisorEntry(table, i).value : powerEntry(table, i);
    const std::optional<Ord> lo = firstStepAtLeast(x.lo, f, divide);
    if (lo == kInfOrd) return Range{kInfOrd, kInfOrd - 1};  // no finite value reaches x: a scale of no texts
    const std::optional<Ord> above = firstStepAtLeast(x.hi + 1, f, divide);
    if (!lo || !above || above == kInfOrd) return std::nullopt;
    return Range{*lo, *above - 1};
}

}  // namespace

std::optional<Range> ScalingPreimages::at(int k) {
    if (k <= kScaleCut || k >= -kScaleCut) return std::nullopt;
    if (k == 0) return x_;
    const bool divide = k < 0;
    const auto m = static_cast<size_t>(divide ? -k : k);
    const std::array<size_t, 3> index = scaleEntries(m);
    // The steps undone last first: those of the two larger tables are the
    // same for the 32 scales of one group (of one sign).
    const int group = divide ? -static_cast<int>(m / 32) - 1 : static_cast<int>(m / 32);
    if (!hasGroup_ || group_ != group) {
        hasGroup_ = true;
        group_ = group;
        std::optional<Range> r = x_;
        for (int table = 2; table >= 1 && r && !r->empty(); --table)
            if (const size_t i = index[static_cast<size_t>(table)]; i != 0) r = undoEntry(table, i, divide, *r);
        inner_ = r;
    }
    if (!inner_ || inner_->empty() || index[0] == 0) return inner_;
    return undoEntry(0, index[0], divide, *inner_);
}

std::optional<Range> scalingPreimage(int k, Range x) { return ScalingPreimages(x).at(k); }

Range scalingPreimageBySearch(int k, Range x) {
    auto f = [k](Ord v) { return ordOf(scaleBy(atOrd(v), k)); };
    const Ord gLo = ordOf(scaleBy(atOrd(x.lo), -k));
    const Ord gHi = x.hi == x.lo ? gLo : ordOf(scaleBy(atOrd(x.hi), -k));
    return preimage(f, x, gLo, gHi);
}

Ord timesTenAt(Ord w) {
    const auto e = static_cast<uint64_t>(w >> 63);
    if (e == 0 || e + 8 >= T::kMaxExp) return ordOf(timesTen(atOrd(w)));
    // sig * 10 lies in [2^66.3, 2^67.3): keep its top 64 bits, round the
    // rest to nearest, ties to even, as mul does.
    const uint64_t sig = (static_cast<uint64_t>(w) & (T::kIntegerBit - 1)) | T::kIntegerBit;
    const u128 p = static_cast<u128>(sig) * 10;
    const int s = (p >> 67) != 0 ? 4 : 3;
    uint64_t q = static_cast<uint64_t>(p >> s);
    const uint64_t rest = static_cast<uint64_t>(p) & ((uint64_t{1} << s) - 1), half = uint64_t{1} << (s - 1);
    uint64_t exp = e + static_cast<uint64_t>(s);
    if ((rest > half || (rest == half && (q & 1) != 0)) && ++q == 0) {
        q = T::kIntegerBit;
        ++exp;
    }
    return (static_cast<Ord>(exp) << 63) | (q & (T::kIntegerBit - 1));
}

u128 floorOf(Ext80 v) {
    const int e = static_cast<int>(v.exp()) - T::kBias;  // value = sig * 2^(e - 63)
    if (v.exp() == 0 || e < 0) return 0;
    if (e <= 63) return v.sig >> (63 - e);
    return static_cast<u128>(v.sig) << (e - 63);
}
u128 ceilOf(Ext80 v) {
    const u128 f = floorOf(v);
    const int e = static_cast<int>(v.exp()) - T::kBias;
    bool fraction;
    if (v.sig == 0) fraction = false;
    else if (v.exp() == 0 || e < 0) fraction = true;
    else fraction = e < 63 && (v.sig << (e + 1)) != 0;
    return fraction ? f + 1 : f;
}
Whole wholeAround(Ext80 v) {
    const int e = static_cast<int>(v.exp()) - T::kBias;
    if (v.exp() == 0 || e < 0 || e > 63) return {floorOf(v), ceilOf(v)};
    const u128 f = v.sig >> (63 - e);
    return {f, f + ((v.sig << 1 << e) != 0 ? 1 : 0)};  // a fraction: the bits below the point
}
u128 nearestOf(Ext80 v) {
    if (v.exp() == 0) return 0;
    return (floorOf(Ext80{static_cast<uint16_t>(v.signExp + 1), v.sig}) + 1) / 2;
}

bool huge(Ext80 v) { return static_cast<int>(v.exp()) - T::kBias >= 127; }

int digitCount(u128 d) {
    // Against the powers of ten, not by dividing: a 128-bit division is a
    // library call, and the heads of long texts have 21 digits.
    static constexpr auto kPowers = [] {
        std::array<u128, 39> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    // 1233 / 4096 is log10 2 from below: the estimate is the count or one short.
    const int bits = d >> 64 != 0 ? 128 - std::countl_zero(static_cast<uint64_t>(d >> 64))
                                  : 64 - std::countl_zero(static_cast<uint64_t>(d) | 1);
    const int n = ((bits - 1) * 1233) >> 12;  // floor(log10 d) or one less
    return n + 1 + (n + 1 < 39 && d >= kPowers[static_cast<size_t>(n + 1)] ? 1 : 0);
}

char* decimalInto(u128 d, char* end) {
    char* p = end;
    // 64-bit steps while they suffice: a 128-bit division is a library call.
    while (d >> 64 != 0) {
        *--p = static_cast<char>('0' + static_cast<int>(d % 10));
        d /= 10;
    }
    auto w = static_cast<uint64_t>(d);
    // Two digits a step, from a table of the hundred pairs; eight digits at
    // a time split off in 32 bits, whose divisions by 100 are cheaper than
    // 64-bit ones and whose four steps do not wait on the split before.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto pair = [&p](uint32_t r) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * r, 2);
    };
    while (w >= 100'000'000) {
        auto eight = static_cast<uint32_t>(w % 100'000'000);
        w /= 100'000'000;
        for (int i = 0; i < 4; ++i) {
            pair(eight % 100);
            eight /= 100;
        }
    }
    auto v = static_cast<uint32_t>(w);
    while (v >= 100) {
        pair(v % 100);
        v /= 100;
    }
    if (v >= 10) pair(v);
    else *--p = static_cast<char>('0' + v);
    return p;
}

std::string decimal(u128 d) {
    char buf[kDecimalChars];
    char* const end = buf + sizeof buf;
    return std::string(decimalInto(d, end), end);
}

namespace {

// At least h * n / sig for a normal significand sig, taken from above
// through sig's top eight bits s (sig >= s * 2^56) and a table of 2^32 / s
// rounded up: at most 1 % more than it is, and no division.
u128 cutAbove(u128 h, u128 n, uint64_t sig) {
    if (n == 0) return 0;
    const uint64_t inverse = kInverseTop[(sig >> 56) - 128];
    // Where h and n fit 64 bits (h, a ceiling at k19, lies at or below
    // 10^19) and h * n / 2^56 fits 63 (n is at most 2^41 but for the
    // subnormals, whose spacing is a larger part of them): two single
    // multiplications instead of wide ones.
    if ((h >> 64 | n >> 64) == 0) {
        const u128 top = static_cast<u128>(static_cast<uint64_t>(h)) * static_cast<uint64_t>(n) >> 56;
        if (top >> 63 == 0) return (static_cast<u128>(static_cast<uint64_t>(top) + 1) * inverse >> 32) + 1;
    }
    return ((((h * n) >> 56) + 1) * inverse >> 32) + 1;
}

// The bounds widened by the margins of the scalings' errors: 2^-59 of
// themselves and two more.
void widen(DigitBounds& b, u128 l, u128 h) {
    auto in = [&b](auto lo, auto hi) {
        b.lo19 = lo > (lo >> 59) + 2 ? lo - (lo >> 59) - 2 : 0;
        b.hi19 = static_cast<u128>(hi) + (hi >> 59) + 2;
    };
    // In 64 bits where both fit: all but a subnormal's widest cut.
    if ((l >> 64 | h >> 64) == 0) return in(static_cast<uint64_t>(l), static_cast<uint64_t>(h));
    in(l, h);
}

DigitBounds boundsFrom(const Target& t, bool fromValue) {
    DigitBounds b;
    const Ord xlo = loadOrd(t.x.lo), xhi = loadOrd(t.x.hi);
    // The value, or the top of the target (for a denormal one position
    // past it: its last rounding step is absolute).
    const Ext80 ref = fromValue ? t.value : atOrd(t.denormal ? xhi + 1 : xhi);
    int e2;  // binary exponent of ref's leading bit
    if (ref.exp() == 0) e2 = 1 - T::kBias - std::countl_zero(ref.sig);
    else e2 = static_cast<int>(ref.exp()) - T::kBias;
    // floor(log10 ref) estimated from e2 and the 16 bits after the leading
    // one, read as the fraction f of log2(1 + f) (which lies at most 0.09
    // above f): 20201781 / 2^26 is log10 2 to 8 digits. Off by one for
    // about one value in forty, when the check below moves it.
    const int64_t log2Ref =
        (int64_t{e2} << 16) + static_cast<int64_t>((ref.sig << std::countl_zero(ref.sig) << 1) >> 48);
    const int e10 = static_cast<int>((log2Ref * 20201781) >> (26 + 16));
    b.k19 = e10 - 18;
    // The positions of 10^19 (its significand is itself, 2^63 <= 10^19 < 2^64)
    // and of 10^18 (shifted by four to its leading bit).
    constexpr Ord top = (Ord{T::kBias + 63} << 63) | (static_cast<uint64_t>(k1e19) - T::kIntegerBit);
    constexpr Ord bottom = (Ord{T::kBias + 59} << 63) | ((static_cast<uint64_t>(k1e19 / 10) << 4) - T::kIntegerBit);
    // The reference at k19, from the near product where the powers reach
    // (within 3 * 2^-64 of the exact one, closer than the conversion's own
    // scaling, whose error the margins below are made for).
    auto scaled = [&ref](int k19) {
        const std::optional<Ext80> near = scaledNear(ref, -k19);
        return near ? *near : scaleBy(ref, -k19);
    };
    // The positions compared as exponent and significand (a normal
    // significand has its integer bit, so they order as the positions do,
    // and a denormal one lies below both).
    auto below = [](Ext80 x, Ord o) {
        const auto e = static_cast<uint16_t>(o >> 63);
        const uint64_t sig = static_cast<uint64_t>(o) | T::kIntegerBit;
        return x.exp() < e || (x.exp() == e && x.sig < sig);
    };
    Ext80 at19 = scaled(b.k19);
    for (int i = 0; i < 4; ++i) {
        if (!below(at19, top)) ++b.k19;
        else if (below(at19, bottom)) --b.k19;
        else break;
        at19 = scaled(b.k19);
    }
    const auto [f, c] = wholeAround(at19);
    u128 h, l;
    if (t.denormal) {
        h = c;
        l = floorOf(scaleBy(atOrd(xlo == 0 ? 0 : xlo - 1), -b.k19));
    } else if (fromValue) {
        // The ends from the value without more scalings: the positions
        // above it up to x.hi are each 1 / value.sig of it (its binade), the
        // positions below it down to x.lo at most that (below a power of two
        // they are half as far), so with n the larger of the two counts
        // x.hi <= value * (1 + n / value.sig) and x.lo >= value * (1 - n /
        // value.sig) (the counts differ by one at most, Real's half up), and
        // the value's scaled estimate times these is an estimate of the ends
        // as good as its own, which the margin below covers the same way.
        const Ord at = ordOf(t.value);
        const u128 cut = cutAbove(c, std::max(xhi - at, at - xlo), t.value.sig);
        h = c + cut;
        l = f > cut ? f - cut : 0;
        b.valueAt19 = at19;
        b.hasValueAt19 = true;
    } else {
        // lo from hi likewise: the n = x.hi - x.lo positions between them
        // are each at most 1 / hi.sig of hi.
        h = c;
        const u128 cut = cutAbove(c, xhi - xlo, ref.sig);
        l = f > cut ? f - cut : 0;
    }
    widen(b, l, h);
    return b;
}

}  // namespace

DigitBounds digitBounds(const Target& t) {
    // The shown value itself is scaled where the target's top lies in its
    // binade (every value but an Extended denormal's and, at most, the
    // galloped edges of the lowest exponents'): the ends follow from it,
    // and the scaled value gives the walk its centre too. But k19 is the
    // scale of the top's 19-digit texts (the search starts from its
    // one-digit texts, at k19 + 18): where the top reaches 10^19 at the
    // value's k19, the top is scaled instead.
    const Ext80 hi = atOrd(loadOrd(t.x.hi));
    if (!t.denormal && t.value.exp() != 0 && hi.exp() == t.value.exp()) {
        const DigitBounds b = boundsFrom(t, true);
        if (b.hi19 < k1e19) return b;
    }
    return boundsFrom(t, false);
}

Candidate searchEveryScale(const Target& target) {
    const DigitBounds b = digitBounds(target);
    return Search(target, b).run(b.k19 + 18);
}

Candidate searchFewestDigits(const Target& target) { return searchFewestDigits(target, digitBounds(target)); }

Candidate searchFewestDigits(const Target& target, const DigitBounds& b) {
    const Shortest s = shortestUpTo19Digits(target, b);
    if (s.found) return s.best;
    // Once no text of up to 19 digits can exist, the search starts at the
    // 20-digit texts' scale.
    return Search(target, b).run(s.noneUpTo19 ? b.k19 - 1 : b.k19 + 18);
}

}  // namespace bitlayout::answer_detail
