#include "core/meaning/accepted.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"

namespace bitlayout {

namespace {

using T = Ext80Traits;

BigDecimal exactOf(Ext80 x) {
    // A finite (or the infinity's) pattern: sig * 2^(exp - bias - 63), a
    // denormal with the exponent of 1.
    const int exp = x.exp() == 0 ? 1 : x.exp();
    return BigDecimal::fromDyadic(Dyadic{false, x.sig, exp - T::kBias - 63});
}

BigDecimal halfway(Ext80 a, Ext80 b) {
    const BigDecimal x = exactOf(a);
    return x - (x - exactOf(b)).timesPow2(-1);
}

BigDecimal negated(const BigDecimal& x) { return BigDecimal{} - x; }

// A positive value as its significant digits (no trailing zeros) and the
// decimal exponent of the first.
struct Digits {
    std::string digits;
    int64_t exp10 = 0;
};

Digits digitsOf(const BigDecimal& x) {
    const std::string s = x.plainText(DecimalSeparator{});
    const size_t point = std::min(s.find('.'), s.size());
    std::string all = s.substr(0, point) + (point < s.size() ? s.substr(point + 1) : std::string());
    const size_t first = all.find_first_not_of('0');
    const size_t last = all.find_last_not_of('0');
    return {all.substr(first, last - first + 1), static_cast<int64_t>(point) - 1 - static_cast<int64_t>(first)};
}

constexpr uint64_t kLimit = 10'000'000'000'000'000'000u;  // 10^19: texts of 20 digits are left out

int digitCount(uint64_t w) { return static_cast<int>(std::to_string(w).size()); }

// One side of the interval in magnitudes, with the sign its texts carry.
struct Side {
    bool negative;
    BigDecimal lo, hi;  // lo may be zero
    bool loClosed, hiClosed;
};

class Checker {
public:
    Checker(int type, std::span<const uint8_t> shown) : type_(type), shown_(shown) {}

    void check(const Side& s) {
        checkEnd(s, s.hi, true);
        if (!s.lo.isZero()) checkEnd(s, s.lo, false);
    }
    int digits() const { return digits_; }
    bool reached() const { return reached_; }

private:
    std::string text(const Side& s, uint64_t w, int64_t k) const {
        return (s.negative ? "-" : "") + std::to_string(w) + "e" + std::to_string(k);
    }
    bool stores(const std::string& t) const {
        const Conversion c = convert({type_, t, DecimalSeparator{}});
        return c.status == ConversionStatus::Ok && std::equal(shown_.begin(), shown_.end(), c.bytes.begin());
    }
    bool inside(const Side& s, uint64_t w, int64_t k) const {
        // A text beyond the extended range is rejected, and lies beyond
        // the interval too.
        const std::optional<BigDecimal> v = BigDecimal::fromFloatingText(std::to_string(w) + "e" + std::to_string(k), {});
        if (!v) return false;
        const BigDecimal& x = *v;
        const int a = compare(x, s.lo), b = compare(x, s.hi);
        return (a > 0 || (a == 0 && s.loClosed)) && (b < 0 || (b == 0 && s.hiClosed));
    }
    void probe(const Side& s, uint64_t w, int64_t k) {
        if (w == 0 || w >= kLimit) return;
        const bool in = inside(s, w, k);
        const bool got = stores(text(s, w, k));
        if (in && got) reached_ = true;
        if (in != got) digits_ = std::min(digits_, digitCount(w) - 1);
    }
    // At each scale k a text near `end` can have with at most 19 digits:
    // the last text inside and the first outside.
    void checkEnd(const Side& s, const BigDecimal& end, bool upper) {
        const Digits d = digitsOf(end);
        const bool closed = upper ? s.hiClosed : s.loClosed;
        for (int64_t k = d.exp10 - (kAcceptedMaxDigits - 1); k <= d.exp10 + 1; ++k) {
            const int64_t n = d.exp10 - k + 1;  // digits of floor(end / 10^k)
            uint64_t w = 0;
            for (int64_t i = 0; i < n; ++i)
                w = w * 10 + (static_cast<size_t>(i) < d.digits.size() ? static_cast<uint64_t>(d.digits[static_cast<size_t>(i)] - '0') : 0);
            const bool exact = n >= 0 && d.digits.size() <= static_cast<size_t>(n);
            if (upper) {
                if (exact && !closed) --w;
                probe(s, w, k);
                probe(s, w + 1, k);
            } else {
                if (!exact || !closed) ++w;
                probe(s, w, k);
                probe(s, w - 1, k);
            }
        }
    }

    int type_;
    std::span<const uint8_t> shown_;
    int digits_ = kAcceptedMaxDigits;
    bool reached_ = false;
};

Accepted integerAccepted(TypeIndex type, std::span<const uint8_t> shown) {
    const Decoded d = decode(type, shown);
    Accepted a;
    a.kind = AcceptedKind::Wrap;
    a.value = typeRow(type).signedRead ? int64_t{d.signedValue} : int64_t{d.unsignedValue};
    a.modulus = int64_t{1} << (8 * typeSize(type));
    constexpr int64_t kLeast = INT32_MIN, kMost = INT32_MAX;  // the decimal syntax's range
    // The least and greatest value + j * modulus within it.
    const int64_t r = ((a.value - kLeast) % a.modulus + a.modulus) % a.modulus;
    a.lowest = kLeast + r;
    a.highest = a.lowest + (kMost - a.lowest) / a.modulus * a.modulus;
    return a;
}

}  // namespace

Accepted acceptedNumbers(int typeIndex, std::span<const uint8_t> shown) {
    if (!isType(typeIndex) || shown.size() < static_cast<size_t>(typeSize(typeIndex))) return {};
    shown = shown.first(static_cast<size_t>(typeSize(typeIndex)));
    const TypeIndex type = *typeAt(typeIndex);
    if (typeKind(type) == TypeKind::Integer) return integerAccepted(type, shown);
    const std::optional<StoredMagnitudes> m = storedMagnitudes(typeIndex, shown);
    if (!m) return {};

    Accepted a;
    a.kind = AcceptedKind::Interval;
    // The ends in magnitudes: halfway to the extended values outside.
    const BigDecimal hi = halfway(m->highest, m->above);
    const BigDecimal lo = m->hasBelow ? halfway(m->below, m->lowest) : BigDecimal{};
    const bool hiClosed = m->highestEven, loClosed = !m->hasBelow || m->lowestEven;
    Checker checker(typeIndex, shown);
    if (!m->hasBelow && storedForm(type) == StoredForm::Real6) {
        // Real's zero has no sign: tiny numbers of either sign store it.
        a.low = {negated(hi), false, hiClosed};
        a.high = {hi, false, hiClosed};
        checker.check({false, lo, hi, true, hiClosed});
        checker.check({true, lo, hi, true, hiClosed});
    } else if (m->negative) {
        a.low = {negated(hi), false, hiClosed};
        a.high = {negated(lo), !m->hasBelow, loClosed};
        checker.check({true, lo, hi, loClosed, hiClosed});
    } else {
        a.low = {lo, false, loClosed};
        a.high = {hi, false, hiClosed};
        checker.check({false, lo, hi, loClosed, hiClosed});
    }
    a.digits = checker.digits();
    // No text of up to 19 digits lies inside: only a longer one can give
    // the bytes, if any does.
    if (!checker.reached() && !findAnswer(typeIndex, shown, DecimalSeparator{}).found) return {};
    return a;
}

}  // namespace bitlayout
