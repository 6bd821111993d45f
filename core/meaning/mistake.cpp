#include "core/meaning/mistake.h"

#include <algorithm>
#include <array>
#include <functional>

#include "core/arith/dyadic.h"
#include "core/formats/codec.h"
#include "core/formats/decode.h"
#include "core/program/catalogue.h"

namespace bitlayout {

namespace {

using Bytes = std::array<uint8_t, ValueBuffer::kSize>;

// The bytes the type's own store makes of a value; nothing when it
// overflows (or, for an integer type, falls outside 32 bits).
std::optional<Bytes> store(TypeIndex type, const Dyadic& v) {
    const Conversion c = encode(type, v);
    if (c.status != ConversionStatus::Ok) return std::nullopt;
    Bytes out{};
    std::copy_n(c.bytes.begin(), typeSize(type), out.begin());
    return out;
}

Bytes reversed(std::span<const uint8_t> shown) {
    Bytes r{};
    std::reverse_copy(shown.begin(), shown.end(), r.begin());
    return r;
}

// The candidate readings, tried against the typed bytes in order.
class Finder {
public:
    Finder(TypeIndex type, std::span<const uint8_t> shown, std::span<const uint8_t> typed)
        : type_(type), shown_(shown), typed_(typed) {}

    std::optional<Mistake> floating() const;
    std::optional<Mistake> integer() const;

private:
    bool gives(const std::optional<Bytes>& stored) const {
        return stored && std::equal(typed_.begin(), typed_.end(), stored->begin());
    }
    std::optional<Mistake> realAsIeee(const std::function<bool(const Dyadic&)>& explains) const;
    std::optional<Mistake> realZeroExponent(const Decoded& d,
                                            const std::function<bool(const Dyadic&)>& explains) const;

    TypeIndex type_;
    std::span<const uint8_t> shown_;
    std::span<const uint8_t> typed_;
};

std::optional<Mistake> Finder::floating() const {
    const Decoded d = decode(type_, shown_);
    const std::optional<Bytes> right = d.value ? store(type_, *d.value) : std::nullopt;
    const bool shownZero = d.value && d.value->isZero();

    // A misreading explains the answer when its value stores as the typed
    // bytes, and not when it stores as the right reading does (the shown
    // pattern may be one no text gives, such as a Real with exponent 0).
    const auto explains = [&](const Dyadic& misread) {
        const std::optional<Bytes> stored = store(type_, misread);
        if (!stored || (right && *stored == *right)) return false;
        if (!shownZero) {
            const std::optional<Dyadic> v = decode(type_, *stored).value;
            if (v && v->isZero()) return false;
        }
        return gives(stored);
    };
    const auto negated = [](Dyadic v) {
        v.negative = !v.negative;
        return v;
    };
    const FloatLayout& layout = *floatLayout(type_);
    const int32_t F = d.fractionBits;
    const auto biased = static_cast<int32_t>(d.biasedExponent);
    // Where the exponent field is 0, a format with subnormals gives the
    // significand the power 1 - bias; Real gives the pattern no power at all.
    const bool fieldPower = d.value && (biased != 0 || layout.subnormals);

    if (d.value && d.negative && explains(negated(*d.value))) return Mistake{Misreading::SignIgnored};
    if (d.value && !d.negative && explains(negated(*d.value))) return Mistake{Misreading::SignInverted};
    if (const std::optional<Dyadic> v = decode(type_, reversed(shown_)).value; v && explains(*v))
        return Mistake{Misreading::BytesReversed};
    if (fieldPower) {
        if (explains(Dyadic{d.negative, d.significand, biased - F})) return Mistake{Misreading::NoBias, 0, d.bias};
        const int32_t field = biased == 0 ? 1 : biased;
        for (const FloatLayout* other : {&kBinary32, &kReal6, &kBinary64, &kExtended80}) {
            if (other->bias != d.bias && explains(Dyadic{d.negative, d.significand, field - other->bias - F}))
                return Mistake{Misreading::WrongBias, other->bias, d.bias};
        }
    }
    if (d.value && !d.value->isZero()) {
        for (const int32_t step : {1, -1}) {
            Dyadic v = *d.value;
            v.exp2 += step;
            if (explains(v)) return Mistake{Misreading::ExponentOffByOne, d.exponent + step, d.exponent};
        }
    }
    const bool normalField = d.value && biased != 0;  // an Extended's unnormals have one too
    if (!layout.explicitInteger && normalField && explains(Dyadic{d.negative, d.fraction, d.exponent - F}))
        return Mistake{Misreading::NoHiddenBit};
    if (layout.explicitInteger && d.value) {
        // 1 followed by all 64 significand bits: 65 bits, rounded to the
        // nearest 64-bit significand (ties to even), as a typed text would be.
        uint64_t q = (uint64_t{1} << 63) | (d.significand >> 1);
        int32_t exp2 = d.exponent - 63;
        if ((d.significand & 1u) != 0 && (q & 1u) != 0 && ++q == 0) {
            q = uint64_t{1} << 63;
            ++exp2;
        }
        if (explains(Dyadic{d.negative, q, exp2})) return Mistake{Misreading::HiddenBitAdded};
        // A stored integer bit of 0 taken as the 1 of a normal number.
        const uint64_t integer = uint64_t{1} << F;
        if (d.integerBit == 0 && explains(Dyadic{d.negative, d.significand | integer, d.exponent - F}))
            return Mistake{Misreading::HiddenBitAdded};
    }
    if (d.valueClass == ValueClass::Subnormal) {
        // A subnormal read as a normal number: 1.f, with the power 0 - bias
        // of a normal exponent field, or with the subnormal's own 1 - bias.
        const uint64_t sig = (uint64_t{1} << F) | d.fraction;
        for (const int32_t p : {-d.bias, 1 - d.bias})
            if (explains(Dyadic{d.negative, sig, p - F})) return Mistake{Misreading::HiddenBitAdded};
    }
    if (&layout == &kReal6) {
        if (const std::optional<Mistake> m = realAsIeee(explains)) return m;
        if (biased == 0) return realZeroExponent(d, explains);
    }
    return std::nullopt;
}

// A Real with exponent byte 0 read as another format reads its fields: 1.f
// or 0.f, times 2 to the power of the field (0, or 1 as for subnormals) less
// Real's bias, binary32's or none.
std::optional<Mistake> Finder::realZeroExponent(const Decoded& d,
                                                const std::function<bool(const Dyadic&)>& explains) const {
    const int32_t F = d.fractionBits;
    for (const int32_t bias : {kReal6.bias, kBinary32.bias, 0})
        for (const uint64_t integer : {uint64_t{1} << F, uint64_t{0}})
            for (const int32_t field : {0, 1})
                if (explains(Dyadic{d.negative, integer | d.fraction, field - bias - F}))
                    return Mistake{Misreading::RealZeroExponent};
    return std::nullopt;
}

// The 48 bits of a Real as sign, 8-bit exponent and 39-bit fraction, top to
// bottom, with binary32's bias or Real's own.
std::optional<Mistake> Finder::realAsIeee(const std::function<bool(const Dyadic&)>& explains) const {
    constexpr int kFrac = kReal6.fracBits();
    const uint64_t bits = littleEndian(shown_, 0, static_cast<size_t>(kReal6.bytes));
    const bool sign = bitsAt(shown_, kReal6.signBit, 1) != 0;
    const auto e = static_cast<int32_t>((bits >> kFrac) & kBinary32.maxExp());
    const uint64_t frac = bits & kReal6.fracMask();
    if (e == static_cast<int32_t>(kBinary32.maxExp())) return std::nullopt;  // an infinity or NaN in that reading
    for (const int32_t bias : {kBinary32.bias, kReal6.bias}) {
        const Dyadic v = e == 0 ? Dyadic{sign, frac, 1 - bias - kFrac}
                                : Dyadic{sign, (uint64_t{1} << kFrac) | frac, e - bias - kFrac};
        if (explains(v)) return Mistake{Misreading::RealAsIeee, bias, kReal6.bias};
    }
    return std::nullopt;
}

std::optional<Mistake> Finder::integer() const {
    const size_t n = shown_.size();
    const uint64_t u = littleEndian(shown_, 0, n);
    const uint64_t mask = (uint64_t{1} << (8 * n)) - 1;  // n is at most 4
    const auto explains = [&](bool negative, uint64_t magnitude) {
        return gives(store(type_, Dyadic{negative, magnitude, 0}));
    };
    // Reading the top bit as a value bit, or as a sign where there is none,
    // gives a number congruent to the shown one modulo 2^(8n): push stores
    // the same low bytes for both, so that answer is right. The sign
    // misreadings that do give other bytes are the two below.
    if (n >= 2 && explains(false, littleEndian(reversed(shown_), 0, n))) return Mistake{Misreading::BytesReversed};
    if ((u >> (8 * n - 1)) != 0) {
        if (explains(true, u & (mask >> 1))) return Mistake{Misreading::SignAndMagnitude};
        if (explains(true, mask - u)) return Mistake{Misreading::OnesComplement};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Mistake> findMistake(const NumberInput& answer, std::span<const uint8_t> shown) {
    const std::optional<TypeIndex> type = typeAt(answer.typeIndex);
    if (!type) return std::nullopt;
    const auto n = static_cast<size_t>(typeSize(*type));
    if (shown.size() != n) return std::nullopt;
    const Conversion c = convert(answer);
    if (c.status != ConversionStatus::Ok) return std::nullopt;
    const std::span<const uint8_t> typed = std::span(c.bytes).first(n);
    if (std::equal(typed.begin(), typed.end(), shown.begin())) return std::nullopt;
    const Finder finder(*type, shown, typed);
    return typeKind(*type) == TypeKind::Floating ? finder.floating() : finder.integer();
}

}  // namespace bitlayout
