/*
 * Does exact arithmetic on non-negative integers of any length, held as base 10^9 limbs. Carries
 * and borrows run from the lowest limb up, division and comparison from the top down. Operations
 * that can leave zero limbs at the top finish with trim, because the zero test, the comparison and
 * the digit count all read the limb count as it stands. Multiplying by a power of two or five goes
 * through mulSmall for small exponents and through a full product for large ones.
 */
#include "core/arith/big_unsigned.h"

#include <algorithm>

namespace bitlayout {

namespace {

constexpr uint32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                 100000, 1000000, 10000000, 100000000, 1000000000};

// Powers up to these go in with one pass of mulSmall (5^13 < 2^32), and
// up to this many passes cost less than building the power by squaring.
constexpr unsigned kMaxSmallPow2 = 32;
// 5^14 = 6103515625 is already above 2^32, the largest factor mulSmall takes.
constexpr unsigned kMaxSmallPow5 = 13;
constexpr unsigned kSmallPowerPasses = 8;

constexpr uint64_t smallPow5(uint64_t n) {
    uint64_t p = 1;
    for (; n != 0; --n) p *= 5;
    return p;
}

// Gives 1 for a zero limb. For 1000 the loop passes 10, 100 and 1000 and stops at 10000, so n is
// 4.
int limbDigits(uint32_t limb) {
    int n = 1;
    while (n < BigUnsigned::kLimbDigits && limb >= kPow10[n]) ++n;
    return n;
}

}  // namespace

BigUnsigned::BigUnsigned(uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<uint32_t>(value % kBase));
        value /= kBase;
    }
}

BigUnsigned BigUnsigned::fromDigits(std::string_view digits) {
    BigUnsigned r;
    r.limbs_.reserve(digits.size() / kLimbDigits + 1);
    size_t end = digits.size();
    while (end > 0) {
        // Groups of nine are cut from the end, so only the leading group can be short: 12345678901
        // gives the limbs 345678901 and 12.
        const size_t begin = end > kLimbDigits ? end - kLimbDigits : 0;
        uint32_t limb = 0;
        for (size_t i = begin; i < end; ++i)
            limb = limb * 10 + static_cast<uint32_t>(digits[i] - '0');
        r.limbs_.push_back(limb);
        end = begin;
    }
    r.trim();
    return r;
}

void BigUnsigned::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void BigUnsigned::mulSmall(uint64_t m) {
    // By induction the carry stays below m, so limb * m + carry is below
    // kBase * m <= 10^9 * 2^32 < 2^64.
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
        const uint64_t t = limb * m + carry;
        limb = static_cast<uint32_t>(t % kBase);
        carry = t / kBase;
    }
    // The carry can exceed one limb: 4294967295 is pushed as 294967295 and then 4.
    while (carry != 0) {
        limbs_.push_back(static_cast<uint32_t>(carry % kBase));
        carry /= kBase;
    }
    trim();  // m == 0
}

BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.isZero() || b.isZero()) return {};
    // The shorter factor supplies the rows, which keeps down the number of carry passes over the
    // whole of acc.
    const std::vector<uint32_t>& rows = a.limbs_.size() <= b.limbs_.size() ? a.limbs_ : b.limbs_;
    const std::vector<uint32_t>& cols = a.limbs_.size() <= b.limbs_.size() ? b.limbs_ : a.limbs_;
    // Products of limbs are below 10^18, so a column takes 16 of them on top
    // of a normalised limb and its carry before it could pass 2^64: the
    // carries are propagated once every 16 rows, not after every product.
    constexpr size_t kRowsPerCarry = 16;
    // A product has at most as many limbs as both factors together, so the top column takes the
    // last carry and propagate has none left over.
    std::vector<uint64_t> acc(rows.size() + cols.size(), 0);
    auto propagate = [&acc] {
        uint64_t carry = 0;
        for (uint64_t& column : acc) {
            const uint64_t t = column + carry;
            column = t % BigUnsigned::kBase;
            carry = t / BigUnsigned::kBase;
        }
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const uint64_t r = rows[i];
        uint64_t* out = acc.data() + i;
        for (size_t j = 0; j < cols.size(); ++j) out[j] += r * cols[j];
        if (i % kRowsPerCarry == kRowsPerCarry - 1) propagate();
    }
    // Every column must be below kBase before it is narrowed to 32 bits.
    propagate();
    BigUnsigned product;
    product.limbs_.resize(acc.size());
    for (size_t k = 0; k < acc.size(); ++k) product.limbs_[k] = static_cast<uint32_t>(acc[k]);
    product.trim();
    return product;
}

BigUnsigned BigUnsigned::power(uint32_t base, uint64_t n) {
    // Square and multiply, from the top bit of n down; while the power is
    // one limb, squaring it is one small multiplication.
    BigUnsigned r(1);
    // While the leading bits of n are 0, r stays 1. For n = 5, binary 101, r goes through base,
    // base^2 and base^4 * base; n = 0 leaves 1.
    for (int bit = 63; bit >= 0; --bit) {
        if (r.limbs_.size() == 1)
            r.mulSmall(r.limbs_[0]);
        else
            r = r * r;
        if (((n >> bit) & 1) != 0) r.mulSmall(base);
    }
    return r;
}

void BigUnsigned::mulPow2(uint64_t n) {
    if (isZero()) return;
    if (n > kSmallPowerPasses * kMaxSmallPow2) {
        *this = *this * power(2, n);
        return;
    }
    // For n = 70 this multiplies by 2^32 twice and leaves 2^6 for the last call. At the limit of
    // 256 there are seven passes here and one after.
    for (; n > kMaxSmallPow2; n -= kMaxSmallPow2) mulSmall(uint64_t{1} << kMaxSmallPow2);
    mulSmall(uint64_t{1} << n);
}

void BigUnsigned::mulPow5(uint64_t n) {
    if (isZero()) return;
    if (n > kSmallPowerPasses * kMaxSmallPow5) {
        *this = *this * power(5, n);
        return;
    }
    for (; n > kMaxSmallPow5; n -= kMaxSmallPow5) mulSmall(smallPow5(kMaxSmallPow5));
    mulSmall(smallPow5(n));
}

void BigUnsigned::mulPow10(uint64_t n) {
    // Without this return, the limbs inserted below would give zero a non-empty form that isZero
    // misses.
    if (isZero()) return;
    // For n = 20, two zero limbs go in at the low end and the rest is a multiplication by 100.
    limbs_.insert(limbs_.begin(), static_cast<size_t>(n / kLimbDigits), 0);
    const auto rest = static_cast<unsigned>(n % kLimbDigits);
    if (rest != 0) mulSmall(kPow10[rest]);
}

uint32_t BigUnsigned::divSmall(uint32_t d) {
    uint64_t rem = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
        // rem is below d, so cur is below d * kBase: it fits in 64 bits and the quotient fits in
        // one limb.
        const uint64_t cur = rem * kBase + limbs_[i];
        limbs_[i] = static_cast<uint32_t>(cur / d);
        rem = cur % d;
    }
    trim();
    return static_cast<uint32_t>(rem);
}

void BigUnsigned::add(const BigUnsigned& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    uint32_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
        // At most 999999999 + 999999999 + 1 = 1999999999, which fits in 32 bits.
        uint32_t t = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
        carry = t >= kBase ? 1 : 0;
        if (carry != 0) t -= kBase;
        limbs_[i] = t;
        if (carry == 0 && i >= other.limbs_.size()) break;
    }
    // No trim is needed: a top limb can become 0 only by carrying out, and that carry is pushed as
    // the new top.
    if (carry != 0) limbs_.push_back(carry);
}

void BigUnsigned::subtract(const BigUnsigned& other) {
    uint32_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
        const uint32_t b = borrow + (i < other.limbs_.size() ? other.limbs_[i] : 0);
        if (limbs_[i] >= b) {
            limbs_[i] -= b;
            borrow = 0;
        } else {
            // Adding kBase before taking b away keeps the unsigned value from wrapping: 5 less 7
            // leaves 999999998 and borrows 1 from the next limb.
            limbs_[i] = limbs_[i] + kBase - b;
            borrow = 1;
        }
        if (borrow == 0 && i >= other.limbs_.size()) break;
    }
    trim();
}

uint64_t BigUnsigned::digitCount() const {
    if (isZero()) return 0;
    // Limbs below the top count as nine digits even when small: limbs 5 and 12 are 12000000005, 9
    // + 2 digits.
    return (limbs_.size() - 1) * kLimbDigits + static_cast<uint64_t>(limbDigits(limbs_.back()));
}

uint64_t BigUnsigned::stripTrailingZeros() {
    if (isZero()) return 0;
    // Whole zero limbs are dropped first, nine zeros each, and a division removes the rest. Limbs
    // 0 and 1200 give 9 + 2 = 11 zeros and leave 12.
    const auto zeroLimbs = static_cast<size_t>(
        std::find_if(limbs_.begin(), limbs_.end(), [](uint32_t l) { return l != 0; }) - limbs_.begin());
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(zeroLimbs));
    unsigned digits = 0;
    while (limbs_[0] % kPow10[digits + 1] == 0) ++digits;  // limbs_[0] != 0, so digits < 9
    if (digits != 0) divSmall(kPow10[digits]);
    return zeroLimbs * kLimbDigits + digits;
}

void BigUnsigned::appendDigits(std::string& out) const {
    if (isZero()) {
        out += '0';
        return;
    }
    const size_t start = out.size();
    // The exact length is reserved after the existing text, then filled from the end backwards,
    // since the lowest limb comes first.
    out.resize(start + static_cast<size_t>(digitCount()));
    char* p = out.data() + out.size();
    for (size_t i = 0; i + 1 < limbs_.size(); ++i) {
        uint32_t limb = limbs_[i];
        // Nine digits are written whatever the limb's value, which keeps its inner zeros.
        for (int d = 0; d < kLimbDigits; ++d) {
            *--p = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
    }
    for (uint32_t limb = limbs_.back(); limb != 0; limb /= 10) *--p = static_cast<char>('0' + limb % 10);
}

int compare(const BigUnsigned& a, const BigUnsigned& b) {
    // With no leading zero limbs, the number with more limbs is the larger.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
}

}  // namespace bitlayout
