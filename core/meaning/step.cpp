#include "core/meaning/step.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "core/formats/binary32.h"
#include "core/formats/binary64.h"
#include "core/program/catalogue.h"
#include "core/formats/decoded.h"
#include "core/arith/ext80.h"
#include "core/formats/real6.h"

namespace bitlayout {

namespace {

// A magnitude as the ordered key (exponent field, fraction field).
struct Key {
    uint32_t exp = 0;
    uint64_t frac = 0;
    friend constexpr bool operator==(const Key&, const Key&) = default;
    friend constexpr auto operator<=>(const Key&, const Key&) = default;
};

// What the stepping needs to know of a floating format.
struct Layout {
    int fracBits;      // stored fraction bits (Extended: the 63 below the integer bit)
    int bias;
    uint32_t maxExp;   // the largest exponent field
    bool infinity;     // the key (maxExp, 0) is the infinity and the last key
    bool subnormals;   // exponent field 0 holds values other than zero
    constexpr uint64_t fracMask() const { return (uint64_t{1} << fracBits) - 1; }
    constexpr Key last() const { return infinity ? Key{maxExp, 0} : Key{maxExp, fracMask()}; }
    constexpr bool isInfinity(Key k) const { return infinity && k.exp == maxExp; }
};

struct Signed {
    bool negative = false;
    Key key;
};

constexpr Layout kSingleLayout{kBinary32.fracBits(), kBinary32.bias, static_cast<uint32_t>(kBinary32.maxExp()), true,
                               true};
constexpr Layout kDoubleLayout{kBinary64.fracBits(), kBinary64.bias, static_cast<uint32_t>(kBinary64.maxExp()), true,
                               true};
constexpr Layout kExtendedLayout{63, Ext80Traits::kBias, Ext80Traits::kMaxExp, true, true};
constexpr Layout kRealLayout{Real6Traits::kFracBits, Real6Traits::kBias, 255, false, false};

std::optional<Key> next(Key k, const Layout& f) {
    if (k == f.last()) return std::nullopt;
    if (!f.subnormals && k.exp == 0) return Key{1, 0};
    if (k.frac == f.fracMask()) return Key{k.exp + 1, 0};
    return Key{k.exp, k.frac + 1};
}

// k is not zero.
Key previous(Key k, const Layout& f) {
    if (!f.subnormals && k == Key{1, 0}) return Key{};
    if (k.frac == 0) return Key{k.exp - 1, f.fracMask()};
    return Key{k.exp, k.frac - 1};
}

// The neighbour of `from` into `to`, with the gap; AtEnd past the last key.
Step stepKey(Signed from, const Layout& f, StepDirection direction, Signed& to) {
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
    Step s{StepOutcome::Stepped, {}, f.isInfinity(from.key) || f.isInfinity(to.key), 0};
    const Key smaller = std::min(from.key, to.key);
    if (!f.subnormals && smaller == Key{})
        s.gapExp2 = 1 - f.bias;  // zero to the value of (1, 0)
    else
        s.gapExp2 = static_cast<int32_t>(std::max<uint32_t>(smaller.exp, 1)) - f.bias - f.fracBits;
    return s;
}

Step stepIeee(const IeeeTraits& t, const Layout& f, std::span<const uint8_t> shown, StepDirection direction) {
    const uint64_t bits = littleEndian(shown, 0, static_cast<size_t>(t.bytes));
    const int signShift = t.bytes * 8 - 1;
    const Signed from{(bits >> signShift) != 0, {static_cast<uint32_t>((bits >> f.fracBits) & t.maxExp()),
                                                 bits & f.fracMask()}};
    if (from.key.exp == f.maxExp && from.key.frac != 0) return {};  // NaN
    Signed to;
    Step s = stepKey(from, f, direction, to);
    if (s.outcome != StepOutcome::Stepped) return s;
    const uint64_t out = (uint64_t{to.negative} << signShift) | (uint64_t{to.key.exp} << f.fracBits) | to.key.frac;
    putLittleEndian(out, s.bytes, 0, static_cast<size_t>(t.bytes));
    return s;
}

Step stepExtended(std::span<const uint8_t> shown, StepDirection direction) {
    const Layout& f = kExtendedLayout;
    const uint64_t sig = littleEndian(shown, 0, 8);
    const auto signExp = static_cast<uint16_t>(littleEndian(shown, 8, 2));
    const bool integerBit = (sig & Ext80Traits::kIntegerBit) != 0;
    Signed from{(signExp & Ext80Traits::kSignMask) != 0, {}};
    const uint32_t exp = signExp & Ext80Traits::kMaxExp;
    if (exp == Ext80Traits::kMaxExp) {
        if (!integerBit || (sig & f.fracMask()) != 0) return {};  // NaNs, pseudo-infinities, pseudo-NaNs
        from.key = {exp, 0};
    } else if (exp == 0 || integerBit) {
        // Denormals, normals, and pseudo-denormals: exponent 0 with the
        // integer bit set weighs as much as exponent 1.
        from.key = {exp == 0 && integerBit ? 1u : exp, sig & f.fracMask()};
    } else if (sig != 0) {
        // An unnormal: shift the significand up to its integer bit, or as
        // far as the exponent allows, which leaves a denormal.
        const auto lead = static_cast<uint32_t>(std::countl_zero(sig));
        if (exp > lead)
            from.key = {exp - lead, (sig << lead) & f.fracMask()};
        else
            from.key = {0, sig << (exp - 1)};
    }
    Signed to;
    Step s = stepKey(from, f, direction, to);
    if (s.outcome != StepOutcome::Stepped) return s;
    const uint64_t outSig = (to.key.exp != 0 ? Ext80Traits::kIntegerBit : 0) | to.key.frac;
    putLittleEndian(outSig, s.bytes, 0, 8);
    putLittleEndian((to.negative ? Ext80Traits::kSignMask : 0u) | to.key.exp, s.bytes, 8, 2);
    return s;
}

Step stepReal(std::span<const uint8_t> shown, StepDirection direction) {
    const Layout& f = kRealLayout;
    const uint64_t bits = littleEndian(shown, 0, 6);
    Signed from{(bits >> 47) != 0, {static_cast<uint32_t>(bits & 0xFF), (bits >> 8) & f.fracMask()}};
    if (from.key.exp == 0) from = {};  // every exponent-0 pattern is zero, and zero has no sign
    Signed to;
    Step s = stepKey(from, f, direction, to);
    if (s.outcome != StepOutcome::Stepped) return s;
    if (to.key != Key{})
        putLittleEndian((uint64_t{to.negative} << 47) | (to.key.frac << 8) | to.key.exp, s.bytes, 0, 6);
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
    switch (storedForm(*t)) {
        case StoredForm::Binary32: return stepIeee(kBinary32, kSingleLayout, shown, direction);
        case StoredForm::Real6: return stepReal(shown, direction);
        case StoredForm::Binary64: return stepIeee(kBinary64, kDoubleLayout, shown, direction);
        case StoredForm::Extended80: return stepExtended(shown, direction);
        case StoredForm::Integer: break;
    }
    return stepInteger(typeSize(*t), typeRow(*t).signedRead, shown, direction);
}

}  // namespace bitlayout
