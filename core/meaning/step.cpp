#include "core/meaning/step.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/formats/codec.h"
#include "core/formats/decoded.h"
#include "core/program/catalogue.h"

namespace bitlayout {

namespace {

// A magnitude as the ordered key (exponent field, fraction field).
struct Key {
    uint32_t exp = 0;
    uint64_t frac = 0;
    friend constexpr bool operator==(const Key&, const Key&) = default;
    friend constexpr auto operator<=>(const Key&, const Key&) = default;
};

struct Signed {
    bool negative = false;
    Key key;
};

// The key after the largest finite value: the infinity, where there is one.
constexpr Key lastKey(const FloatLayout& f) {
    return {static_cast<uint32_t>(f.maxExp()), f.specials ? 0 : f.fracMask()};
}
constexpr bool isInfinity(Key k, const FloatLayout& f) { return f.specials && k.exp == f.maxExp(); }

std::optional<Key> next(Key k, const FloatLayout& f) {
    if (k == lastKey(f)) return std::nullopt;
    if (!f.subnormals && k.exp == 0) return Key{1, 0};
    if (k.frac == f.fracMask()) return Key{k.exp + 1, 0};
    return Key{k.exp, k.frac + 1};
}

// k is not zero.
Key previous(Key k, const FloatLayout& f) {
    if (!f.subnormals && k == Key{1, 0}) return Key{};
    if (k.frac == 0) return Key{k.exp - 1, f.fracMask()};
    return Key{k.exp, k.frac - 1};
}

// The neighbour of `from` into `to`, with the gap; AtEnd past the last key.
Step stepKey(Signed from, const FloatLayout& f, StepDirection direction, Signed& to) {
    const bool away = (direction == StepDirection::Up) != from.negative;  // away from zero
    to = from;
    if (away) {
        const std::optional<Key> k = next(from.key, f);
        if (!k) return {StepOutcome::AtEnd, {}, false, 0};
        to.key = *k;
    } else if (from.key == Key{}) {
        to = {!from.negative, *next(Key{}, f)};  // through zero: the other sign's first value
    } else {
        to.key = previous(from.key, f);
    }
    Step s{StepOutcome::Stepped, {}, isInfinity(from.key, f) || isInfinity(to.key, f), 0};
    const Key smaller = std::min(from.key, to.key);
    if (!f.subnormals && smaller == Key{})
        s.gapExp2 = 1 - f.bias;  // zero to the value of (1, 0)
    else
        s.gapExp2 = static_cast<int32_t>(std::max<uint32_t>(smaller.exp, 1)) - f.bias - f.fracBits();
    return s;
}

// The key of a pattern, or nothing for one that holds no value: a NaN, and
// in Extended a pseudo-infinity or pseudo-NaN. Only the patterns a
// conversion writes are keys as they stand; the others get the key of the
// value they hold.
std::optional<Signed> keyOf(const FloatLayout& f, std::span<const uint8_t> shown) {
    const bool negative = bitsAt(shown, f.signBit, 1) != 0;
    const auto exp = static_cast<uint32_t>(bitsAt(shown, f.expLow, f.expBits));
    const uint64_t frac = bitsAt(shown, f.fracLow, f.fracBits());
    const bool integerBit = f.explicitInteger ? bitsAt(shown, f.integerBit(), 1) != 0 : exp != 0;
    if (f.specials && exp == f.maxExp() && (frac != 0 || !integerBit)) return std::nullopt;
    if (!f.subnormals && exp == 0) return Signed{};  // zero whatever the other bits, and zero has no sign
    if (exp == 0 || integerBit)
        // Exponent 0 with the integer bit set (a pseudo-denormal) weighs as
        // much as exponent 1.
        return Signed{negative, {exp == 0 && integerBit ? 1u : exp, frac}};
    // An unnormal (only a stored integer bit can be 0 here): shift the
    // significand, whose integer bit is 0, up to its leading 1, or as far
    // as the exponent allows, which leaves a denormal.
    const uint64_t sig = frac;
    if (sig == 0) return Signed{negative, {}};
    const auto lead = static_cast<uint32_t>(std::countl_zero(sig << (64 - f.sigBits)));
    if (exp > lead) return Signed{negative, {exp - lead, (sig << lead) & f.fracMask()}};
    return Signed{negative, {0, sig << (exp - 1)}};
}

Step stepFloating(const FloatLayout& f, std::span<const uint8_t> shown, StepDirection direction) {
    const std::optional<Signed> from = keyOf(f, shown);
    if (!from) return {};
    Signed to;
    Step s = stepKey(*from, f, direction, to);
    if (s.outcome != StepOutcome::Stepped) return s;
    if (!f.subnormals && to.key == Key{}) return s;  // zero is all zero bytes
    putBitsAt(s.bytes, f.signBit, 1, to.negative ? 1u : 0u);
    putBitsAt(s.bytes, f.expLow, f.expBits, to.key.exp);
    putBitsAt(s.bytes, f.fracLow, f.fracBits(), to.key.frac);
    if (f.explicitInteger) putBitsAt(s.bytes, f.integerBit(), 1, to.key.exp != 0 ? 1u : 0u);
    return s;
}

Step stepInteger(int bytes, bool isSigned, std::span<const uint8_t> shown, StepDirection direction) {
    const int bits = bytes * 8;
    const uint64_t raw = littleEndian(shown, 0, static_cast<size_t>(bytes));
    const int64_t value = isSigned && (raw >> (bits - 1)) != 0 ? static_cast<int64_t>(raw) - (int64_t{1} << bits)
                                                                : static_cast<int64_t>(raw);
    const int64_t lowest = isSigned ? -(int64_t{1} << (bits - 1)) : 0;
    const int64_t highest = (isSigned ? int64_t{1} << (bits - 1) : int64_t{1} << bits) - 1;
    if ((direction == StepDirection::Up && value == highest) || (direction == StepDirection::Down && value == lowest))
        return {StepOutcome::AtEnd, {}, false, 0};
    const int64_t to = direction == StepDirection::Up ? value + 1 : value - 1;
    Step s{StepOutcome::Stepped, {}, false, 0};
    putLittleEndian(static_cast<uint64_t>(to), s.bytes, 0, static_cast<size_t>(bytes));
    return s;
}

}  // namespace

Step stepValue(int typeIndex, std::span<const uint8_t> shown, StepDirection direction) {
    const std::optional<TypeIndex> t = typeAt(typeIndex);
    if (!t || shown.size() < static_cast<size_t>(typeSize(*t))) return {};
    if (const FloatLayout* f = floatLayout(*t)) return stepFloating(*f, shown, direction);
    return stepInteger(typeSize(*t), typeRow(*t).signedRead, shown, direction);
}

}  // namespace bitlayout
