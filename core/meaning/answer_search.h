// The answer search: for the extended values that a type stores as the shown
// magnitude, the digit string and scale of the texts with the fewest digits
// that the conversion turns into one of them, or none when it steps over
// them all. answer_search.cpp argues why no text is missed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "core/arith/ext80.h"

#ifndef __SIZEOF_INT128__
#error "the answer search needs 128-bit integers"
#endif

namespace bitlayout::answer_detail {

__extension__ typedef unsigned __int128 u128;

// Non-negative finite extended values in value order: the position of a
// value is its exponent field and fraction read as one number (a denormal is
// its significand), so the next value up is the position plus one.
using Ord = u128;
inline constexpr Ord kInfOrd = static_cast<Ord>(Ext80Traits::kMaxExp) << 63;

inline Ord ordOf(Ext80 x) {
    const uint16_t e = x.exp();
    if (e == 0) return x.sig;
    return (static_cast<Ord>(e) << 63) | (x.sig & (Ext80Traits::kIntegerBit - 1));
}

inline Ext80 atOrd(Ord o) {
    const auto e = static_cast<uint16_t>(o >> 63);
    const uint64_t frac = static_cast<uint64_t>(o) & (Ext80Traits::kIntegerBit - 1);
    return e == 0 ? Ext80{0, frac} : Ext80{e, frac | Ext80Traits::kIntegerBit};
}

// A position read from memory as its two 64-bit halves into integer
// registers: a 128-bit load of a position that was just stored in halves
// (as every computed one is) stalls until the stores are done.
inline Ord loadOrd(const Ord& o) {
    uint64_t half[2];
    std::memcpy(half, &o, sizeof half);
    return static_cast<Ord>(half[1]) << 64 | half[0];
}

// A closed interval of positions; empty when lo > hi.
struct Range {
    Ord lo, hi;
    bool empty() const { return lo > hi; }
    friend bool operator==(const Range&, const Range&) = default;
};

// The floating target: the magnitudes the type stores as the shown bytes.
struct Target {
    Range x;       // positions of the extended values stored as the magnitude
    Ext80 value;   // the shown magnitude itself
    bool denormal; // an Extended denormal: the last rounding step is absolute
};

// What a text is: the digits `head` with `zeros` zeros written after it, at
// scale k (the value is head * 10^(zeros + k)). Among texts of equally few
// digits the search keeps the one whose shortest layout has the fewest
// characters, then the one nearest the shown value.
struct Candidate {
    bool ok = false;
    u128 head = 0;
    int zeros = 0;
    int k = 0;
    int digits = 0;
    int chars = 0;
    u128 offCentre = 0;
};

// The search alone over every scale, without the direct way: the reference
// the direct way is held to.
Candidate searchEveryScale(const Target& target);

// k19, the scale of 19-digit texts (at it the shown magnitude lies in
// [10^18, 10^19)), and the bounds at that scale of every text's value: any
// text of any scale k that push turns into a value of the target, read as
// an integer at scale k19 (its digits times 10^(k - k19), its accumulated
// value for 20 digits and more), lies in [lo19, hi19].
struct DigitBounds {
    int k19 = 0;
    u128 lo19 = 0, hi19 = 0;
    // The shown value scaled to k19 by the conversion's own scaling, when
    // the bounds were taken from it.
    bool hasValueAt19 = false;
    Ext80 valueAt19;
};
DigitBounds digitBounds(const Target& target);

// The texts with the fewest digits: up to 19 decided directly
// (answer_shortest.h), longer ones and the proof that none exists by the
// search over every scale from the 20-digit texts' down. The bounds, when
// given, are digitBounds(target).
Candidate searchFewestDigits(const Target& target);
Candidate searchFewestDigits(const Target& target, const DigitBounds& bounds);

// The scaling step of the floating syntax, its flags dropped (the search
// compares values; an overflow shows as infinity).
Ext80 scaleBy(Ext80 v, int k);
Ext80 timesTen(Ext80 v);
// timesTen on positions, with the product rounded here in integers where
// the value and its product are normal (timesTen's own bits), elsewhere
// timesTen itself.
Ord timesTenAt(Ord w);
// The first position w with timesTenAt(w) >= y, for y below infinity.
Ord firstTenfoldAtLeast(Ord y);

// V_k: the positions the conversion's scaling by 10^k takes into x, undone
// a table entry at a time in closed form; nothing where a step leaves the
// closed form's reach (near the ends of the range, at a power of two).
std::optional<Range> scalingPreimage(int k, Range x);
// The same for one x over many scales, keeping what the scales of one group
// of 32 share (the steps of the two larger tables).
class ScalingPreimages {
public:
    explicit ScalingPreimages(Range x) : x_(x) {}
    std::optional<Range> at(int k);

private:
    Range x_;
    bool hasGroup_ = false;
    int group_ = 0;
    std::optional<Range> inner_;
};
// The same by galloping and bisecting over the scaling itself, anywhere.
Range scalingPreimageBySearch(int k, Range x);
// floor and ceiling of a non-negative value below 2^127.
u128 floorOf(Ext80 v);
u128 ceilOf(Ext80 v);
// Both at once, from one look at v's exponent.
struct Whole {
    u128 floor, ceiling;
};
Whole wholeAround(Ext80 v);
// The integer nearest to v (halves up), below 2^126.
u128 nearestOf(Ext80 v);
// Whether v lies at or above 2^127, where floorOf stops.
bool huge(Ext80 v);

// acc(100 p + t) for p below 10^19 and t below 100, in integers: the value
// the conversion accumulates from those digits.
u128 accumulatedTwoDigits(uint64_t p, unsigned t);
// The position of a non-zero integer of at most 64 significant bits.
Ord positionOfInteger(u128 n);

int digitCount(u128 d);
std::string decimal(u128 d);
// The digits of d written backwards from `end`; returns their first.
inline constexpr size_t kDecimalChars = 40;  // 2^128 has 39 digits
char* decimalInto(u128 d, char* end);

}  // namespace bitlayout::answer_detail
