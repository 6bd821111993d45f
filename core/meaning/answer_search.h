// The answer search: for the extended values that a type stores as the shown
// magnitude, the digit string and scale of the texts with the fewest digits
// that the conversion turns into one of them, or none when it steps over
// them all. answer_search.cpp argues why no text is missed.
#pragma once

#include <cstdint>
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

Candidate searchFewestDigits(const Target& target);

int digitCount(u128 d);
std::string decimal(u128 d);

}  // namespace bitlayout::answer_detail
