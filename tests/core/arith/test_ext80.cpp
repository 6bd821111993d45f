/*
 * Checks the 80-bit arithmetic from the bottom up. The portable wide multiply and divide and the
 * sticky shift are held against the compiler's 128-bit integers, then mul, div and add against the
 * host's x87, and division by a prepared divisor against plain division. The random operands come
 * from generators with fixed seeds, so a failure repeats on the next run. Where long double is
 * another format the x87 comparison is skipped, and the table of boundaries at the end still
 * checks mul, div and add against written-out results.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/arith/ext80.h"
#include "core/text/pow10.h"
#include "core/arith/rounding.h"
#include "tests/core/fpu_model.h"

namespace bitlayout {
namespace {

// __extension__ keeps a pedantic build from warning about a type that isn't standard C++.
__extension__ typedef unsigned __int128 uint128;

TEST(WideIntegers, PortablePathsMatchNativeOnes) {
    std::mt19937_64 rng(42);
    for (int i = 0; i < 200000; ++i) {
        // The random shift spreads the operands over all lengths from 1 to 64 bits; unshifted,
        // nearly all would be close to 64 bits long and small values would hardly occur.
        const uint64_t a = rng() >> (rng() % 64), b = rng() >> (rng() % 64);
        const detail::U128 p = detail::mul64x64Portable(a, b);
        const uint128 want = static_cast<uint128>(a) * b;
        ASSERT_EQ(p.hi, static_cast<uint64_t>(want >> 64));
        ASSERT_EQ(p.lo, static_cast<uint64_t>(want));

        const uint64_t d = rng() | 0x8000000000000000u;
        // hi below d is what makes the quotient fit in 64 bits. When i is a multiple of 15, hi is
        // d - 1 and lo all ones: the dividend is d * 2^64 - 1, which gives the largest quotient,
        // 2^64 - 1, with remainder d - 1.
        const uint64_t hi = (i % 3 == 0) ? d - 1 : rng() % d;  // hi < d
        const uint64_t lo = (i % 5 == 0) ? ~0ull : rng();
        uint64_t rem;
        const uint64_t q = detail::div128by64Portable(hi, lo, d, rem);
        const uint128 n = (static_cast<uint128>(hi) << 64) | lo;
        ASSERT_EQ(q, static_cast<uint64_t>(n / d)) << hi << ":" << lo << " / " << d;
        ASSERT_EQ(rem, static_cast<uint64_t>(n % d));
    }
}

// The sticky shift against 128-bit arithmetic: the kept bits, with bit 0
// set when anything non-zero was shifted out (so a rounding step can tell
// an exact half from a little more). The 64-bit form is the 128-bit one
// with a zero low word.
TEST(Rounding, StickyShiftAgainstWideArithmetic) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        // A zero low word in every fourth round makes shifts that lose nothing common enough, so
        // the case where bit 0 must stay clear is tested too.
        const uint64_t hi = rng() >> (rng() % 64), lo = i % 4 == 0 ? 0 : rng() >> (rng() % 64);
        // From -4 to 195: no shift, shifts within and across the words, and shifts past all 128
        // bits.
        const int32_t n = static_cast<int32_t>(rng() % 200) - 4;
        const uint128 v = (static_cast<uint128>(hi) << 64) | lo;
        // The ends are handled apart because C++ doesn't define a shift by a negative count or by
        // the full width. Shifting 20 by 3 keeps 2 and loses 4, so 3 is wanted; shifting 16 by 3
        // loses nothing and stays 2.
        const uint128 kept = n >= 128 ? 0 : n <= 0 ? v : v >> n;
        const uint128 lost = n <= 0 ? 0 : n >= 128 ? v : v & ((static_cast<uint128>(1) << n) - 1);
        const uint128 want = kept | (lost != 0 ? 1u : 0u);
        const detail::U128 r = shiftRightJam(hi, lo, n);
        ASSERT_EQ(r.hi, static_cast<uint64_t>(want >> 64)) << hi << ":" << lo << " >> " << n;
        ASSERT_EQ(r.lo, static_cast<uint64_t>(want)) << hi << ":" << lo << " >> " << n;
        const detail::U128 narrow = shiftRightJam(hi, n);
        const detail::U128 wide = shiftRightJam(hi, 0, n);
        ASSERT_EQ(narrow.hi, wide.hi) << hi << " >> " << n;
        ASSERT_EQ(narrow.lo, wide.lo) << hi << " >> " << n;
    }
}

// roundsUp takes the kept significand and the part cut off, where kHalf is exactly half a unit.
// Only at that value does the lowest kept bit decide.
TEST(Rounding, TiesToEvenAndNormalise) {
    EXPECT_FALSE(roundsUp(4, kHalf - 1));
    EXPECT_FALSE(roundsUp(4, kHalf));  // tie, even: stays
    EXPECT_TRUE(roundsUp(5, kHalf));   // tie, odd: up
    EXPECT_TRUE(roundsUp(4, kHalf + 1));
    EXPECT_FALSE(roundsUp(5, 0));
    // Normalising moves the leading 1 to bit 63 and takes one off the exponent for each place: 1
    // moves 63 places, so exponent 1 becomes -62. A significand with bit 63 already set keeps its
    // exponent, as the last line checks.
    EXPECT_EQ(normalise(1, 1).sig, kHalf);
    EXPECT_EQ(normalise(1, 1).exp, -62);
    EXPECT_EQ(normalise(7, kHalf | 1).exp, 7);
}

// Operands over the whole format: normals at every exponent with the
// extremes favoured, subnormals, zeros and infinities of both signs.
Ext80 randomOperand(std::mt19937_64& rng) {
    // One draw gives both the sign, from bit 0, and the kind of operand, from the next four bits.
    // Kinds 0 to 6 come once in 16 each, the plain normals 9 times in 16.
    const uint64_t r = rng();
    const bool sign = (r & 1) != 0;
    const uint16_t s = sign ? 0x8000 : 0;
    switch ((r >> 1) % 16) {
        case 0: return {s, 0};
        // Infinity: this format stores the leading bit of the significand, so it must be set here
        // and in every normal below.
        case 1: return {static_cast<uint16_t>(s | 0x7FFF), 0x8000000000000000u};
        // A shift of 0 can leave bit 63 set beside exponent 0, a pseudo-denormal, which the x87
        // accepts as an operand.
        case 2: return {s, rng() >> (rng() % 64)};  // subnormal
        // The 64 lowest normal exponents, where products and quotients fall into the subnormals or
        // to zero; the next case takes the 64 highest, where they overflow.
        case 3: return {static_cast<uint16_t>(s | (1 + rng() % 64)), rng() | 0x8000000000000000u};
        case 4: return {static_cast<uint16_t>(s | (0x7FFE - rng() % 64)), rng() | 0x8000000000000000u};
        // Significands just above a power of two here and just below the next one in the following
        // case, both with exponents around that of 1. The second kind makes rounding carry through
        // the whole significand.
        case 5: return {static_cast<uint16_t>(s | (0x3FFF + rng() % 64)), 0x8000000000000000u | (rng() % 16)};
        case 6: return {static_cast<uint16_t>(s | (0x3FFF - 32 + rng() % 64)), ~0ull - (rng() % 16)};
        default: return {static_cast<uint16_t>(s | (1 + rng() % 0x7FFE)), rng() | 0x8000000000000000u};
    }
}

TEST(Ext80Arithmetic, AgreesWithTheFpuOnRandomOperands) {
    if (!test::fpuAvailable()) GTEST_SKIP() << "long double is not the x87 80-bit format on this host";
    std::mt19937_64 rng(7);
    // Pairs each operation with its x87 counterpart. The type of the member ours also picks the
    // div that takes two Ext80 values, not the one with a prepared divisor.
    struct Op {
        const char* name;
        Ext80 (*ours)(Ext80, Ext80, FpFlags&);
        test::FpuOp (*fpu)(Ext80, Ext80);
    };
    const Op ops[] = {{"mul", mul, test::fpuMul}, {"div", div, test::fpuDiv}, {"add", add, test::fpuAdd}};
    int failures = 0;
    // The operations take turns, 200000 rounds each. The run stops after 20 failures so that a
    // broken operation doesn't flood the log.
    for (int i = 0; i < 600000 && failures < 20; ++i) {
        const Op& op = ops[i % 3];
        Ext80 a = randomOperand(rng), b = randomOperand(rng);
        // b becomes -a with its two lowest bits changed at random, so at most 3 units remain of
        // the sum and nearly every leading bit cancels. If a is infinite, a changed bit makes b a
        // NaN.
        if (i % 3 == 2 && i % 7 == 0) {  // additions of near neighbours: cancellation
            b = negate(a);
            b.sig ^= rng() % 4;
            if (b.exp() != 0) b.sig |= 0x8000000000000000u;
        }
        if (op.fpu == test::fpuDiv && b.isZero()) continue;  // division by zero is not compared
        FpFlags flags;
        const Ext80 got = op.ours(a, b, flags);
        const test::FpuOp want = op.fpu(a, b);
        // Only overflow and invalid are compared with the x87 here, not underflow or inexact.
        if (got != want.value || flags.overflow != want.overflow || flags.invalid != want.invalid) {
            ++failures;
            ADD_FAILURE() << std::hex << op.name << " " << a.signExp << ":" << a.sig << ", " << b.signExp << ":"
                          << b.sig << " -> ours " << got.signExp << ":" << got.sig << " ovf " << flags.overflow
                          << " inv " << flags.invalid << ", FPU " << want.value.signExp << ":" << want.value.sig
                          << " ovf " << want.overflow << " inv " << want.invalid;
        }
    }
}

TEST(Ext80Arithmetic, ReciprocalDivisionMatchesDivision) {
    // Every power of ten the scaling divides by, and random divisors with
    // the significand's extremes, against the plain division.
    std::vector<Ext80> divisors(P0.begin(), P0.end());
    divisors.insert(divisors.end(), P1.begin(), P1.end());
    divisors.insert(divisors.end(), P2.begin(), P2.end());
    std::mt19937_64 rng(11);
    // Exponent 0x3FFF puts these divisors between 1 and 2. The two added after them are the ends
    // of that range: 1 itself and the largest value below 2.
    for (int i = 0; i < 40; ++i) divisors.push_back({0x3FFF, rng() | 0x8000000000000000u});
    divisors.push_back({0x3FFF, 0x8000000000000000u});
    divisors.push_back({0x3FFF, ~0ull});
    for (const Ext80& d : divisors) {
        const Divisor prepared = makeDivisor(d);
        for (int i = 0; i < 5000; ++i) {
            Ext80 a = randomOperand(rng);
            // Equal significands have a ratio of exactly 1, and one or two units less puts it just
            // below, where the quotient's leading bit drops one place.
            if (i % 7 == 0) a.sig = d.sig - (rng() % 3);  // quotients next to 1
            FpFlags f1, f2;
            const Ext80 plain = div(a, d, f1);
            const Ext80 fast = div(a, prepared, f2);
            ASSERT_EQ(plain, fast) << std::hex << a.signExp << ":" << a.sig << " / " << d.signExp << ":" << d.sig;
            // The flags must match as well: a quotient can round to the right value even when the
            // remainder that makes it inexact was lost.
            ASSERT_EQ(f1.overflow, f2.overflow);
            ASSERT_EQ(f1.underflow, f2.underflow);
            ASSERT_EQ(f1.inexact, f2.inexact);
        }
    }
}

// Boundaries written out, so they hold on hosts without an x87 as well.
TEST(Ext80Arithmetic, Boundaries) {
    constexpr Ext80 kMax{0x7FFE, ~0ull};
    constexpr Ext80 kOne{0x3FFF, 0x8000000000000000u};
    constexpr Ext80 kTwo{0x4000, 0x8000000000000000u};
    // The number 0.5 in this format; within this test it hides the kHalf of the rounding tests.
    constexpr Ext80 kHalf{0x3FFE, 0x8000000000000000u};
    constexpr Ext80 kMinNormal{0x0001, 0x8000000000000000u};
    constexpr Ext80 kInf{0x7FFF, 0x8000000000000000u};
    struct Case {
        const char* what;
        Ext80 got;
        Ext80 want;
        bool overflow;
        bool invalid;
    };
    // One set of flags per row, so that a flag raised by one operation can't show up in another. A
    // new row needs its own index and a larger array.
    FpFlags f[12];
    // The operations run while the table is built; the loop below only compares. The last two rows
    // rest on the spacing of values just above 1, which is 2^-63: adding 2^-64 is half of it and
    // ties back to 1, while 3 * 2^-65 is three quarters and goes up. Among the subnormals, 3 units
    // halved is 1.5 and ties to the even 2.
    const Case cases[] = {
        {"max * 2 overflows", mul(kMax, kTwo, f[0]), kInf, true, false},
        {"max + max overflows", add(kMax, kMax, f[1]), kInf, true, false},
        {"max * 1 stays", mul(kMax, kOne, f[2]), kMax, false, false},
        {"min normal / 2 is subnormal", div(kMinNormal, kTwo, f[3]), Ext80{0, 0x4000000000000000u}, false, false},
        {"smallest subnormal / 2 ties to zero", div(Ext80{0, 1}, kTwo, f[4]), Ext80{0, 0}, false, false},
        {"3 * smallest subnormal / 2 ties to even", mul(Ext80{0, 3}, kHalf, f[5]), Ext80{0, 2}, false, false},
        {"subnormal + subnormal carries into normal", add(Ext80{0, 0x4000000000000000u}, Ext80{0, 0x4000000000000000u}, f[6]),
         kMinNormal, false, false},
        {"0 * inf is invalid", mul(Ext80{}, kInf, f[7]), Ext80{0xFFFF, 0xC000000000000000u}, false, true},
        {"inf - inf is invalid", add(kInf, negate(kInf), f[8]), Ext80{0xFFFF, 0xC000000000000000u}, false, true},
        {"x - x is +0", add(kOne, negate(kOne), f[9]), Ext80{}, false, false},
        {"1 + 2^-64 ties to even", add(kOne, Ext80{0x3FBF, 0x8000000000000000u}, f[10]), kOne, false, false},
        {"1 + 3*2^-65 rounds up", add(kOne, Ext80{0x3FBF, 0xC000000000000000u}, f[11]),
         Ext80{0x3FFF, 0x8000000000000001u}, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.got, c.want) << c.what;
        EXPECT_EQ(f[i].overflow, c.overflow) << c.what;
        EXPECT_EQ(f[i].invalid, c.invalid) << c.what;
    }
}

}  // namespace
}  // namespace bitlayout
