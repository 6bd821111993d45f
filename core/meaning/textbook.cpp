#include "core/meaning/textbook.h"

#include "core/formats/codec.h"
#include "core/program/convert.h"
#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"
#include "core/formats/integers.h"

namespace bitlayout {

namespace {

struct Format {
    int precision;
    int32_t bias;
    int32_t minExponent;
    bool subnormals;
};

Format formatOf(TypeIndex type) {
    const FloatLayout& f = *floatLayout(type);
    return {f.sigBits, f.bias, f.minExponent(), f.subnormals};
}

BigDecimal pow2(int64_t k) { return BigDecimal::fromDyadic(Dyadic{false, 1, static_cast<int32_t>(k)}); }

// The exponent of the leading binary digit of a > 0: 2^e <= a < 2^(e+1).
// 10^(m-1) <= a < 10^m gives e near (m-1) * log2(10); a few comparisons
// settle it.
int64_t leadingExponent(const BigDecimal& a) {
    const int64_t m = a.magnitudeExponent() - 1;
    constexpr int64_t kLog2Of10 = 3321928095;  // * 10^-9
    int64_t e = m >= 0 ? m * kLog2Of10 / 1000000000 : -((-m * kLog2Of10 + 999999999) / 1000000000);
    while (compare(a, pow2(e)) < 0) --e;
    while (compare(a, pow2(e + 1)) >= 0) ++e;
    return e;
}

uint64_t fromBits(const std::string& bits) {
    uint64_t v = 0;
    for (const char c : bits) v = v << 1 | (c == '1' ? 1u : 0u);
    return v;
}

// One correct rounding of the text's value into the format, with the bits
// that show how it went.
FloatTextbook roundOnce(TypeIndex type, const BigDecimal& x, bool negative) {
    const Format f = formatOf(type);
    FloatTextbook t;
    t.precision = f.precision;
    t.bias = f.bias;
    t.minExponent = f.minExponent;
    t.negative = negative;  // the text's sign: a zero keeps it too
    const BigDecimal a = x.negative() ? BigDecimal{} - x : x;
    if (a.isZero()) {
        t.zero = true;
        const Conversion c = encode(type, Dyadic{t.negative, 0, 0});
        t.correct = c.bytes;
        return t;
    }
    // Half the smallest Extended value, 2^-16446, is about 1.8e-4951: below
    // 10^-4951 every type rounds to zero. The binary digits of such a value
    // (0.000...01 with a million zeros) would cost the square of its length.
    if (a.magnitudeExponent() <= kFarBelowDecimalExponent) {
        t.farBelow = true;
        t.belowNormal = true;
        t.rounding = Rounding::Down;
        t.correct = encode(type, Dyadic{t.negative, 0, 0}).bytes;
        return t;
    }
    const int64_t e = leadingExponent(a);
    t.exponent = static_cast<int32_t>(e);
    t.belowNormal = e < f.minExponent;
    // The last place kept: precision - 1 places below the leading digit, or
    // below the smallest normal exponent for a subnormal.
    const int64_t q = std::max<int64_t>(e, f.minExponent) - (f.precision - 1);
    constexpr int kDroppedShown = 8;
    const BigDecimal one = BigDecimal::fromInteger(1);
    BigDecimal r = a.timesPow2(-e);  // in [1, 2)
    // From the integer bit's place (2^minExponent for a subnormal, where it is 0).
    for (int64_t k = std::max<int64_t>(e, f.minExponent); k >= q - kDroppedShown; --k) {
        char bit = '0';
        if (k <= e) {
            if (compare(r, one) >= 0) {
                bit = '1';
                r = r - one;
            }
            r = r.timesPow2(1);
        }
        (k >= q ? t.kept : t.dropped) += bit;
    }
    t.droppedMore = !r.isZero();
    // The value's own digits from its leading 1, as many as the format keeps
    // and the rounding looks at, wherever the kept places lie.
    r = a.timesPow2(-e);
    for (int i = 0; i < f.precision + kDroppedShown && !r.isZero(); ++i) {
        const bool bit = compare(r, one) >= 0;
        if (bit) r = r - one;
        t.bits += bit ? '1' : '0';
        r = r.timesPow2(1);
    }
    t.moreBits = !r.isZero();
    const bool half = t.dropped[0] == '1';
    const bool sticky = t.droppedMore || t.dropped.find('1', 1) != std::string::npos;
    const bool odd = !t.kept.empty() && t.kept.back() == '1';
    t.rounding = half && (sticky || odd) ? Rounding::Up : (half || sticky) ? Rounding::Down : Rounding::Exact;

    uint64_t sig = fromBits(t.kept);
    int64_t exp2 = q;
    if (t.rounding == Rounding::Up) {
        // All ones kept: the sum is the next power of two.
        if (sig == (f.precision == 64 ? ~uint64_t{0} : (uint64_t{1} << f.precision) - 1)) {
            sig = uint64_t{1} << (f.precision - 1);
            ++exp2;
            t.carried = true;
        } else {
            ++sig;
            t.carried = t.kept.find('0') == std::string::npos;
        }
    }
    if (!f.subnormals && t.belowNormal) {
        // Real has no subnormals: the nearest of zero and the smallest
        // normal, 2^minExponent, which lies at twice the value's leading digit
        // only when e is one below it.
        const bool up = e == f.minExponent - 1 && (t.moreBits || t.bits.find('1', 1) != std::string::npos);
        sig = up ? 1 : 0;
        exp2 = f.minExponent;
        t.rounding = up ? Rounding::Up : Rounding::Down;
        t.kept.clear();
        t.dropped.clear();
    }
    if (exp2 > INT32_MAX || exp2 < INT32_MIN) {
        t.overflow = exp2 > 0;
        return t;
    }
    const Conversion c = encode(type, Dyadic{t.negative, sig, static_cast<int32_t>(exp2)});
    t.overflow = c.status == ConversionStatus::Overflow;
    t.correct = c.bytes;
    return t;
}

bool sameShown(TypeIndex type, const std::array<uint8_t, ValueBuffer::kSize>& a,
               const std::array<uint8_t, ValueBuffer::kSize>& b) {
    for (int i = 0; i < typeSize(type); ++i)
        if (a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)]) return false;
    return true;
}

std::string bitsOf(uint32_t v, int n) {
    std::string out;
    for (int i = n - 1; i >= 0; --i) out += ((v >> i) & 1u) != 0 ? '1' : '0';
    return out;
}

}  // namespace

std::optional<FloatTextbook> floatTextbook(TypeIndex type, std::string_view text, DecimalSeparator separator) {
    if (typeKind(type) != TypeKind::Floating) return std::nullopt;
    const std::optional<BigDecimal> x = BigDecimal::fromFloatingText(text, separator);
    if (!x) return std::nullopt;
    const size_t first = text.find_first_not_of(' ');
    const bool negative = first != std::string_view::npos && text[first] == '-';
    FloatTextbook t = roundOnce(type, *x, negative);
    const Conversion c = convert({type, text, separator});
    t.stored = c.status;
    t.storedBytes = c.bytes;
    const bool same = c.status == ConversionStatus::Ok ? !t.overflow && sameShown(type, t.correct, c.bytes)
                                                       : t.overflow && c.status == ConversionStatus::Overflow;
    if (!same) {
        // Was the extended value already off, or only the second rounding?
        const FloatTextbook ext = type == TypeIndex::Extended ? t : roundOnce(TypeIndex::Extended, *x, negative);
        const Conversion cx = convert({TypeIndex::Extended, text, separator});
        const bool extendedRight = cx.status == ConversionStatus::Ok && !ext.overflow &&
                                   sameShown(TypeIndex::Extended, ext.correct, cx.bytes);
        t.cause = extendedRight && type != TypeIndex::Extended ? RoundingCause::TwoRoundings : RoundingCause::Accumulation;
    }
    return t;
}

std::optional<IntegerTextbook> integerTextbook(TypeIndex type, std::string_view text) {
    if (typeKind(type) != TypeKind::Integer) return std::nullopt;
    const std::optional<int32_t> v = parseInteger(text);
    if (!v) return std::nullopt;
    IntegerTextbook t;
    t.value = *v;
    t.bits = typeSize(type) * 8;
    const auto pattern = static_cast<uint32_t>(*v);
    const uint32_t magnitude = *v < 0 ? 0u - pattern : pattern;
    t.magnitude = bitsOf(magnitude, 32);
    if (*v < 0) t.inverted = bitsOf(~magnitude, 32);
    t.twos = bitsOf(pattern, 32);
    t.kept = t.twos.substr(static_cast<size_t>(32 - t.bits));
    const int64_t lowest = typeRow(type).signedRead ? -(int64_t{1} << (t.bits - 1)) : 0;
    const int64_t highest = (typeRow(type).signedRead ? int64_t{1} << (t.bits - 1) : int64_t{1} << t.bits) - 1;
    t.fits = t.value >= lowest && t.value <= highest;
    return t;
}

}  // namespace bitlayout
