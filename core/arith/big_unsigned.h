// A non-negative integer of any size, for exact decimal work on stored
// values: the digits of 2^16384 or of 5^16445, differences of such numbers,
// and a few leading digits of their ratios.
//
// Written here rather than taken from GMP: the core depends on the standard
// library alone, builds the same for WebAssembly, and needs only a handful
// of operations, none of them on numbers beyond about 40,000 bits (the
// longest typed text aside) where GMP's fast algorithms would start to pay.
//
// The limbs are base 10^9, least significant first, with no leading zero
// limb (zero is no limbs). Decimal digits come out of the limbs directly, and
// multiplying by 10^n is a shift plus one small multiplication. Large powers
// of two and five are built by squaring and then multiplied in: about two
// thirds of the limb products that multiplying by 2^32 or 5^13 pass after
// pass takes (L^2/3 against L^2/2 for an L-limb result), and no division
// per product, only a carry pass every 16 rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bitlayout {

class BigUnsigned {
public:
    static constexpr uint32_t kBase = 1000000000;
    static constexpr int kLimbDigits = 9;

    BigUnsigned() = default;
    explicit BigUnsigned(uint64_t value);

    // The number written by `digits`, which hold '0'..'9' only (leading
    // zeros allowed, empty is zero).
    static BigUnsigned fromDigits(std::string_view digits);
    // base^n, for base at most 2^32.
    static BigUnsigned power(uint32_t base, uint64_t n);

    bool isZero() const { return limbs_.empty(); }

    // m at most 2^32: a limb times m plus the carry stays below 2^64.
    void mulSmall(uint64_t m);
    void mulPow2(uint64_t n);
    void mulPow5(uint64_t n);
    void mulPow10(uint64_t n);
    // Divides by d (1 .. 2^32 - 1) and returns the remainder.
    uint32_t divSmall(uint32_t d);

    void add(const BigUnsigned& other);
    // *this - other; other must not exceed *this.
    void subtract(const BigUnsigned& other);

    // Number of decimal digits; 0 for zero.
    uint64_t digitCount() const;
    // Removes the trailing decimal zeros and returns how many there were.
    uint64_t stripTrailingZeros();
    // Appends the decimal digits, most significant first ("0" for zero).
    void appendDigits(std::string& out) const;

    friend BigUnsigned operator*(const BigUnsigned& a, const BigUnsigned& b);
    friend int compare(const BigUnsigned& a, const BigUnsigned& b);
    friend bool operator==(const BigUnsigned&, const BigUnsigned&) = default;

private:
    void trim();

    std::vector<uint32_t> limbs_;
};

}  // namespace bitlayout
