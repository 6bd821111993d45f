#include "core/calc/operation_error.h"

#include <bit>

#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"

namespace bitlayout {

namespace {

// The digits a quotient's texts show: a short form's 20 and one more, so
// that the sticky digit after them is the one cut.
constexpr int kQuotientDigits = kShortFormDigits + 1;

BigDecimal plus(const BigDecimal& a, const BigDecimal& b) { return a - (BigDecimal() - b); }
BigDecimal magnitude(const BigDecimal& a) { return a.negative() ? BigDecimal() - a : a; }

// a * b exactly: the 128-bit product of the significands in two halves.
BigDecimal product(const Dyadic& a, const Dyadic& b) {
    const detail::U128 p = detail::mul64x64(a.sig, b.sig);
    const bool negative = a.negative != b.negative;
    const int32_t e = a.exp2 + b.exp2;
    return plus(BigDecimal::fromDyadic({negative, p.hi, e + 64}), BigDecimal::fromDyadic({negative, p.lo, e}));
}

// a / b as a dyadic when the odd part of b's significand divides a's.
std::optional<Dyadic> dyadicQuotient(const Dyadic& a, const Dyadic& b) {
    const int twos = std::countr_zero(b.sig);
    const uint64_t odd = b.sig >> twos;
    if (a.sig % odd != 0) return std::nullopt;
    return Dyadic{a.negative != b.negative, a.sig / odd, a.exp2 - b.exp2 - twos};
}

// The exact result when it is a finite decimal.
std::optional<BigDecimal> exactDecimalResult(Operation op, const Dyadic& a, const Dyadic& b) {
    const BigDecimal x = BigDecimal::fromDyadic(a), y = BigDecimal::fromDyadic(b);
    switch (op) {
        case Operation::Add: return plus(x, y);
        case Operation::Subtract: return x - y;
        case Operation::Multiply: return product(a, b);
        case Operation::Divide: break;
    }
    if (a.isZero()) return BigDecimal();
    if (const std::optional<Dyadic> q = dyadicQuotient(a, b)) return BigDecimal::fromDyadic(*q);
    return std::nullopt;
}

}  // namespace

ExactResult exactResult(Operation op, const Dyadic& a, const Dyadic& b, DecimalSeparator separator) {
    ExactResult r;
    if (const std::optional<BigDecimal> x = exactDecimalResult(op, a, b)) {
        r.every = x->plainText(separator);
        r.shortForm = x->shortText(separator);
        r.zero = x->isZero();
        return r;
    }
    r.shortForm =
        BigDecimal::stickyRatio(BigDecimal::fromDyadic(a), BigDecimal::fromDyadic(b), kQuotientDigits).shortText(separator);
    return r;
}

OperationError operationError(Operation op, const Dyadic& a, const Dyadic& b, const Dyadic& stored, int32_t ulpExp2,
                              DecimalSeparator separator) {
    OperationError r;
    const BigDecimal s = BigDecimal::fromDyadic(stored);
    if (const std::optional<BigDecimal> x = exactDecimalResult(op, a, b)) {
        const BigDecimal error = s - *x;
        r.every = error.plainText(separator);
        r.shortForm = error.shortText(separator);
        r.zero = error.isZero();
        if (!x->isZero()) r.relative = BigDecimal::ratio(error, magnitude(*x), kRatioDigits).roundedText(kRatioDigits, separator);
        r.ulps = error.timesPow2(-static_cast<int64_t>(ulpExp2)).roundedText(kRatioDigits, separator);
        return r;
    }
    // stored - a / b = (stored * b - a) / b, whose numerator ends in decimal.
    const BigDecimal divisor = BigDecimal::fromDyadic(b);
    const BigDecimal numerator = product(stored, b) - BigDecimal::fromDyadic(a);
    r.shortForm = BigDecimal::stickyRatio(numerator, divisor, kQuotientDigits).shortText(separator);
    // Over |a / b|: numerator / b * |b| / |a|, the sign of numerator / b.
    const BigDecimal signedNumerator = b.negative ? BigDecimal() - numerator : numerator;
    r.relative = BigDecimal::ratio(signedNumerator, magnitude(BigDecimal::fromDyadic(a)), kRatioDigits)
                     .roundedText(kRatioDigits, separator);
    r.ulps = BigDecimal::ratio(numerator.timesPow2(-static_cast<int64_t>(ulpExp2)), divisor, kRatioDigits)
                 .roundedText(kRatioDigits, separator);
    return r;
}

}  // namespace bitlayout
