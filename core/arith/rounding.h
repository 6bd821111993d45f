// The rounding steps every binary format shares: shifting a significand
// right without losing track of what fell off, the round-to-nearest-even
// decision, and normalising. `extra` always holds the bits below the kept
// significand, aligned at its top: kHalf there is exactly half an ulp.
#pragma once

#include <bit>
#include <cstdint>

namespace bitlayout {

namespace detail {
struct U128 {
    uint64_t hi;
    uint64_t lo;
};
}  // namespace detail

inline constexpr uint64_t kHalf = 0x8000000000000000u;

// (hi:lo) >> n, every bit shifted out ORed into bit 0 ("jammed"), so that
// rounding can still tell an exact half from a little more than half.
constexpr detail::U128 shiftRightJam(uint64_t hi, uint64_t lo, int32_t n) {
    if (n <= 0) return {hi, lo};
    if (n < 64) {
        const bool lost = (lo << (64 - n)) != 0;
        return {hi >> n, (hi << (64 - n)) | (lo >> n) | (lost ? 1u : 0u)};
    }
    if (n == 64) return {0, hi | (lo != 0 ? 1u : 0u)};
    if (n < 128) {
        const int m = n - 64;
        const bool lost = (hi << (64 - m)) != 0 || lo != 0;
        return {0, (hi >> m) | (lost ? 1u : 0u)};
    }
    return {0, (hi | lo) != 0 ? 1u : 0u};
}

// The same for a 64-bit significand: {sig >> n, the bits shifted out}, in
// the few operations a store to a narrower format can afford.
constexpr detail::U128 shiftRightJam(uint64_t sig, int32_t n) {
    if (n <= 0) return {sig, 0};
    if (n < 64) return {sig >> n, sig << (64 - n)};
    if (n == 64) return {0, sig};
    if (n < 128) return {0, (sig >> (n - 64)) | ((sig << (128 - n)) != 0 ? 1u : 0u)};
    return {0, sig != 0 ? 1u : 0u};
}

// Round to nearest, ties to even: whether `sig` with the bits `extra`
// below it rounds up to sig + 1.
constexpr bool roundsUp(uint64_t sig, uint64_t extra) {
    return extra > kHalf || (extra == kHalf && (sig & 1u) != 0);
}

// A non-zero significand shifted up until bit 63 is set, its exponent
// lowered by as much.
struct Normalised {
    int32_t exp;
    uint64_t sig;
};

constexpr Normalised normalise(int32_t exp, uint64_t sig) {
    const int shift = std::countl_zero(sig);
    return {exp - shift, sig << shift};
}

}  // namespace bitlayout
