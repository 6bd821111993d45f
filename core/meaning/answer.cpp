#include "core/meaning/answer.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/binary32.h"
#include "core/formats/binary64.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/formats/decode.h"
#include "core/arith/ext80.h"
#include "core/text/floating_syntax.h"
#include "core/formats/ieee_binary.h"
#include "core/formats/real6.h"

#ifndef __SIZEOF_INT128__
#error "the answer search needs 128-bit integers"
#endif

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
//    found exactly, by galloping and bisecting over S_k itself.
// 2. While D < 2^64 every step of acc is exact: acc(D) = D, so the texts of
//    scale k with up to 19 digits (and 20 below 2^64) are the integers in V_k.
//    With 20 and 21 digits acc rounds: the 20th step adds at most 4 + 4 (its
//    product and sum lie below 2^67, ulp <= 8), the 21st at most 10 * 8 +
//    32 + 32 = 144 (below 2^70, ulp <= 64), so |acc(D) - D| <= 144 and the
//    candidates are the D within 144 of V_k, each checked by the model.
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
// as little, so every v in V_k lies within 2^-57 (relative) of the estimates
// of X's ends scaled to 19 digits. Where no integer lies in that widened
// range, the scale has no text. For a denormal Extended target the last
// quotient rounds absolutely; widening X by one ulp each side covers it.

namespace bitlayout {

namespace {

__extension__ typedef unsigned __int128 u128;

using T = Ext80Traits;
constexpr uint64_t kFracMask = T::kIntegerBit - 1;
constexpr Ext80 kTen{0x4002, 0xA000000000000000u};
constexpr int kScaleCut = -5120;      // at or below this scale every text gives zero
constexpr int kMaxExponent = 4999;    // the largest exponent the syntax reads
// How far acc(D) can fall from D: see fact 2 above.
constexpr u128 kSlack20 = 8, kSlack21 = 144;

constexpr u128 pow10u(int n) {
    u128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}
constexpr u128 k1e19 = pow10u(19), k1e20 = pow10u(20), k1e21 = pow10u(21);

// Non-negative finite extended values in value order: the position of a
// value is its exponent field and fraction read as one number (a denormal is
// its significand), so the next value up is the position plus one.
using Ord = u128;
constexpr Ord kInfOrd = static_cast<Ord>(T::kMaxExp) << 63;

Ord ordOf(Ext80 x) {
    const uint16_t e = x.exp();
    if (e == 0) return x.sig;
    return (static_cast<Ord>(e) << 63) | (x.sig & kFracMask);
}

Ext80 atOrd(Ord o) {
    const auto e = static_cast<uint16_t>(o >> 63);
    const uint64_t frac = static_cast<uint64_t>(o) & kFracMask;
    return e == 0 ? Ext80{0, frac} : Ext80{e, frac | T::kIntegerBit};
}

// The scaling step of the floating syntax, its flags dropped (the search
// compares values; an overflow shows as infinity).
Ext80 scaleBy(Ext80 v, int k) {
    FpFlags flags;
    return scaleByPowerOfTen(v, k, flags);
}

Ext80 timesTen(Ext80 v) {
    FpFlags flags;
    return mul(v, kTen, flags);
}

// floor and ceiling of a non-negative value below 2^127.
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
// The integer nearest to v (halves up), below 2^126.
u128 nearestOf(Ext80 v) {
    if (v.exp() == 0) return 0;
    return (floorOf(Ext80{static_cast<uint16_t>(v.signExp + 1), v.sig}) + 1) / 2;
}

// Whether v lies at or above 2^127, where floorOf stops.
bool huge(Ext80 v) { return static_cast<int>(v.exp()) - T::kBias >= 127; }

int digitCount(u128 d) {
    int n = 1;
    while (d >= 10) {
        d /= 10;
        ++n;
    }
    return n;
}

std::string decimal(u128 d) {
    char buf[48];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + static_cast<int>(d % 10));
        d /= 10;
    } while (d != 0);
    std::string s;
    s.reserve(static_cast<size_t>(n));
    while (n > 0) s += buf[--n];
    return s;
}

u128 distance(u128 a, u128 b) { return a > b ? a - b : b - a; }

// The smallest position v with f(v) >= x for a monotone f on positions,
// galloping from a guess near it and then bisecting.
template <class F>
Ord firstAtLeast(F f, Ord x, Ord guess) {
    guess = std::min(guess, kInfOrd);
    Ord lo, hi;  // f(lo) < x <= f(hi)
    if (f(guess) >= x) {
        hi = guess;
        for (Ord step = 1;; step <<= 1) {
            if (hi == 0) return 0;
            const Ord c = hi > step ? hi - step : 0;
            if (f(c) >= x) {
                hi = c;
            } else {
                lo = c;
                break;
            }
        }
    } else {
        lo = guess;
        for (Ord step = 1;; step <<= 1) {
            const Ord c = kInfOrd - lo > step ? lo + step : kInfOrd;
            if (c == kInfOrd || f(c) >= x) {
                hi = c;
                break;
            }
            lo = c;
        }
    }
    while (hi - lo > 1) {
        const Ord mid = lo + (hi - lo) / 2;
        if (f(mid) >= x) hi = mid;
        else lo = mid;
    }
    return hi;
}

struct Range {
    Ord lo, hi;
    bool empty() const { return lo > hi; }
    friend bool operator==(const Range&, const Range&) = default;
};

// {v : f(v) in [x.lo, x.hi]} for a monotone f, from a guess of each end.
template <class F>
Range preimage(F f, Range x, Ord guessLo, Ord guessHi) {
    const Ord lo = firstAtLeast(f, x.lo, guessLo);
    if (lo == kInfOrd || f(lo) > x.hi) return {lo, lo - 1};  // f steps over x
    const Ord above = firstAtLeast(f, x.hi + 1, std::max(guessHi, lo + 1));
    return {lo, above - 1};
}

// A set of ranges by open addressing, for the dead ends of a search (a
// node-based set spent more time allocating than the search did).
class RangeSet {
public:
    bool contains(const Range& r) const {
        if (slots_.empty()) return false;
        for (size_t i = slot(r);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == r) return true;
            if (slots_[i].empty()) return false;
        }
    }
    void insert(const Range& r) {
        if (2 * (count_ + 1) > slots_.size()) grow();
        size_t i = slot(r);
        for (; !slots_[i].empty(); i = (i + 1) & (slots_.size() - 1))
            if (slots_[i] == r) return;
        slots_[i] = r;
        ++count_;
    }

private:
    static constexpr Range kFree{1, 0};  // an empty range is never stored
    size_t slot(const Range& r) const {
        const u128 m = (r.lo ^ (r.hi << 17)) * 0x9E3779B97F4A7C15u;
        return static_cast<size_t>(m >> 64 ^ m) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Range> old = std::move(slots_);
        slots_.assign(old.empty() ? 1024 : old.size() * 2, kFree);
        count_ = 0;
        for (const Range& r : old)
            if (!r.empty()) insert(r);
    }
    std::vector<Range> slots_;
    size_t count_ = 0;
};

// What a text is: a head of digits, zeros written after it, the scale.
struct Candidate {
    bool ok = false;
    u128 head = 0;
    int zeros = 0;
    int k = 0;
    int digits = 0;
    int chars = 0;
    u128 offCentre = 0;
};

// The layout of a digit string of `n` digits at scale k with the fewest
// characters: `fraction` digits after the separator (leading zeros added when
// that exceeds n) and the exponent that remains.
struct Layout {
    int fraction = 0;
    int exponent = 0;
    int chars = 0;
};

int exponentChars(int e) {
    if (e == 0) return 0;
    return 1 + (e < 0 ? 1 : 0) + digitCount(static_cast<u128>(e < 0 ? -e : e));
}

// The layouts of n digits at scale k, fewest characters first; between
// equally long ones: no exponent, then no separator, then the exponents
// where its length changes.
std::vector<Layout> layouts(int n, int k) {
    std::vector<Layout> out;
    auto consider = [&](int f) {
        const int e = k + f;
        if (f < 0 || e > kMaxExponent || e < -kMaxExponent) return;
        for (const Layout& l : out)
            if (l.fraction == f) return;
        int chars = f == 0 ? n : (f < n ? n + 1 : 1 + f);
        chars += exponentChars(e);
        out.push_back({f, e, chars});
    };
    if (k < 0) consider(-k);
    consider(0);
    consider(n);
    for (int e : {-9, -99, -999, -kMaxExponent}) consider(e - k);
    consider(1);  // a separator inside the digits, for odd separators
    consider(n - 1);
    std::stable_sort(out.begin(), out.end(), [](const Layout& a, const Layout& b) { return a.chars < b.chars; });
    return out;
}

int fewestChars(int n, int k) {
    const std::vector<Layout> all = layouts(n, k);
    return all.empty() ? 0 : all.front().chars;
}

std::string render(bool negative, std::string_view digits, const Layout& layout, DecimalSeparator sep) {
    const int n = static_cast<int>(digits.size());
    std::string s;
    s.reserve(digits.size() + static_cast<size_t>(layout.fraction) + 12);
    if (negative) s += '-';
    const int f = layout.fraction;
    if (f == 0) {
        s += digits;
    } else if (f < n) {
        s += digits.substr(0, static_cast<size_t>(n - f));
        s += sep.text();
        s += digits.substr(static_cast<size_t>(n - f));
    } else {
        s += sep.text();
        s.append(static_cast<size_t>(f - n), '0');
        s += digits;
    }
    if (layout.exponent != 0) {
        s += 'e';
        s += std::to_string(layout.exponent);
    }
    return s;
}

bool better(const Candidate& a, const Candidate& b) {
    if (!b.ok) return a.ok;
    if (!a.ok) return false;
    if (a.digits != b.digits) return a.digits < b.digits;
    if (a.chars != b.chars) return a.chars < b.chars;
    return a.offCentre < b.offCentre;
}

// The floating target: the magnitudes the type stores as the shown bytes.
struct Target {
    Range x;       // positions of the extended values stored as the magnitude
    Ext80 value;   // the shown magnitude itself
    bool denormal; // an Extended denormal: the last rounding step is absolute
};

class Search {
public:
    explicit Search(const Target& t) : t_(t) {}

    Candidate run() {
        prepare();
        for (int k = k19_ + 18; k > kScaleCut; --k) {
            const int j = k - k19_;
            if (best_.ok && minDigits(j) > best_.digits) break;
            if (j >= 0 && !mayHold(j)) continue;
            block(k);
        }
        return best_;
    }

private:
    // Chooses k19, the scale of 19-digit texts, and the widened 19-digit
    // bounds of every v in any V_k.
    void prepare() {
        Ext80 lo = atOrd(t_.x.lo), hi = atOrd(t_.x.hi);
        if (t_.denormal) {
            lo = atOrd(t_.x.lo == 0 ? 0 : t_.x.lo - 1);
            hi = atOrd(t_.x.hi + 1);
        }
        int e2;  // binary exponent of hi's leading bit
        if (hi.exp() == 0) e2 = 1 - T::kBias - std::countl_zero(hi.sig);
        else e2 = static_cast<int>(hi.exp()) - T::kBias;
        // floor(e2 * log10 2), exact for |e2| < 16600.
        const int e10 = static_cast<int>((static_cast<int64_t>(e2) * 20201781) >> 26);
        k19_ = e10 - 18;
        const Ord top = ordOf(ext80FromUint(static_cast<uint64_t>(k1e19)));
        const Ord bottom = ordOf(ext80FromUint(static_cast<uint64_t>(k1e19 / 10)));
        for (int i = 0; i < 4; ++i) {
            const Ord h = ordOf(scaleBy(hi, -k19_));
            if (h >= top) ++k19_;
            else if (h < bottom) --k19_;
            else break;
        }
        const u128 l = floorOf(scaleBy(lo, -k19_));
        const u128 h = ceilOf(scaleBy(hi, -k19_));
        lo19_ = l > (l >> 57) + 2 ? l - (l >> 57) - 2 : 0;
        hi19_ = h + (h >> 57) + 2;
    }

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

    Ord sk(int k, Ord v) const { return ordOf(scaleBy(atOrd(v), k)); }

    void consider(u128 head, int zeros, int k) {
        Candidate c;
        c.ok = true;
        c.head = head;
        c.zeros = zeros;
        c.k = k;
        c.digits = digitCount(head) + zeros;
        c.chars = fewestChars(c.digits, k);
        const Ext80 centre = scaleBy(t_.value, -(k + zeros));
        c.offCentre = huge(centre) ? 0 : distance(head, nearestOf(centre));
        if (better(c, best_)) {
            best_ = c;
            ++improvements_;
        }
    }

    bool hits(const Range& r, Ext80 v) const {
        const Ord o = ordOf(v);
        return o >= r.lo && o <= r.hi;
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

    // Every D in [lo, hi] (below 10^21) whose accumulation lands in r. The
    // digits above the last two accumulate exactly, so acc(D) is two digit
    // steps from D / 100, and the tens' step serves ten D in a row.
    void enumerate(const Range& r, int k, int zeros, u128 lo, u128 hi) {
        auto step = [](Ext80 v, unsigned digit) {
            FpFlags flags;
            return add(mul(v, kTen, flags), ext80FromUint(digit), flags);
        };
        auto p = static_cast<uint64_t>(lo / 100);
        auto t = static_cast<unsigned>(lo % 100);
        Ext80 base = ext80FromUint(p);
        Ext80 tens = step(base, t / 10);
        for (u128 d = lo;; ++d) {
            if (hits(r, step(tens, t % 10))) consider(d, zeros, k);
            if (d == hi) return;
            if (++t % 10 == 0) {
                if (t == 100) {
                    t = 0;
                    base = ext80FromUint(++p);
                }
                tens = step(base, t / 10);
            }
        }
    }

    void block(int k) {
        auto f = [&](Ord v) { return sk(k, v); };
        const Ord gLo = ordOf(scaleBy(atOrd(t_.x.lo), -k));
        const Ord gHi = ordOf(scaleBy(atOrd(t_.x.hi), -k));
        Range v = preimage(f, t_.x, gLo, gHi);
        if (v.empty()) return;
        heads(v, k, 0, 1);
        // Texts of 22 digits and more: pull V_k back through R. Chains of
        // neighbouring scales often meet in the same interval, and from
        // there on share their fate; intervals from which no head was found
        // are remembered, and a chain that reaches one ends there.
        auto r = [](Ord w) { return ordOf(timesTen(atOrd(w))); };
        path_.clear();
        const int found = improvements_;
        auto deadEnd = [&] {
            if (improvements_ != found) return;
            for (const Range& d : path_) dead_.insert(d);
        };
        for (int zeros = 1;; ++zeros) {
            if (best_.ok && 21 + zeros > best_.digits) return;
            const Ext80 vb = atOrd(v.hi);
            // Below the 21-digit heads' level nothing more can come.
            if (!huge(vb) && floorOf(vb) + kSlack21 < k1e21) return deadEnd();
            FpFlags flags;
            const Ord gl = ordOf(div(atOrd(v.lo), kTen, flags));
            const Ord gh = ordOf(div(vb, kTen, flags));
            v = preimage(r, v, gl, gh);
            if (v.empty() || dead_.contains(v)) return deadEnd();
            path_.push_back(v);
            const Ext80 wb = atOrd(v.hi);
            if (!huge(wb) && floorOf(wb) + kSlack21 >= k1e20) heads(v, k, zeros, k1e20);
        }
    }

    const Target& t_;
    std::vector<Range> path_;
    RangeSet dead_;
    int k19_ = 0;
    u128 lo19_ = 0, hi19_ = 0;
    Candidate best_;
    int improvements_ = 0;
};

// --- The types' stores, as seen by the search ---------------------------

struct Shown {
    int type;
    std::array<uint8_t, 10> bytes{};
    int size;
};

bool sameShown(const Conversion& c, const Shown& s) {
    if (c.status != ConversionStatus::Ok) return false;
    for (int i = 0; i < s.size; ++i)
        if (c.bytes[static_cast<size_t>(i)] != s.bytes[static_cast<size_t>(i)]) return false;
    return true;
}


StoredForm formOf(int type) { return storedForm(static_cast<TypeIndex>(type)); }
bool isExtended(int type) { return formOf(type) == StoredForm::Extended80; }
bool isReal(int type) { return formOf(type) == StoredForm::Real6; }
const IeeeTraits& ieeeOf(int type) { return formOf(type) == StoredForm::Binary32 ? kBinary32 : kBinary64; }

// The magnitude an extended value stores as, in the type's own order
// (the bits without the sign): IEEE bits, Real exponent byte and fraction,
// Extended position.
std::optional<u128> storedKey(int type, Ext80 x) {
    if (isExtended(type)) return ordOf(x);
    if (isReal(type)) {
        const auto b = StoreReal6(x);
        if (!b) return std::nullopt;
        const uint64_t v = littleEndian(*b, 0, 6) & ~(uint64_t{1} << 47);
        return static_cast<u128>(((v & 0xFF) << 39) | (v >> 8));
    }
    const IeeeTraits& f = ieeeOf(type);
    const IeeeRounding r = roundToIeee(x, f);
    if (r.overflow) return std::nullopt;
    return r.bits & ~(uint64_t{1} << (f.bytes * 8 - 1));
}

// The shown magnitude as an extended value, and its key; nothing for the
// patterns handled before the search.
struct Magnitude {
    Ext80 value;
    u128 key;
};

Magnitude magnitudeOf(int type, u128 key) {
    if (isExtended(type)) return {atOrd(key), key};
    if (isReal(type)) {
        const auto e = static_cast<int>(key >> 39);
        const uint64_t frac = static_cast<uint64_t>(key) & ((uint64_t{1} << 39) - 1);
        return {Ext80{static_cast<uint16_t>(e + Real6Traits::kRebias), T::kIntegerBit | (frac << 24)}, key};
    }
    const IeeeTraits& f = ieeeOf(type);
    const auto bits = static_cast<uint64_t>(key);
    const auto e = static_cast<int>(bits >> f.fracBits());
    uint64_t sig = bits & ((uint64_t{1} << f.fracBits()) - 1);
    int exp = e - f.bias + T::kBias;
    if (e == 0) {
        exp = 1 - f.bias + T::kBias;
        const int shift = std::countl_zero(sig) - (63 - f.fracBits());
        sig <<= 63 - f.fracBits() + shift;
        exp -= shift;
    } else {
        sig = T::kIntegerBit | (sig << (63 - f.fracBits()));
    }
    return {Ext80{static_cast<uint16_t>(exp), sig}, key};
}

// The positions of the extended values stored as `key`: an interval around
// the value, found by galloping out from it.
Range storedRange(int type, const Magnitude& m) {
    const Ord at = ordOf(m.value);
    if (isExtended(type)) return {at, at};
    auto same = [&](Ord o) {
        const auto k = storedKey(type, atOrd(o));
        return k && *k == m.key;
    };
    // Half the spacing of the type's values, in extended positions: the
    // extended significand's 64 bits less the type's.
    const int kept = isReal(type) ? Real6Traits::kFracBits + 1 : ieeeOf(type).sigBits;
    const Ord half = Ord{1} << (64 - kept - 1);
    auto edge = [&](bool up) {
        if (!up && at == 0) return Ord{0};
        const Ord guess = up ? at + half : at - half;
        for (Ord c : {guess - 1, guess, guess + 1}) {
            const Ord out = up ? c + 1 : c - 1;
            if (same(c) && !same(out)) return c;
        }
        Ord in = at;
        Ord step = 1;
        Ord out;
        for (;;) {
            const Ord c = up ? in + step : (in > step ? in - step : 0);
            if (!same(c)) {
                out = c;
                break;
            }
            in = c;
            if (c == 0) return c;
            step <<= 1;
        }
        while ((up ? out - in : in - out) > 1) {
            const Ord mid = up ? in + (out - in) / 2 : out + (in - out) / 2;
            if (same(mid)) in = mid;
            else out = mid;
        }
        return in;
    };
    return {edge(false), edge(true)};
}

std::array<uint8_t, 10> bytesOf(int type, u128 key, bool negative) {
    std::array<uint8_t, 10> b{};
    if (isExtended(type)) {
        const Ext80 x = atOrd(key);
        putLittleEndian(x.sig, b, 0, 8);
        putLittleEndian(x.signExp | (negative ? T::kSignMask : 0u), b, 8, 2);
        return b;
    }
    if (isReal(type)) {
        const auto v = static_cast<uint64_t>(key);
        const uint64_t raw = (v >> 39) | ((v & ((uint64_t{1} << 39) - 1)) << 8) |
                             (negative ? uint64_t{1} << 47 : 0);
        putLittleEndian(raw, b, 0, 6);
        return b;
    }
    const IeeeTraits& f = ieeeOf(type);
    const uint64_t raw = static_cast<uint64_t>(key) | (negative ? uint64_t{1} << (f.bytes * 8 - 1) : 0);
    putLittleEndian(raw, b, 0, static_cast<size_t>(f.bytes));
    return b;
}

u128 largestFiniteKey(int type) {
    if (isExtended(type)) return kInfOrd - 1;
    if (isReal(type)) return (u128{255} << 39) | ((u128{1} << 39) - 1);
    const IeeeTraits& f = ieeeOf(type);
    return ((u128{f.maxExp()} << f.fracBits())) - 1;
}

// `reached`: the search found texts that give the value; the answer holds
// the shortest of them that push confirmed in the given separator.
struct Attempt {
    Answer answer;
    bool reached = false;
};

// The answer for a finite non-zero magnitude, or nothing when no text gives it.
Attempt answerMagnitude(int type, u128 key, bool negative, DecimalSeparator sep) {
    Attempt a;
    const Magnitude m = magnitudeOf(type, key);
    const Target t{storedRange(type, m), m.value, isExtended(type) && m.value.exp() == 0};
    Search search(t);
    const Candidate c = search.run();
    if (!c.ok) return a;
    a.reached = true;
    std::string digits = decimal(c.head);
    digits.append(static_cast<size_t>(c.zeros), '0');
    const Shown shown{type, bytesOf(type, key, negative), typeSize(type)};
    // The shortest layout gives the bits unless the separator is itself
    // part of the syntax (an "e", a digit): then the next that does.
    std::string text;
    Layout layout{};
    bool verified = false;
    for (const Layout& l : layouts(c.digits, c.k)) {
        text = render(negative, digits, l, sep);
        ++a.answer.pushCalls;
        if (sameShown(convert({type, text, sep}), shown)) {
            layout = l;
            verified = true;
            break;
        }
    }
    if (!verified) return a;
    a.answer.digits = c.digits;
    // An integer written out, when that takes no more characters.
    if (c.k >= 1 && c.k <= 2 && layout.exponent == c.k && layout.fraction == 0) {
        std::string plain = (negative ? "-" : "") + digits + std::string(static_cast<size_t>(c.k), '0');
        ++a.answer.pushCalls;
        if (sameShown(convert({type, plain, sep}), shown)) {
            text = std::move(plain);
            a.answer.digits = c.digits + c.k;
        }
    }
    a.answer.found = true;
    a.answer.text = std::move(text);
    return a;
}

Answer noAnswer(NoAnswer reason) {
    Answer a;
    a.reason = reason;
    a.sentence = noAnswerSentence(reason);
    return a;
}

Answer zeroAnswer(bool negative) {
    Answer a;
    a.found = true;
    a.text = negative ? "-0" : "0";
    a.digits = 1;
    return a;
}

// Nearest reached value from `key` stepping by `dir` over magnitudes.
ReachedNeighbour neighbour(int type, u128 key, bool negative, int dir, DecimalSeparator sep, int& pushes) {
    ReachedNeighbour n;
    for (u128 k = key;;) {
        if (dir < 0) {
            if (k == 0) return n;
            --k;
        } else {
            if (k >= largestFiniteKey(type)) return n;
            ++k;
        }
        if (k == 0) {
            n.exists = true;
            n.bytes = bytesOf(type, 0, false);
            n.text = "0";
            return n;
        }
        Attempt a = answerMagnitude(type, k, negative, sep);
        pushes += a.answer.pushCalls;
        if (a.reached) {
            n.exists = true;  // its text may be missing for an odd separator, as in findAnswer
            n.bytes = bytesOf(type, k, negative);
            n.text = std::move(a.answer.text);
            return n;
        }
    }
}

// The reason a pattern has no text, from its class; None for the values
// the search decides (zeros are answered before it).
NoAnswer classReason(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Infinity: return NoAnswer::Infinity;
        case ValueClass::QuietNaN:
        case ValueClass::Indefinite: return NoAnswer::QuietNaN;
        case ValueClass::SignallingNaN: return NoAnswer::SignallingNaN;
        case ValueClass::PseudoDenormal: return NoAnswer::PseudoDenormal;
        case ValueClass::Unnormal: return NoAnswer::Unnormal;
        case ValueClass::PseudoInfinity: return NoAnswer::PseudoInfinity;
        case ValueClass::PseudoNaN: return NoAnswer::PseudoNaN;
        case ValueClass::ZeroWithFraction: return NoAnswer::RealZeroFraction;
        case ValueClass::Zero:
            // Real's sign bit alone: every text of zero stores six zero bytes.
            return d.negative && storedForm(d.type) == StoredForm::Real6 ? NoAnswer::RealNegativeZero
                                                                         : NoAnswer::None;
        default: return NoAnswer::None;
    }
}

Answer floatingAnswer(const Shown& s, DecimalSeparator sep) {
    const int type = s.type;
    const Decoded d = decode(static_cast<TypeIndex>(type), std::span(s.bytes).first(static_cast<size_t>(s.size)));
    if (const NoAnswer r = classReason(d); r != NoAnswer::None) return noAnswer(r);
    const bool negative = d.negative;
    if (d.valueClass == ValueClass::Zero) return zeroAnswer(negative);
    // The magnitude's key: the bits below the sign in the type's order.
    u128 key;
    if (isExtended(type)) key = ordOf(Ext80{static_cast<uint16_t>(d.biasedExponent), d.significand});
    else key = (u128{d.biasedExponent} << d.fractionBits) | d.fraction;
    Attempt a = answerMagnitude(type, key, negative, sep);
    if (a.reached) return std::move(a.answer);
    Answer out = noAnswer(NoAnswer::Unreachable);
    out.pushCalls = a.answer.pushCalls;
    // In value order: for a negative value the larger magnitude lies below.
    ReachedNeighbour smaller = neighbour(type, key, negative, -1, sep, out.pushCalls);
    ReachedNeighbour larger = neighbour(type, key, negative, +1, sep, out.pushCalls);
    if (negative) std::swap(smaller, larger);
    out.below = std::move(smaller);
    out.above = std::move(larger);
    return out;
}

Answer integerAnswer(const Shown& s, DecimalSeparator sep) {
    const TypeIndex type = static_cast<TypeIndex>(s.type);
    const Decoded d = decode(type, std::span(s.bytes).first(static_cast<size_t>(s.size)));
    const int64_t v = typeRow(type).signedRead ? int64_t{d.signedValue} : int64_t{d.unsignedValue};
    Answer a;
    a.text = std::to_string(v);
    a.digits = static_cast<int>(a.text.size()) - (v < 0 ? 1 : 0);
    ++a.pushCalls;
    a.found = sameShown(convert({s.type, a.text, sep}), s);
    if (!a.found) a.text.clear();
    return a;
}

}  // namespace

std::string_view noAnswerSentence(NoAnswer reason) {
    switch (reason) {
        case NoAnswer::None: return {};
        case NoAnswer::QuietNaN:
            return "Это тихое нечисло (NaN): перевод текста никогда не даёт нечисел.";
        case NoAnswer::SignallingNaN:
            return "Это сигнальное нечисло (NaN): перевод текста никогда не даёт нечисел.";
        case NoAnswer::Infinity:
            return "Это бесконечность: слишком большое число при вводе даёт ошибку переполнения, а не бесконечность.";
        case NoAnswer::Unnormal:
            return "Это ненормализованное число (порядок ненулевой, а целый бит равен 0): сопроцессор отвергает такой "
                   "операнд, и ни один текст его не даёт.";
        case NoAnswer::PseudoInfinity:
            return "Это псевдобесконечность (целый бит равен 0): сопроцессор отвергает такой операнд, и ни один текст "
                   "её не даёт.";
        case NoAnswer::PseudoNaN:
            return "Это псевдонечисло (целый бит равен 0): сопроцессор отвергает такой операнд, и ни один текст его не "
                   "даёт.";
        case NoAnswer::PseudoDenormal:
            return "Это псевдоденормализованное число (порядок 0, целый бит 1): то же значение перевод текста всегда "
                   "записывает с порядком 1.";
        case NoAnswer::RealZeroFraction:
            return "Порядок Real равен 0, а дробная часть ненулевая: любой такой ноль перевод текста записывает шестью "
                   "нулевыми байтами.";
        case NoAnswer::RealNegativeZero:
            return "В Real нет отрицательного нуля: «-0» записывается шестью нулевыми байтами.";
        case NoAnswer::Unreachable:
            return "Перевод текста в число перескакивает через это значение: его не даёт ни один текст.";
    }
    return {};
}

std::optional<StoredMagnitudes> storedMagnitudes(int typeIndex, std::span<const uint8_t> shown) {
    if (!isType(typeIndex) || typeKind(typeIndex) == TypeKind::Integer ||
        shown.size() < static_cast<size_t>(typeSize(typeIndex)))
        return std::nullopt;
    const Decoded d = decode(static_cast<TypeIndex>(typeIndex), shown.first(static_cast<size_t>(typeSize(typeIndex))));
    if (classReason(d) != NoAnswer::None) return std::nullopt;
    Magnitude m{Ext80{}, 0};
    if (d.valueClass != ValueClass::Zero) {
        u128 key;
        if (isExtended(typeIndex)) key = ordOf(Ext80{static_cast<uint16_t>(d.biasedExponent), d.significand});
        else key = (u128{d.biasedExponent} << d.fractionBits) | d.fraction;
        m = magnitudeOf(typeIndex, key);
    }
    const Range r = storedRange(typeIndex, m);
    StoredMagnitudes out;
    out.negative = d.negative;
    out.lowest = atOrd(r.lo);
    out.highest = atOrd(r.hi);
    out.hasBelow = r.lo != 0;
    if (out.hasBelow) out.below = atOrd(r.lo - 1);
    out.above = atOrd(r.hi + 1);
    out.lowestEven = (r.lo & 1) == 0;
    out.highestEven = (r.hi & 1) == 0;
    return out;
}

Answer findAnswer(int typeIndex, std::span<const uint8_t> shown, DecimalSeparator separator) {
    if (!isType(typeIndex) || shown.size() < static_cast<size_t>(typeSize(typeIndex))) return {};
    Shown s{typeIndex, {}, typeSize(typeIndex)};
    std::copy_n(shown.begin(), s.size, s.bytes.begin());
    if (typeKind(typeIndex) == TypeKind::Integer) return integerAnswer(s, separator);
    return floatingAnswer(s, separator);
}

}  // namespace bitlayout
