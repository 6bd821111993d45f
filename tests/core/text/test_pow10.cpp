// Every entry of the power-of-ten tables, derived again with exact integers.
#include <gtest/gtest.h>

#include <vector>

#include "core/text/pow10.h"
#include "tests/core/fpu_model.h"

namespace bitlayout {
namespace {

// A non-negative integer as base-2^32 digits, least significant first.
class BigInt {
public:
    explicit BigInt(uint32_t v) : d_{v} {}
    // Each step fits in 64 bits: the largest product plus carry, (2^32 - 1)^2 + 2^32 - 1, is below
    // 2^64.
    void mulSmall(uint32_t m) {
        uint64_t carry = 0;
        for (uint32_t& x : d_) {
            const uint64_t p = uint64_t{x} * m + carry;
            x = static_cast<uint32_t>(p);
            carry = p >> 32;
        }
        // Only a non-zero carry is appended, so the top digit stays non-zero, as bitLength needs:
        // __builtin_clz(0) is undefined.
        if (carry) d_.push_back(static_cast<uint32_t>(carry));
    }
    int bitLength() const {
        return static_cast<int>(32 * (d_.size() - 1)) + (32 - __builtin_clz(d_.back()));
    }
    // Negative positions read as 0; the upper end is not checked, so i must lie inside the stored
    // digits.
    bool bit(int i) const {
        return i >= 0 && (d_[static_cast<size_t>(i / 32)] >> (i % 32) & 1u) != 0;
    }
    bool anyBelow(int i) const {
        for (int j = 0; j < i; ++j)
            if (bit(j)) return true;
        return false;
    }

private:
    std::vector<uint32_t> d_;
};

// The extended value nearest to 10^n, ties to even.
Ext80 nearestPowerOfTen(int n) {
    BigInt v(1);
    for (int i = 0; i < n; ++i) v.mulSmall(10);
    const int len = v.bitLength();
    uint64_t sig = 0;
    // Takes the top 64 bits, left-justified. A short number runs into negative positions and is
    // padded with zeros: 10 is 1010 in binary and gives 0xA000000000000000.
    for (int i = 0; i < 64; ++i) sig = (sig << 1) | (v.bit(len - 1 - i) ? 1u : 0u);
    int exp = len - 1;
    const int cut = len - 64;  // bits below the significand
    // Up to 10^27 the bits cut off are all zero, since 5^27 fits in 64 bits; rounding first
    // matters at 10^28.
    if (cut > 0 && v.bit(cut - 1) && (v.anyBelow(cut - 1) || (sig & 1u))) {
        // A significand of all ones wraps to 0 here: the value has reached the next power of two.
        if (++sig == 0) {
            sig = 0x8000000000000000u;
            ++exp;
        }
    }
    // For n = 1 the length is 4, so exp is 3 and the stored exponent 16386.
    return {static_cast<uint16_t>(exp + 16383), sig};
}

TEST(PowersOfTen, EveryEntryIsTheNearestExtended) {
    for (size_t i = 0; i < P0.size(); ++i) EXPECT_EQ(P0[i], nearestPowerOfTen(static_cast<int>(i))) << "P0 " << i;
    for (size_t j = 0; j < P1.size(); ++j)
        EXPECT_EQ(P1[j], nearestPowerOfTen(static_cast<int>(32 * j))) << "P1 " << j;
    for (size_t j = 0; j < P2.size(); ++j)
        EXPECT_EQ(P2[j], nearestPowerOfTen(static_cast<int>(512 * j))) << "P2 " << j;
}

TEST(PowersOfTen, AgreeWithTheCLibrary) {
    if (!test::fpuAvailable()) GTEST_SKIP() << "long double is not the x87 80-bit format on this host";
    for (size_t i = 0; i < P0.size(); ++i) EXPECT_EQ(P0[i], test::fpuPowerOfTen(static_cast<int>(i))) << i;
    // Entry 0 is 10^0, which the P0 loop already compares with the library.
    for (size_t j = 1; j < P1.size(); ++j) EXPECT_EQ(P1[j], test::fpuPowerOfTen(static_cast<int>(32 * j))) << j;
    for (size_t j = 1; j < P2.size(); ++j) EXPECT_EQ(P2[j], test::fpuPowerOfTen(static_cast<int>(512 * j))) << j;
}

}  // namespace
}  // namespace bitlayout
