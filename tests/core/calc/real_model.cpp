/*
 * Calculates with six-byte Reals in exact big-integer fractions and rounds only at the end.
 * readReal turns the bytes into a Rational, exact() applies the operation without loss, a rounding
 * function passed to model() reduces the result to 40 bits, and stored() packs it or reports an
 * overflow. The two public functions differ only in that rounding function, so a difference
 * between their results comes from rounding alone.
 */
#include "tests/core/calc/real_model.h"

#include <optional>

#include "core/arith/big_unsigned.h"

namespace bitlayout::test {

namespace {

struct Rational {
    bool negative = false;
    BigUnsigned num, den{1};
};

// Bytes 0 (exponent) to 5 (sign and the top fraction bits).
Rational readReal(std::span<const uint8_t> bytes) {
    Rational r;
    const int e = bytes[0];
    // An exponent byte of 0 means zero whatever the other bytes hold. Otherwise 81 00 00 00 00 00
    // gives e = 129, sig = 2^39 and exp2 = -39, hence 2^39 / 2^39 = 1.
    if (e == 0) {
        r.num = BigUnsigned(0);
        return r;
    }
    uint64_t frac = 0;
    for (int i = 5; i >= 1; --i) frac = frac << 8 | bytes[static_cast<size_t>(i)];
    // Bit 39 is the sign; in the significand its place is taken by the leading 1, which is not
    // stored.
    r.negative = (frac >> 39) != 0;
    const uint64_t sig = (frac & ((uint64_t{1} << 39) - 1)) | uint64_t{1} << 39;
    const int exp2 = e - 129 - 39;
    r.num = BigUnsigned(sig);
    if (exp2 >= 0)
        r.num.mulPow2(static_cast<uint64_t>(exp2));
    else
        r.den.mulPow2(static_cast<uint64_t>(-exp2));
    return r;
}

// Cross-multiplies to a common denominator and never reduces the fraction. BigUnsigned holds
// magnitudes, so the smaller one is taken from the larger and the sign follows the larger.
Rational sum(const Rational& a, const Rational& b, bool subtract) {
    const bool bNegative = subtract ? !b.negative : b.negative;
    BigUnsigned x = a.num * b.den, y = b.num * a.den;
    Rational r;
    r.den = a.den * b.den;
    if (a.negative == bNegative) {
        x.add(y);
        r.negative = a.negative;
        r.num = x;
    } else if (compare(x, y) >= 0) {
        x.subtract(y);
        r.negative = a.negative;
        r.num = x;
    } else {
        y.subtract(x);
        r.negative = bNegative;
        r.num = y;
    }
    return r;
}

std::optional<Rational> exact(const Rational& a, Operation op, const Rational& b) {
    switch (op) {
        case Operation::Add: return sum(a, b, false);
        case Operation::Subtract: return sum(a, b, true);
        case Operation::Multiply: return Rational{a.negative != b.negative, a.num * b.num, a.den * b.den};
        case Operation::Divide:
            if (b.num.isZero()) return std::nullopt;
            return Rational{a.negative != b.negative, a.num * b.den, a.den * b.num};
    }
    return std::nullopt;
}

struct Rounded {
    uint64_t sig;  // `precision` bits
    int64_t exp;   // of the leading bit
};

BigUnsigned times2(BigUnsigned v, int64_t n) {
    if (n > 0) v.mulPow2(static_cast<uint64_t>(n));
    return v;
}

// num / den (not zero) to `precision` bits; halfUp: a tie away from zero.
Rounded roundTo(const Rational& r, int precision, bool halfUp) {
    // 2^t <= num / den < 2^(t+1), from the digit counts, then exactly.
    int64_t t = (static_cast<int64_t>(r.num.digitCount()) - static_cast<int64_t>(r.den.digitCount())) * 3322 / 1000;
    while (compare(times2(r.num, -t), times2(r.den, t)) < 0) --t;
    while (compare(times2(r.num, -(t + 1)), times2(r.den, t + 1)) >= 0) ++t;
    // Here t is the exact exponent of the leading bit, so the scaled quotient has precisely
    // `precision` bits. For 3 / 1 at 40 bits, t = 1 and s = 38, and q becomes 3 * 2^38.
    const int64_t s = precision - 1 - t;  // q = floor(num * 2^s / den)
    const BigUnsigned n = times2(r.num, s), d = times2(r.den, -s);
    uint64_t q = 0;
    // Long division by trial, from the top bit down: a bit stays if the quotient so far times d
    // does not exceed n.
    for (int bit = precision - 1; bit >= 0; --bit) {
        const uint64_t candidate = q | uint64_t{1} << bit;
        if (compare(BigUnsigned(candidate) * d, n) <= 0) q = candidate;
    }
    BigUnsigned rem = n;
    rem.subtract(BigUnsigned(q) * d);
    // Comparing twice the remainder with d tells below, at or above half without a fraction.
    rem.mulPow2(1);
    const int half = compare(rem, d);
    if (halfUp ? half >= 0 : half > 0 || (half == 0 && (q & 1u) != 0)) {
        ++q;
        // A carry out of the top bit: 1.11…1 became 10.00…0.
        if (precision == 64 ? q == 0 : (q >> precision) != 0) {
            q = uint64_t{1} << (precision - 1);
            ++t;
        }
    }
    return {q, t};
}

RealModel stored(bool negative, Rounded v) {
    RealModel m;
    m.bytes.size = 6;
    if (v.exp < -128) return m;  // no subnormals: zero
    if (v.exp > 126) {
        m.failure = CalcFailure::Overflow;
        m.bytes.size = 0;
        return m;
    }
    const uint64_t frac = v.sig & ((uint64_t{1} << 39) - 1);
    // The exponent byte is lowest, then 39 fraction bits, then the sign at bit 47. An exponent of
    // 0 is written as 129, or 81h; the limits -128 and 126 give 1 and 255.
    const uint64_t bits = (negative ? uint64_t{1} << 47 : 0) | frac << 8 | static_cast<uint64_t>(v.exp + 129);
    for (size_t i = 0; i < 6; ++i) m.bytes.bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return m;
}

template <class Round>
RealModel model(std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b, Round round) {
    const Rational x = readReal(a), y = readReal(b);
    const std::optional<Rational> r = exact(x, op, y);
    RealModel m;
    if (!r) {
        // 0 / 0 is Invalid; any other dividend over zero is DivisionByZero.
        m.failure = x.num.isZero() ? CalcFailure::Invalid : CalcFailure::DivisionByZero;
        return m;
    }
    // Must come before rounding: with a zero numerator the search for t in roundTo would not end.
    if (r->num.isZero()) {
        m.bytes.size = 6;
        return m;
    }
    return stored(r->negative, round(*r));
}

}  // namespace

RealModel realModel(std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b) {
    return model(a, op, b, [](const Rational& r) { return roundTo(r, 40, false); });
}

RealModel realModelViaUnit(std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b) {
    return model(a, op, b, [](const Rational& r) {
        const Rounded wide = roundTo(r, 64, false);
        // Half up at 40 bits: add the bit below them.
        uint64_t q = (wide.sig >> 24) + ((wide.sig >> 23) & 1u);
        int64_t t = wide.exp;
        // Rounding up forty 1 bits gives 2^40, which is halved to 2^39 with the exponent raised by
        // one.
        if (q >> 40) {
            q >>= 1;
            ++t;
        }
        return Rounded{q, t};
    });
}

}  // namespace bitlayout::test
