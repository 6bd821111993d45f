// The answer's near products by powers of ten: the powers against exact
// ones, and the decisions taken from them against the conversion's
// own scaling.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/meaning/answer_powers.h"

namespace bitlayout::answer_detail {
namespace {

// Just enough of an exact binary integer for powers of ten and their reciprocals.
using Limbs = std::vector<uint32_t>;  // least significant first

void timesSmall(Limbs& a, uint32_t f) {
    uint64_t carry = 0;
    for (uint32_t& l : a) {
        const uint64_t p = uint64_t{l} * f + carry;
        l = static_cast<uint32_t>(p);
        carry = p >> 32;
    }
    if (carry != 0) a.push_back(static_cast<uint32_t>(carry));
}

int bitLength(const Limbs& a) {
    return static_cast<int>(32 * (a.size() - 1)) + (32 - __builtin_clz(a.back()));
}

bool bit(const Limbs& a, int i) { return (a[static_cast<size_t>(i / 32)] >> (i % 32) & 1) != 0; }

// The 64 bits of a from its leading one down, cut.
uint64_t top64(const Limbs& a) {
    const int n = bitLength(a);
    uint64_t out = 0;
    for (int i = n - 1; i >= n - 64; --i) out = out << 1 | (i >= 0 && bit(a, i) ? 1 : 0);
    return out;
}

// 64 bits of 1 / a, cut: long division of 2^(bits(a) + 63) by a.
uint64_t top64OfReciprocal(const Limbs& a) {
    const int n = bitLength(a);
    Limbs rem{1};
    uint64_t q = 0;
    auto atLeast = [&] {
        if (rem.size() != a.size()) return rem.size() > a.size();
        for (size_t i = rem.size(); i-- > 0;)
            if (rem[i] != a[i]) return rem[i] > a[i];
        return true;
    };
    for (int i = 0; i < n + 63; ++i) {
        timesSmall(rem, 2);
        const bool take = atLeast();
        if (take) {
            int64_t borrow = 0;
            for (size_t j = 0; j < rem.size(); ++j) {
                const int64_t d = int64_t{rem[j]} - (j < a.size() ? a[j] : 0) - borrow;
                rem[j] = static_cast<uint32_t>(d);
                borrow = d < 0 ? 1 : 0;
            }
            while (rem.size() > 1 && rem.back() == 0) rem.pop_back();
        }
        if (i >= n - 1) q = q << 1 | (take ? 1 : 0);
    }
    return q;
}

// The leading bits of 10^k for every k in reach, as scaledNear takes 1 to
// them: the exact ones' cut to 64 bits, or the position next to it (the
// larger powers are rounded to 64 bits before the product is cut).
TEST(AnswerPowers, EveryPowerInReachHasItsLeadingBits) {
    const Ext80 one{Ext80Traits::kBias, Ext80Traits::kIntegerBit};
    Limbs p{1};
    for (int k = 0; k <= kPowerReach; ++k) {
        // 10^k = 2^k * 5^k: the bits of 5^k, and a power of two apart.
        if (k > 0) timesSmall(p, 5);
        const int fives = bitLength(p) - 1;
        const std::optional<Ext80> up = scaledNear(one, k), down = scaledNear(one, -k);
        ASSERT_TRUE(up && down) << k;
        auto near = [](Ext80 got, uint64_t sig, int exp) {
            const Ord a = ordOf(got), b = ordOf(Ext80{static_cast<uint16_t>(exp), sig});
            return (a > b ? a - b : b - a) <= 1;
        };
        EXPECT_PRED3(near, *up, top64(p), Ext80Traits::kBias + k + fives) << "10^" << k;
        if (k <= 27) {
            EXPECT_EQ(up->sig, top64(p)) << "10^" << k << " is exact";
        }
        const bool powerOfTwo = bitLength(p) == 1 || (top64(p) << 1) == 0;
        EXPECT_PRED3(near, *down, powerOfTwo ? Ext80Traits::kIntegerBit : top64OfReciprocal(p),
                     Ext80Traits::kBias - k - fives - (powerOfTwo ? 0 : 1))
            << "10^-" << k;
    }
    EXPECT_FALSE(scaledNear(one, kPowerReach + 1));
    EXPECT_FALSE(scaledNear(one, -kPowerReach - 1));
    EXPECT_FALSE(scaledNear(Ext80{}, 1));
}

TEST(AnswerPowers, NearProductsStayWithinAFewPositionsOfTheScaling) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 200000; ++i) {
        const int k = static_cast<int>(rng() % (2 * kPowerReach + 1)) - kPowerReach;
        const Ext80 x{static_cast<uint16_t>(Ext80Traits::kBias - 1200 + rng() % 2400), rng() | Ext80Traits::kIntegerBit};
        const std::optional<Ext80> near = scaledNear(x, k);
        ASSERT_TRUE(near);
        const Ord a = ordOf(*near), b = ordOf(scaleBy(x, k));
        ASSERT_LE(a > b ? a - b : b - a, 12u) << "k " << k;
    }
}

// Where the scaling of d by 10^k falls against positions set around its
// result, each decision of placeOfScaled is the one the scaling gives.
TEST(AnswerPowers, PlacesDecidedAreTheScalingsOwn) {
    std::mt19937_64 rng(12);
    int decided = 0;
    for (int i = 0; i < 200000; ++i) {
        const int k = static_cast<int>(rng() % 1023) - 511;
        const uint64_t d = rng() >> (rng() % 64);
        if (d == 0) continue;
        const Ext80 v = ext80FromUint(d);
        const Ord r = ordOf(scaleBy(v, k));
        const auto off = [&] { return static_cast<Ord>(rng() % 80); };
        Ord lo = r - off(), hi = r + off();
        if (rng() % 3 == 0) lo = r + 1 + off(), hi = lo + off();  // a range above the result
        if (rng() % 3 == 0) hi = r - 1 - off(), lo = hi - off();  // below it
        const std::optional<int> place = placeOfScaled(d, k, lo, hi);
        if (!place) continue;
        ++decided;
        const int truth = r < lo ? -1 : (r > hi ? 1 : 0);
        ASSERT_EQ(*place, truth) << d << "e" << k << " in [" << static_cast<uint64_t>(lo - r + 100) << ", "
                                 << static_cast<uint64_t>(hi - r + 100) << "] - 100";
    }
    EXPECT_GT(decided, 50000);
}

}  // namespace
}  // namespace bitlayout::answer_detail
