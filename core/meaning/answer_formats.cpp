#include "core/meaning/answer_formats.h"

#include <bit>
#include <type_traits>

#include "core/formats/binary32.h"
#include "core/formats/binary64.h"
#include "core/formats/ieee_binary.h"
#include "core/formats/real6.h"
#include "core/program/catalogue.h"

namespace bitlayout::answer_detail {

namespace {

using T = Ext80Traits;

StoredForm formOf(int type) { return storedForm(static_cast<TypeIndex>(type)); }

// One adapter a stored form, each with the same four jobs: the key of an
// extended value, the extended value of a key, the key's bytes, and the
// significand bits the form keeps (which fixes how many extended values
// round to one of its values).

// Extended: the key is the position itself.
struct ExtendedKeys {
    static std::optional<u128> key(Ext80 x) { return ordOf(x); }
    static Ext80 value(u128 key) { return atOrd(key); }
    static std::array<uint8_t, 10> bytes(u128 key, bool negative) {
        std::array<uint8_t, 10> b{};
        const Ext80 x = atOrd(key);
        putLittleEndian(x.sig, b, 0, 8);
        putLittleEndian(x.signExp | (negative ? T::kSignMask : 0u), b, 8, T::kBytes - 8);
        return b;
    }
    static u128 largest() { return kInfOrd - 1; }
    static u128 normal(std::span<const uint8_t> b) {
        const Ext80 x{static_cast<uint16_t>(littleEndian(b, 8, T::kBytes - 8) & T::kMaxExp), littleEndian(b, 0, 8)};
        if (x.exp() == 0 || x.exp() == T::kMaxExp || (x.sig & T::kIntegerBit) == 0) return kNotNormal;
        return ordOf(x);
    }
};

// Real: the exponent byte sits below the fraction in the stored bits, so
// the key moves it above.
struct RealKeys {
    using R = Real6Traits;
    static constexpr int kSignBit = R::kBytes * 8 - 1;
    static constexpr int kExpBits = kSignBit - R::kFracBits;
    static constexpr uint64_t kFracMask = (uint64_t{1} << R::kFracBits) - 1;
    static constexpr uint64_t kExpMask = (uint64_t{1} << kExpBits) - 1;

    static std::optional<u128> key(Ext80 x) {
        const uint64_t raw = real6Bits(x);
        if (raw == kReal6Overflow) return std::nullopt;
        return static_cast<u128>(((raw & kExpMask) << R::kFracBits) | ((raw >> kExpBits) & kFracMask));
    }
    static Ext80 value(u128 key) {
        const auto e = static_cast<int>(key >> R::kFracBits);
        const uint64_t frac = static_cast<uint64_t>(key) & kFracMask;
        return Ext80{static_cast<uint16_t>(e + R::kRebias), T::kIntegerBit | (frac << (63 - R::kFracBits))};
    }
    static std::array<uint8_t, 10> bytes(u128 key, bool negative) {
        std::array<uint8_t, 10> b{};
        const auto v = static_cast<uint64_t>(key);
        const uint64_t raw = (v >> R::kFracBits) | ((v & kFracMask) << kExpBits) |
                             (negative ? uint64_t{1} << kSignBit : 0);
        putLittleEndian(raw, b, 0, R::kBytes);
        return b;
    }
    static u128 largest() { return (u128{kExpMask} << R::kFracBits) | kFracMask; }
    static u128 normal(std::span<const uint8_t> b) {
        const uint64_t raw = littleEndian(b, 0, R::kBytes);
        if ((raw & kExpMask) == 0) return kNotNormal;
        return static_cast<u128>(((raw & kExpMask) << R::kFracBits) | ((raw >> kExpBits) & kFracMask));
    }
};

// Single and Double: the key is the bits without the sign.
template <const IeeeTraits& F>
struct IeeeKeys {
    static constexpr const IeeeTraits& f = F;

    int signBit() const { return f.bytes * 8 - 1; }
    std::optional<u128> key(Ext80 x) const {
        const IeeeRounding r = roundToIeee(x, f);
        if (r.overflow) return std::nullopt;
        return r.bits & ~(uint64_t{1} << signBit());
    }
    Ext80 value(u128 key) const {
        const auto bits = static_cast<uint64_t>(key);
        const auto e = static_cast<int>(bits >> f.fracBits());
        uint64_t sig = bits & ((uint64_t{1} << f.fracBits()) - 1);
        int exp = e - f.bias + T::kBias;
        if (e == 0 && sig == 0) return Ext80{0, 0};  // zero: no bit to shift up
        if (e == 0) {
            exp = 1 - f.bias + T::kBias;
            const int shift = std::countl_zero(sig) - (63 - f.fracBits());
            sig <<= 63 - f.fracBits() + shift;
            exp -= shift;
        } else {
            sig = T::kIntegerBit | (sig << (63 - f.fracBits()));
        }
        return Ext80{static_cast<uint16_t>(exp), sig};
    }
    std::array<uint8_t, 10> bytes(u128 key, bool negative) const {
        std::array<uint8_t, 10> b{};
        const uint64_t raw = static_cast<uint64_t>(key) | (negative ? uint64_t{1} << signBit() : 0);
        putLittleEndian(raw, b, 0, static_cast<size_t>(f.bytes));
        return b;
    }
    u128 largest() const { return (u128{f.maxExp()} << f.fracBits()) - 1; }
    u128 normal(std::span<const uint8_t> b) const {
        const uint64_t magnitude = littleEndian(b, 0, static_cast<size_t>(f.bytes)) & ~(uint64_t{1} << signBit());
        const uint64_t e = magnitude >> f.fracBits();
        if (e == 0 || e == static_cast<uint64_t>(f.maxExp())) return kNotNormal;
        return magnitude;
    }
};

template <class F>
auto withKeys(int type, F f) {
    switch (formOf(type)) {
        case StoredForm::Extended80: return f(ExtendedKeys{});
        case StoredForm::Real6: return f(RealKeys{});
        case StoredForm::Binary32: return f(IeeeKeys<kBinary32>{});
        default: return f(IeeeKeys<kBinary64>{});
    }
}

// The positions of the extended values stored as `key`: an interval around
// the value, found by galloping out from it.
// Where a value's neighbours on both sides lie a full spacing of the type
// away (not at the lowest exponents, where the spacing stays as it is below,
// nor at the largest value, whose upper midpoint overflows), the edges are
// the midpoints half a spacing away in extended positions: at a power of
// two the lower neighbour is half as far, but so are the extended values
// below it, which leaves the count of positions the same. Binary32 and
// Binary64 round ties to even (an even key keeps both midpoints, an odd one
// neither); Real rounds half up (the lower midpoint is its own, the upper
// one the next value's).
// The offsets of the edges from the value, for such an interior key: the
// lower edge lies `below` positions under it and the upper `above` over
// it; false elsewhere. (Offsets in 64 bits, not a range: a range made here
// and copied out was stored in halves and loaded whole, which stalled.)
bool interiorOffsets(const RealKeys& keys, u128 key, uint64_t half, uint64_t& below, uint64_t& above) {
    if (key >= keys.largest() || (key >> Real6Traits::kFracBits) < 2) return false;
    below = half;
    above = half - 1;
    return true;
}
template <const IeeeTraits& F>
bool interiorOffsets(const IeeeKeys<F>& keys, u128 key, uint64_t half, uint64_t& below, uint64_t& above) {
    if (key >= keys.largest() || (key >> keys.f.fracBits()) < 2) return false;
    const auto odd = static_cast<uint64_t>(key & 1);
    below = half - odd;
    above = half - odd;
    return true;
}

int keptBits(const RealKeys&) { return Real6Traits::kFracBits + 1; }
template <const IeeeTraits& F>
int keptBits(const IeeeKeys<F>&) { return F.sigBits; }

// Each form on its own, so that its constants are folded in.
template <class Keys>
Range storedRange(const Keys& keys, u128 key, Ext80 value) {
    const Ord at = ordOf(value);
    // Half the spacing of the type's values, in extended positions: the
    // extended significand's 64 bits less the type's.
    const uint64_t half = uint64_t{1} << (64 - keptBits(keys) - 1);
    if (uint64_t below, above; interiorOffsets(keys, key, half, below, above)) return {at - below, at + above};
    auto same = [&](Ord o) {
        const auto k = keys.key(atOrd(o));
        return k && *k == key;
    };
    auto edge = [&](bool up) {
        if (!up && at == 0) return Ord{0};
        // The midpoint to the neighbour, or the position just inside it
        // when the midpoint rounds away (ties to even, or half up).
        const Ord guess = up ? at + half : at - half;
        const Ord inside = up ? guess - 1 : guess + 1, outside = up ? guess + 1 : guess - 1;
        if (same(guess)) {
            if (!same(outside)) return guess;
        } else if (same(inside)) {
            return inside;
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
Range storedRange(const ExtendedKeys&, u128, Ext80 value) {
    const Ord at = ordOf(value);
    return {at, at};
}

}  // namespace

std::optional<u128> storedKey(int type, Ext80 x) {
    return withKeys(type, [&](const auto& keys) { return keys.key(x); });
}

Target targetOf(int type, u128 key) {
    return withKeys(type, [key](const auto& keys) {
        // Key 0 is a zero of every form: the extended zero, not a subnormal's reading of no bits.
        const Ext80 value = key == 0 ? Ext80{} : keys.value(key);
        const bool extended = std::is_same_v<std::decay_t<decltype(keys)>, ExtendedKeys>;
        return Target{storedRange(keys, key, value), value, extended && value.exp() == 0};
    });
}

std::array<uint8_t, 10> bytesOf(int type, u128 key, bool negative) {
    return withKeys(type, [&](const auto& keys) { return keys.bytes(key, negative); });
}

u128 largestFiniteKey(int type) {
    return withKeys(type, [](const auto& keys) { return keys.largest(); });
}

u128 normalKey(int type, std::span<const uint8_t> shown) {
    return withKeys(type, [&](const auto& keys) { return keys.normal(shown); });
}

u128 keyOf(const Decoded& d) {
    if (storedForm(d.type) == StoredForm::Extended80)
        return ordOf(Ext80{static_cast<uint16_t>(d.biasedExponent), d.significand});
    return (u128{d.biasedExponent} << d.fractionBits) | d.fraction;
}

}  // namespace bitlayout::answer_detail
