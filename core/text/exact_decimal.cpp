#include "core/text/exact_decimal.h"

#include <algorithm>
#include <utility>

#include "core/text/floating_scan.h"
#include "core/text/floating_syntax.h"

namespace bitlayout {

namespace {

void appendExponent(std::string& out, int64_t e) {
    out += 'e';
    out += std::to_string(e);
}

// The digits after the leading zeros.
std::string_view withoutLeadingZeros(std::string_view digits) {
    const char* const end = digits.data() + digits.size();
    const char* const first = syntax::skipZeros(digits.data(), end);
    return {first, static_cast<size_t>(end - first)};
}

// digits[0] sep digits[1..], the scientific mantissa.
void appendMantissa(std::string& out, std::string_view digits, DecimalSeparator separator) {
    out += digits[0];
    if (digits.size() > 1) {
        out += separator.text();
        out += digits.substr(1);
    }
}

}  // namespace

BigDecimal::BigDecimal(bool negative, BigUnsigned mag, int64_t exp10)
    : negative_(negative), mag_(std::move(mag)), exp10_(exp10) {
    normalise();
}

void BigDecimal::normalise() {
    if (mag_.isZero()) {
        negative_ = false;
        exp10_ = 0;
        return;
    }
    exp10_ += static_cast<int64_t>(mag_.stripTrailingZeros());
}

BigDecimal BigDecimal::fromInteger(int64_t v) {
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return BigDecimal(v < 0, BigUnsigned(magnitude), 0);
}

BigDecimal BigDecimal::fromDyadic(const Dyadic& d) {
    BigUnsigned mag(d.sig);
    if (d.exp2 >= 0) {
        mag.mulPow2(static_cast<uint64_t>(d.exp2));
        return BigDecimal(d.negative, std::move(mag), 0);
    }
    // sig * 2^-n = sig * 5^n * 10^-n
    mag.mulPow5(static_cast<uint64_t>(-static_cast<int64_t>(d.exp2)));
    return BigDecimal(d.negative, std::move(mag), d.exp2);
}

std::optional<BigDecimal> BigDecimal::fromFloatingText(std::string_view text, DecimalSeparator separator) {
    const std::optional<FloatingText> t = scanFloating(text, separator);
    if (!t || !parseFloating(text, separator)) return std::nullopt;  // not the syntax, or out of range
    // The significant digits, without copying a text's run of leading
    // zeros (a million of them is a text the conversion takes): the integer
    // part's after its zeros and then the fraction's, or, when the integer
    // part is all zeros, the fraction's after its zeros alone.
    const int64_t exp10 = t->exponent - static_cast<int64_t>(t->fractionDigits.size());
    const std::string_view integer = withoutLeadingZeros(t->integerDigits);
    if (integer.empty())
        return BigDecimal(t->negative, BigUnsigned::fromDigits(withoutLeadingZeros(t->fractionDigits)), exp10);
    std::string digits;
    digits.reserve(integer.size() + t->fractionDigits.size());
    digits.append(integer).append(t->fractionDigits);
    return BigDecimal(t->negative, BigUnsigned::fromDigits(digits), exp10);
}

BigDecimal operator-(const BigDecimal& a, const BigDecimal& b) {
    if (b.isZero()) return a;
    if (a.isZero()) return BigDecimal(!b.negative_, b.mag_, b.exp10_);
    // Bring both to the smaller exponent, then add or subtract magnitudes.
    const int64_t e = std::min(a.exp10_, b.exp10_);
    BigUnsigned x = a.mag_, y = b.mag_;
    x.mulPow10(static_cast<uint64_t>(a.exp10_ - e));
    y.mulPow10(static_cast<uint64_t>(b.exp10_ - e));
    const bool yNegative = !b.negative_;
    if (a.negative_ == yNegative) {
        x.add(y);
        return BigDecimal(a.negative_, std::move(x), e);
    }
    if (compare(x, y) >= 0) {
        x.subtract(y);
        return BigDecimal(a.negative_, std::move(x), e);
    }
    y.subtract(x);
    return BigDecimal(yNegative, std::move(y), e);
}

int compare(const BigDecimal& a, const BigDecimal& b) {
    const int signA = a.isZero() ? 0 : (a.negative_ ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.negative_ ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    int magnitudeOrder;
    if (a.magnitudeExponent() != b.magnitudeExponent()) {
        magnitudeOrder = a.magnitudeExponent() < b.magnitudeExponent() ? -1 : 1;
    } else {
        const int64_t e = std::min(a.exp10_, b.exp10_);
        BigUnsigned x = a.mag_, y = b.mag_;
        x.mulPow10(static_cast<uint64_t>(a.exp10_ - e));
        y.mulPow10(static_cast<uint64_t>(b.exp10_ - e));
        magnitudeOrder = compare(x, y);
    }
    return signA * magnitudeOrder;
}

BigDecimal BigDecimal::timesPow2(int64_t n) const {
    BigUnsigned mag = mag_;
    if (n >= 0) {
        mag.mulPow2(static_cast<uint64_t>(n));
        return BigDecimal(negative_, std::move(mag), exp10_);
    }
    mag.mulPow5(static_cast<uint64_t>(-n));
    return BigDecimal(negative_, std::move(mag), exp10_ + n);
}

// The first `digits` digits of a / b (b not zero), and what is left: q, the
// remainder r against c, and the scale s, so that a / b = (q + r / c) *
// 10^(a.exp10 - b.exp10 - s) with q of exactly `digits` digits.
struct BigDecimal::LongDivision {
    BigUnsigned q, r, c;
    int64_t s = 0;
};

BigDecimal::LongDivision BigDecimal::divide(const BigDecimal& a, const BigDecimal& b, int digits) {
    // q = floor(A * 10^s / B) with exactly `digits` digits, by long division:
    // R starts as A * 10^s and is compared with C = B * 10^(digits-1); each
    // quotient digit is how often C goes into R, then R moves up a place.
    const auto p = static_cast<uint64_t>(digits);
    LongDivision d;
    d.s = static_cast<int64_t>(p - 1) -
          (static_cast<int64_t>(a.mag_.digitCount()) - static_cast<int64_t>(b.mag_.digitCount()));
    d.r = a.mag_;
    d.c = b.mag_;
    d.c.mulPow10(p - 1);
    if (d.s >= 0)
        d.r.mulPow10(static_cast<uint64_t>(d.s));
    else
        d.c.mulPow10(static_cast<uint64_t>(-d.s));
    // Now A * 10^s / B lies in (10^(digits-2), 10^digits).
    if (compare(d.r, d.c) < 0) {
        d.r.mulSmall(10);
        ++d.s;
    }
    for (uint64_t i = 0; i < p; ++i) {
        if (i != 0) d.r.mulSmall(10);
        uint32_t digit = 0;
        while (compare(d.r, d.c) >= 0) {
            d.r.subtract(d.c);
            ++digit;
        }
        d.q.mulSmall(10);
        d.q.add(BigUnsigned(digit));
    }
    return d;
}

BigDecimal BigDecimal::ratio(const BigDecimal& a, const BigDecimal& b, int digits) {
    digits = std::clamp(digits, 1, 18);
    if (a.isZero()) return {};
    LongDivision d = divide(a, b, digits);
    // What is left is r / c of a unit in the last place.
    BigUnsigned twice = d.r;
    twice.mulSmall(2);
    const int half = compare(twice, d.c);
    BigUnsigned odd = d.q;
    const bool oddLast = odd.divSmall(2) == 1;
    if (half > 0 || (half == 0 && oddLast)) d.q.add(BigUnsigned(1));
    return BigDecimal(a.negative_ != b.negative_, std::move(d.q), a.exp10_ - b.exp10_ - d.s);
}

BigDecimal BigDecimal::stickyRatio(const BigDecimal& a, const BigDecimal& b, int digits) {
    if (a.isZero()) return {};
    LongDivision d = divide(a, b, std::max(digits, 1));
    if (!d.r.isZero()) {
        d.q.mulSmall(10);
        d.q.add(BigUnsigned(1));
        ++d.s;
    }
    return BigDecimal(a.negative_ != b.negative_, std::move(d.q), a.exp10_ - b.exp10_ - d.s);
}

std::string BigDecimal::plainText(DecimalSeparator separator) const {
    // Made in one allocation: the text of a typed million zeros is a
    // megabyte, and growing it step by step copied it again.
    std::string out;
    const auto digits = static_cast<size_t>(std::max<uint64_t>(mag_.digitCount(), 1));
    const int64_t pointAt = static_cast<int64_t>(digits) + exp10_;
    const size_t sign = negative_ ? 1 : 0;
    if (exp10_ >= 0) {
        out.reserve(sign + digits + static_cast<size_t>(isZero() ? 0 : exp10_));
        if (negative_) out += '-';
        mag_.appendDigits(out);
        out.append(static_cast<size_t>(isZero() ? 0 : exp10_), '0');
        return out;
    }
    const size_t leadingZeros = pointAt > 0 ? 0 : 1 + static_cast<size_t>(-pointAt);
    out.reserve(sign + leadingZeros + separator.text().size() + digits);
    if (negative_) out += '-';
    if (pointAt > 0) {
        mag_.appendDigits(out);
        out.insert(sign + static_cast<size_t>(pointAt), separator.text());
    } else {
        out += '0';
        out += separator.text();
        out.append(leadingZeros - 1, '0');
        mag_.appendDigits(out);
    }
    return out;
}

std::string BigDecimal::shortText(DecimalSeparator separator) const {
    if (isZero()) return "0";
    const int64_t e = magnitudeExponent() - 1;
    const bool cut = significantDigits() > kShortFormDigits;
    if (!cut && e >= kShortPlainLowestExponent && e <= kShortPlainHighestExponent) return plainText(separator);
    std::string digits;
    mag_.appendDigits(digits);
    std::string out;
    if (negative_) out += '-';
    appendMantissa(out, std::string_view(digits).substr(0, kShortFormDigits), separator);
    if (cut) out += "…";
    if (e != 0) appendExponent(out, e);
    return out;
}

std::string BigDecimal::roundedText(int digits, DecimalSeparator separator) const {
    const BigDecimal r = ratio(*this, fromInteger(1), digits);
    if (r.isZero()) return "0";
    const int64_t e = r.magnitudeExponent() - 1;
    if (e >= -5 && e <= 6) return r.plainText(separator);
    std::string mantissa;
    r.mag_.appendDigits(mantissa);
    std::string out;
    if (r.negative_) out += '-';
    appendMantissa(out, mantissa, separator);
    appendExponent(out, e);
    return out;
}

std::string exactDecimal(const Dyadic& d, DecimalSeparator separator) {
    if (d.isZero()) return d.negative ? "-0" : "0";
    return BigDecimal::fromDyadic(d).plainText(separator);
}

std::string shortForm(const Dyadic& d, DecimalSeparator separator) {
    if (d.isZero()) return d.negative ? "-0" : "0";
    return BigDecimal::fromDyadic(d).shortText(separator);
}

}  // namespace bitlayout
