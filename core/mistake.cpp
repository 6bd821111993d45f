#include "core/mistake.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/binary32.h"
#include "core/binary64.h"
#include "core/catalogue.h"
#include "core/dyadic.h"
#include "core/ext80.h"
#include "core/ieee_binary.h"
#include "core/real6.h"
#include "core/rounding.h"

namespace bitlayout {

namespace {

using Bytes = std::array<uint8_t, ValueBuffer::kSize>;

uint64_t littleEndian(std::span<const uint8_t> bytes, size_t from, size_t count) {
    uint64_t v = 0;
    for (size_t i = count; i-- > 0;) v = (v << 8) | bytes[from + i];
    return v;
}

// The fields of a floating type, as they stand in the bytes.
struct FloatFields {
    bool sign = false;
    int32_t exp = 0;    // the biased exponent field
    uint64_t frac = 0;  // the fraction field; the Extended's whole significand
};

struct FloatFormat {
    int fracBits;    // fraction bits below the integer bit
    int32_t bias;
    int32_t maxExp;  // exponent field of infinities and NaNs; 0 where there is none
    bool hidden;     // the integer bit is implicit
    bool subnormals; // exponent field 0 holds sig * 2^(1 - bias); else it is zero
};

constexpr FloatFormat kSingleFormat{kBinary32.fracBits(), kBinary32.bias, static_cast<int32_t>(kBinary32.maxExp()),
                                    true, true};
constexpr FloatFormat kDoubleFormat{kBinary64.fracBits(), kBinary64.bias, static_cast<int32_t>(kBinary64.maxExp()),
                                    true, true};
constexpr FloatFormat kExtendedFormat{63, Ext80Traits::kBias, Ext80Traits::kMaxExp, false, true};
constexpr FloatFormat kRealFormat{Real6Traits::kFracBits, Real6Traits::kBias, 0, true, false};

const FloatFormat& formatOf(StoredForm form) {
    switch (form) {
        case StoredForm::Binary32: return kSingleFormat;
        case StoredForm::Real6: return kRealFormat;
        case StoredForm::Binary64: return kDoubleFormat;
        default: return kExtendedFormat;
    }
}

FloatFields unpack(StoredForm form, std::span<const uint8_t> b) {
    FloatFields f;
    if (form == StoredForm::Extended80) {
        const uint64_t signExp = littleEndian(b, 8, 2);
        f.sign = (signExp & Ext80Traits::kSignMask) != 0;
        f.exp = static_cast<int32_t>(signExp & Ext80Traits::kMaxExp);
        f.frac = littleEndian(b, 0, 8);
    } else if (form == StoredForm::Real6) {
        // Byte 0 the exponent, bytes 1..5 the fraction with the sign on top.
        const uint64_t word = littleEndian(b, 1, 5);
        f.sign = (word >> Real6Traits::kFracBits) != 0;
        f.exp = b[0];
        f.frac = word & ((uint64_t{1} << Real6Traits::kFracBits) - 1);
    } else {
        const IeeeTraits& t = form == StoredForm::Binary32 ? kBinary32 : kBinary64;
        const uint64_t bits = littleEndian(b, 0, static_cast<size_t>(t.bytes));
        f.sign = (bits >> (8 * t.bytes - 1)) != 0;
        f.exp = static_cast<int32_t>((bits >> t.fracBits()) & t.maxExp());
        f.frac = bits & ((uint64_t{1} << t.fracBits()) - 1);
    }
    return f;
}

bool isFinite(const FloatFormat& fmt, const FloatFields& f) { return fmt.maxExp == 0 || f.exp != fmt.maxExp; }

bool isNormal(const FloatFormat& fmt, const FloatFields& f) { return f.exp != 0 && isFinite(fmt, f); }

// The significand as an integer with fracBits fraction bits.
uint64_t significand(const FloatFormat& fmt, const FloatFields& f, bool withHiddenBit) {
    return withHiddenBit && fmt.hidden ? (uint64_t{1} << fmt.fracBits) | f.frac : f.frac;
}

// The power of two the exponent field stands for.
int32_t power(const FloatFormat& fmt, const FloatFields& f) {
    return f.exp == 0 ? 1 - fmt.bias : f.exp - fmt.bias;
}

// The value the fields hold; nothing for infinities and NaNs.
std::optional<Dyadic> valueOf(const FloatFormat& fmt, const FloatFields& f) {
    if (!isFinite(fmt, f)) return std::nullopt;
    if (f.exp == 0) {
        if (!fmt.subnormals) return Dyadic{f.sign, 0, 0};
        return Dyadic{f.sign, f.frac, power(fmt, f) - fmt.fracBits};
    }
    return Dyadic{f.sign, significand(fmt, f, true), power(fmt, f) - fmt.fracBits};
}

// The extended value nearest d (ties to even, gradual underflow); nothing
// beyond the extended range.
std::optional<Ext80> toExt80(const Dyadic& d) {
    const uint16_t sign = d.negative ? Ext80Traits::kSignMask : 0;
    if (d.sig == 0) return Ext80{sign, 0};
    // d = sig / 2^63 * 2^(exp + 63) with bit 63 of sig set
    const Normalised n = normalise(0, d.sig);
    const int64_t e = int64_t{d.exp2} + n.exp + 63 + Ext80Traits::kBias;
    if (e >= Ext80Traits::kMaxExp) return std::nullopt;
    if (e >= 1) return Ext80{static_cast<uint16_t>(sign | e), n.sig};
    // Into the denormals, exponent field 0.
    const detail::U128 r = shiftRightJam(n.sig, static_cast<int32_t>(std::min<int64_t>(1 - e, 200)));
    const uint64_t kept = r.hi + (roundsUp(r.hi, r.lo) ? 1u : 0u);
    // Rounding up to 2^63 reaches the smallest normal, exponent field 1.
    return Ext80{static_cast<uint16_t>(sign | ((kept & Ext80Traits::kIntegerBit) != 0 ? 1 : 0)), kept};
}

// The bytes the type's own store makes of d; nothing when it overflows.
std::optional<Bytes> storeFloating(StoredForm form, const Dyadic& d) {
    const std::optional<Ext80> x = toExt80(d);
    if (!x) return std::nullopt;
    Conversion c;
    switch (form) {
        case StoredForm::Binary32: storeIeee(*x, kBinary32, c); break;
        case StoredForm::Binary64: storeIeee(*x, kBinary64, c); break;
        case StoredForm::Real6: storeReal6(*x, c); break;
        default: storeExtended(*x, c); break;
    }
    if (c.status != ConversionStatus::Ok) return std::nullopt;
    Bytes out{};
    std::copy_n(c.bytes.begin(), c.size, out.begin());
    return out;
}

Bytes reversed(std::span<const uint8_t> shown) {
    Bytes r{};
    std::reverse_copy(shown.begin(), shown.end(), r.begin());
    return r;
}

// A candidate reading tried against the typed bytes, in order.
class Finder {
public:
    Finder(StoredForm form, std::span<const uint8_t> shown, std::span<const uint8_t> typed)
        : form_(form), shown_(shown), typed_(typed) {}

    std::optional<Mistake> floating();
    std::optional<Mistake> integer();

private:
    bool gives(const std::optional<Bytes>& stored) const {
        return stored && std::equal(typed_.begin(), typed_.end(), stored->begin());
    }
    bool isZeroPattern(const Bytes& b) const {
        const std::optional<Dyadic> v = valueOf(formatOf(form_), unpack(form_, b));
        return v && v->isZero();
    }

    StoredForm form_;
    std::span<const uint8_t> shown_;
    std::span<const uint8_t> typed_;
};

std::optional<Mistake> Finder::floating() {
    const FloatFormat& fmt = formatOf(form_);
    const FloatFields f = unpack(form_, shown_);
    const std::optional<Dyadic> value = valueOf(fmt, f);
    const std::optional<Bytes> right = value ? storeFloating(form_, *value) : std::nullopt;
    const bool shownZero = value && value->isZero();

    // A misreading explains the answer when its value stores as the typed
    // bytes, and not when it stores as the right reading does (the shown
    // pattern may be one no text gives, such as a Real with exponent 0).
    auto explains = [&](const std::optional<Dyadic>& misread) {
        if (!misread) return false;
        const std::optional<Bytes> stored = storeFloating(form_, *misread);
        if (!stored || (right && *stored == *right)) return false;
        if (!shownZero && isZeroPattern(*stored)) return false;
        return gives(stored);
    };
    auto negated = [](Dyadic d) {
        d.negative = !d.negative;
        return d;
    };
    const int F = fmt.fracBits;

    if (value && f.sign && explains(negated(*value))) return Mistake{Misreading::SignIgnored};
    if (value && !f.sign && explains(negated(*value))) return Mistake{Misreading::SignInverted};
    {
        const Bytes r = reversed(shown_);
        if (explains(valueOf(fmt, unpack(form_, r)))) return Mistake{Misreading::BytesReversed};
    }
    if (isNormal(fmt, f)) {
        const uint64_t sig = significand(fmt, f, true);
        if (explains(Dyadic{f.sign, sig, f.exp - F})) return Mistake{Misreading::NoBias, 0, fmt.bias};
        for (const int32_t bias : {kBinary32.bias, Real6Traits::kBias, kBinary64.bias, Ext80Traits::kBias}) {
            if (bias != fmt.bias && explains(Dyadic{f.sign, sig, f.exp - bias - F}))
                return Mistake{Misreading::WrongBias, bias, fmt.bias};
        }
    }
    if (value && !value->isZero()) {
        const int32_t p = power(fmt, f);
        for (const int32_t step : {1, -1}) {
            Dyadic d = *value;
            d.exp2 += step;
            if (explains(d)) return Mistake{Misreading::ExponentOffByOne, p + step, p};
        }
    }
    if (fmt.hidden && isNormal(fmt, f) &&
        explains(Dyadic{f.sign, significand(fmt, f, false), power(fmt, f) - F}))
        return Mistake{Misreading::NoHiddenBit};
    if (!fmt.hidden && isNormal(fmt, f)) {
        // 1 followed by all 64 significand bits: 65 bits, rounded to the
        // nearest 64-bit significand (ties to even), as a typed text would be.
        uint64_t q = (uint64_t{1} << 63) | (f.frac >> 1);
        int32_t exp2 = power(fmt, f) - 63;
        if ((f.frac & 1u) != 0 && (q & 1u) != 0 && ++q == 0) {
            q = uint64_t{1} << 63;
            ++exp2;
        }
        if (explains(Dyadic{f.sign, q, exp2})) return Mistake{Misreading::HiddenBitAdded};
    }
    if (fmt.hidden && fmt.subnormals && f.exp == 0 && f.frac != 0) {
        // A subnormal read as a normal number: 1.f, with the power 0 - bias
        // of a normal exponent field, or with the subnormal's own 1 - bias.
        const uint64_t sig = significand(fmt, f, true);
        for (const int32_t p : {-fmt.bias, 1 - fmt.bias})
            if (explains(Dyadic{f.sign, sig, p - F})) return Mistake{Misreading::HiddenBitAdded};
    }
    if (form_ == StoredForm::Real6) {
        // The 48 bits as sign, 8-bit exponent, 39-bit fraction, top to bottom.
        const uint64_t bits = littleEndian(shown_, 0, 6);
        const bool sign = (bits >> 47) != 0;
        const auto e = static_cast<int32_t>((bits >> 39) & 0xFF);
        const uint64_t frac = bits & ((uint64_t{1} << 39) - 1);
        for (const int32_t bias : {kBinary32.bias, Real6Traits::kBias}) {
            if (e == 0xFF) break;  // an infinity or NaN in that reading
            const Dyadic d = e == 0 ? Dyadic{sign, frac, 1 - bias - 39}
                                    : Dyadic{sign, (uint64_t{1} << 39) | frac, e - bias - 39};
            if (explains(d)) return Mistake{Misreading::RealAsIeee, bias, Real6Traits::kBias};
        }
    }
    return std::nullopt;
}

std::optional<Mistake> Finder::integer() {
    const size_t n = shown_.size();
    const uint64_t mask = n == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1;
    const uint64_t u = littleEndian(shown_, 0, n);
    auto explains = [&](uint64_t misread) {
        Bytes stored{};
        for (size_t i = 0; i < n; ++i) stored[i] = static_cast<uint8_t>(misread >> (8 * i));
        return gives(stored);
    };
    // Reading the top bit as a value bit, or as a sign where there is none,
    // gives a number congruent to the shown one modulo 2^(8n): push stores
    // the same low bytes for both, so that answer is right. The two-sign
    // misreadings that do give other bytes are the ones below.
    if (n >= 2 && explains(littleEndian(reversed(shown_), 0, n))) return Mistake{Misreading::BytesReversed};
    if ((u >> (8 * n - 1)) != 0) {
        if (explains(0 - (u & (mask >> 1)))) return Mistake{Misreading::SignAndMagnitude};
        if (explains(0 - (mask - u))) return Mistake{Misreading::OnesComplement};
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
    Finder finder(storedForm(*type), shown, typed);
    return typeKind(*type) == TypeKind::Floating ? finder.floating() : finder.integer();
}

std::string explainMistake(int typeIndex, const Mistake& m) {
    const std::optional<TypeIndex> type = typeAt(typeIndex);
    if (!type) return {};
    const std::string name(typeName(*type));
    const int32_t ownBias = formatOf(storedForm(*type)).bias;
    const bool readsSigned = typeRow(*type).signedRead;
    const std::string noSign = "у типа " + name + " знакового бита нет: все его биты значащие.";
    switch (m.kind) {
        case Misreading::SignIgnored:
            return "Похоже, вы не учли знаковый бит: 1 в нём означает, что число отрицательное.";
        case Misreading::SignInverted:
            return "Похоже, вы прочитали знаковый бит наоборот: 0 в нём означает, что число положительное.";
        case Misreading::BytesReversed:
            return "Похоже, вы прочитали байты в обратном порядке: старший байт показан слева.";
        case Misreading::NoBias:
            return "Похоже, вы не вычли смещение порядка " + std::to_string(ownBias) + ".";
        case Misreading::WrongBias:
            return "Похоже, вы вычли смещение порядка " + std::to_string(m.used) + ", а у типа " + name +
                   " оно равно " + std::to_string(m.right) + ".";
        case Misreading::ExponentOffByOne:
            return "Похоже, вы ошиблись в порядке на единицу: показатель степени двойки равен " +
                   std::to_string(m.right) + ", а не " + std::to_string(m.used) + ".";
        case Misreading::NoHiddenBit:
            return "Похоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1,f, "
                   "хотя единица перед запятой не хранится.";
        case Misreading::HiddenBitAdded:
            if (*type == TypeIndex::Extended)
                return "Похоже, вы добавили скрытую единицу, а у типа Extended её нет: старший бит мантиссы "
                       "хранится явно и сам является её целой частью.";
            return "Похоже, вы добавили скрытую единицу, а при нулевом порядке её нет: это денормализованное "
                   "число 0,f * 2^" + std::to_string(1 - ownBias) + ".";
        case Misreading::RealAsIeee:
            return "Похоже, вы прочитали Real как число IEEE со смещением " + std::to_string(m.used) +
                   ": у Real порядок со смещением 129 хранится в младшем байте, а за знаковым битом сразу идёт "
                   "мантисса.";
        case Misreading::SignAndMagnitude:
            if (!readsSigned) return "Похоже, вы прочитали старший бит как знак, а " + noSign;
            return "Похоже, вы прочитали старший бит как знак, а остальные биты как модуль числа; отрицательные "
                   "числа хранятся в дополнительном коде.";
        case Misreading::OnesComplement:
            if (!readsSigned)
                return "Похоже, вы прочитали число как отрицательное в обратном коде, а " + noSign;
            return "Похоже, вы обратили биты, но не прибавили единицу: отрицательные числа хранятся в "
                   "дополнительном коде, а не в обратном.";
    }
    return {};
}

}  // namespace bitlayout
