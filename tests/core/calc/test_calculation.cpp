// core/calc: the operations against the host's units (SSE for one
// rounding, the x87 for the 80-bit way, flags included) and Real against
// an exact model; the double-rounding cases the sweep found; the integer
// types against the compiler's overflow builtins; the texts' conversion.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/calc/calculation.h"
#include "core/program/errors.h"
#include "tests/core/calc/host_oracle.h"
#include "tests/core/calc/pairs.h"
#include "tests/core/calc/real_model.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

using test::bytesFromHex;
using test::hex;

std::string hexOf(const TypeBytes& t) { return hex(t.span()); }

// Takes both operands as hex in memory order, low byte first, and goes straight to calculateBytes,
// so no conversion from text can influence the result.
Calculation fromHex(TypeIndex type, const char* a, Operation op, const char* b) {
    const std::vector<uint8_t> x = bytesFromHex(a), y = bytesFromHex(b);
    return calculateBytes(type, x, op, y);
}

// Both ways of one pair against the host (or, for Real, the model).
void expectAsHardware(TypeIndex type, const TypeBytes& a, Operation op, const TypeBytes& b, const std::string& what) {
    const Calculation c = calculateBytes(type, a.span(), op, b.span());
    // Real has no host unit to compare with, so both ways go against the exact model. The model
    // reports a failure code and bytes but no exception flags, hence the separate return.
    if (type == TypeIndex::Real) {
        const test::RealModel m = test::realModel(a.span(), op, b.span());
        EXPECT_EQ(m.failure, c.fp.inType.failure) << what;
        // The bytes are compared only when the model produced a value. After a failure they stand
        // for no result, and the matching failure code is the whole expectation.
        if (m.failure == CalcFailure::None) {
            EXPECT_EQ(hexOf(m.bytes), hexOf(c.result)) << what;
        }
        const test::RealModel u = test::realModelViaUnit(a.span(), op, b.span());
        EXPECT_EQ(u.failure, c.fp.viaUnit.failure) << what;
        if (u.failure == CalcFailure::None) {
            EXPECT_EQ(hexOf(u.bytes), hexOf(c.fp.viaUnit.bytes)) << what;
        }
        return;
    }
    const test::HostResult direct = test::hostInType(type, a.span(), op, b.span());
    EXPECT_EQ(hex(direct.bytes), hexOf(c.result)) << what;
    EXPECT_TRUE(test::sameFlags(direct.flags, c.fp.inType.flags)) << what;
    // For Extended the register format is the type itself, so hostInType has already used long
    // double and there is no second rounding to compare.
    if (type == TypeIndex::Extended) return;
    const test::HostUnit u = test::hostUnit(type, a.span(), op, b.span());
    // The register is compared before the store, which shows whether a mismatch further down comes
    // from the operation or from the narrowing.
    EXPECT_EQ(u.reg, toExt80(c.fp.unit.result)) << what;
    EXPECT_TRUE(test::sameFlags(u.regFlags, c.fp.unit.flags)) << what;
    EXPECT_EQ(hex(u.stored.bytes), hexOf(c.fp.viaUnit.bytes)) << what;
    // These flags cover operation and store together. For the largest Double plus 2^971, the
    // register holds 2^1024 without overflow and only the store raises it, so u.regFlags and
    // u.stored.flags differ.
    EXPECT_TRUE(test::sameFlags(u.stored.flags, c.fp.viaUnit.flags)) << what;
    // The store's steps end in the bits the program's own store writes.
    EXPECT_EQ(hexOf(packType(type, c.fp.store.result)), hexOf(c.fp.viaUnit.bytes)) << what;
}

// One table row. The operands are hex in memory order: "00 00 80 3F" is the Single 3F800000h, or
// 1.0. Both must have the full length of the type, and the name is what a failing expectation
// prints.
struct EdgePair {
    const char* name;
    TypeIndex type;
    const char* a;
    Operation op;
    const char* b;
};

// The pairs where an operation goes wrong when it goes wrong at all.
constexpr EdgePair kEdges[] = {
    {"a tie rounded to even, down", TypeIndex::Single, "00 00 80 3F", Operation::Add, "00 00 00 33"},  // 1 + 2^-24
    {"a tie rounded to even, up", TypeIndex::Single, "01 00 80 3F", Operation::Add, "00 00 00 33"},
    {"the small addend lost", TypeIndex::Double, "00 00 00 00 00 00 30 43", Operation::Add, "00 00 00 00 00 00 F0 3F"},
    {"cancellation to a subnormal", TypeIndex::Single, "01 00 80 00", Operation::Subtract, "00 00 80 00"},
    {"x - x is +0", TypeIndex::Double, "9A 99 99 99 99 99 B9 3F", Operation::Subtract, "9A 99 99 99 99 99 B9 3F"},
    {"-0 + -0 is -0", TypeIndex::Single, "00 00 00 80", Operation::Add, "00 00 00 80"},
    {"-0 + +0 is +0", TypeIndex::Double, "00 00 00 00 00 00 00 80", Operation::Add, "00 00 00 00 00 00 00 00"},
    {"a product into the subnormals", TypeIndex::Double, "00 00 00 00 00 00 10 00", Operation::Multiply,
     "00 00 00 00 00 00 E0 3F"},
    {"tiny before rounding, normal after", TypeIndex::Double, "FF FF FF FF FF FF EF 3F", Operation::Multiply,
     "01 00 00 00 00 00 10 00"},
    {"overflow to infinity", TypeIndex::Single, "FF FF 7F 7F", Operation::Multiply, "00 00 00 40"},
    {"overflow of the store only", TypeIndex::Double, "FF FF FF FF FF FF EF 7F", Operation::Add,
     "00 00 00 00 00 00 A0 7C"},
    {"1 / 0 is +inf", TypeIndex::Single, "00 00 80 3F", Operation::Divide, "00 00 00 00"},
    {"-1 / +0 is -inf", TypeIndex::Double, "00 00 00 00 00 00 F0 BF", Operation::Divide, "00 00 00 00 00 00 00 00"},
    {"0 / 0 is the default NaN", TypeIndex::Single, "00 00 00 00", Operation::Divide, "00 00 00 00"},
    {"inf - inf is invalid", TypeIndex::Double, "00 00 00 00 00 00 F0 7F", Operation::Subtract, "00 00 00 00 00 00 F0 7F"},
    {"0 * inf is invalid", TypeIndex::Single, "00 00 00 00", Operation::Multiply, "00 00 80 FF"},
    {"a signalling NaN operand", TypeIndex::Single, "01 00 80 7F", Operation::Add, "00 00 80 3F"},
    {"two NaNs: SSE keeps the first", TypeIndex::Double, "01 00 00 00 00 00 F8 7F", Operation::Multiply,
     "05 00 00 00 00 00 F8 FF"},
    {"1 / 3 in the extended", TypeIndex::Extended, "00 00 00 00 00 00 00 80 FF 3F", Operation::Divide,
     "00 00 00 00 00 00 00 C0 00 40"},
    {"the smallest denormal halved", TypeIndex::Extended, "01 00 00 00 00 00 00 00 00 00", Operation::Divide,
     "00 00 00 00 00 00 00 80 00 40"},
    {"Real: 1 + 2^-40, a tie", TypeIndex::Real, "81 00 00 00 00 00", Operation::Add, "59 00 00 00 00 00"},
    {"Real: below 2^-128 is zero", TypeIndex::Real, "01 00 00 00 00 00", Operation::Multiply, "80 00 00 00 00 00"},
    {"Real: past the largest value", TypeIndex::Real, "FF FF FF FF FF 7F", Operation::Add, "FF FF FF FF FF 7F"},
    {"Real: division by zero", TypeIndex::Real, "81 00 00 00 00 00", Operation::Divide, "00 00 00 00 00 00"},
};

TEST(Calculation, EdgePairsAsTheHardwareGivesThem) {
    // The oracle's long double results are a valid reference only in this format, so the test
    // stops before the first row.
    if (!test::hostUnitsAvailable()) GTEST_SKIP() << "long double is not the x87 format here";
    for (const EdgePair& e : kEdges) {
        TypeBytes a, b;
        const std::vector<uint8_t> x = bytesFromHex(e.a), y = bytesFromHex(e.b);
        // Both sizes come from x because the operands of a row share one type. A row with operands
        // of different lengths would break the copy below.
        a.size = b.size = static_cast<int>(x.size());
        std::copy(x.begin(), x.end(), a.bytes.begin());
        std::copy(y.begin(), y.end(), b.bytes.begin());
        expectAsHardware(e.type, a, e.op, b, e.name);
    }
}

// A fixed-seed sample of what scripts/calc-sweep.sh runs by the million.
TEST(Calculation, GeneratedPairsAsTheHardwareGivesThem) {
    if (!test::hostUnitsAvailable()) GTEST_SKIP() << "long double is not the x87 format here";
    // One generator runs through all the loops, 4 types by 4 operations by 1500 pairs, or 24,000
    // in all. Changing the order of the types or a count therefore changes the pairs that follow,
    // though each run of the same code sees the same ones.
    test::PairGenerator gen(2024);
    for (TypeIndex type : {TypeIndex::Single, TypeIndex::Real, TypeIndex::Double, TypeIndex::Extended})
        for (int op = 0; op < 4; ++op)
            for (int i = 0; i < 1500; ++i) {
                const auto [a, b] = gen.pair(type);
                // The message carries type, operands and operation number, so a failing pair can
                // be copied into a table above or below as a fixed case. The cast relies on 0 to 3
                // being the four operations.
                expectAsHardware(type, a, static_cast<Operation>(op), b,
                                 std::string(typeName(type)) + " " + hexOf(a) + " op " + std::to_string(op) + " " + hexOf(b));
            }
}

// Double rounding, as the sweep found it: in the type, then via the unit.
struct TwoWays {
    const char* name;
    TypeIndex type;
    const char* a;
    Operation op;
    const char* b;
    // Expected bytes when the exact result is rounded once, straight into the type.
    const char* inType;
    // Expected bytes when it is rounded to the unit's 64 bits first and then into the type.
    const char* viaUnit;
    DoubleRounding cause;
};

// In each row the two results differ by one in the last place. The "Real +" row can be followed by
// hand: the operands have equal sign and exponent, and their low significand bytes 79h and 7Ch add
// up to F5h. Halving for the larger exponent gives 7Ah and a half. The unit holds that sum
// exactly, so both ways meet a true tie: ties to even keep 7Ah, while the half-up store gives 7Bh.
constexpr TwoWays kDoubleRoundings[] = {
    {"Double +", TypeIndex::Double, "FF FF FF FF FF 3F C0 3F", Operation::Add, "FF FF FF FF FF FF CF 40",
     "FF FF FF 1F 08 00 D0 40", "00 00 00 20 08 00 D0 40", DoubleRounding::Tie},
    {"Double -", TypeIndex::Double, "20 00 00 00 00 00 28 C3", Operation::Subtract, "FF FF FF FF 03 00 D0 3F",
     "21 00 00 00 00 00 28 C3", "20 00 00 00 00 00 28 C3", DoubleRounding::Tie},
    {"Double ×", TypeIndex::Double, "FF FF FF FF FF FF 27 46", Operation::Multiply, "FF FF FF 0F 00 00 40 E6",
     "FD FF FF 17 00 00 78 EC", "FE FF FF 17 00 00 78 EC", DoubleRounding::Tie},
    {"Double ÷", TypeIndex::Double, "80 00 02 08 00 00 40 89", Operation::Divide, "FF FF FF FF FF FF 8F 0C",
     "81 00 02 08 00 00 A0 BC", "80 00 02 08 00 00 A0 BC", DoubleRounding::Tie},
    {"Real +", TypeIndex::Real, "36 79 21 60 F4 C5", Operation::Add, "36 7C 21 60 F4 C5", "37 7A 21 60 F4 C5",
     "37 7B 21 60 F4 C5", DoubleRounding::ExactTie},
    {"Real ×", TypeIndex::Real, "FB FF FF FF FF 7F", Operation::Multiply, "06 1F 00 00 00 80", "81 1E 00 00 00 80",
     "81 1F 00 00 00 80", DoubleRounding::Tie},
    {"Real ÷", TypeIndex::Real, "81 80 00 00 00 85", Operation::Divide, "E0 40 00 00 00 00", "22 3D 00 00 00 85",
     "22 3E 00 00 00 85", DoubleRounding::Tie},
};

TEST(Calculation, DoubleRoundingCasesFoundByTheSweep) {
    for (const TwoWays& t : kDoubleRoundings) {
        // The expected bytes are written out in the table, so this test needs no host unit and
        // runs without the check the hardware tests begin with.
        const Calculation c = fromHex(t.type, t.a, t.op, t.b);
        EXPECT_EQ(hexOf(c.result), t.inType) << t.name;
        EXPECT_EQ(hexOf(c.fp.viaUnit.bytes), t.viaUnit) << t.name;
        // The flag and the cause are checked as well as the bytes, because the calculation has to
        // recognise the double rounding and not merely produce it.
        EXPECT_TRUE(c.fp.differ) << t.name;
        EXPECT_EQ(c.fp.cause, t.cause) << t.name;
    }
}

// 64 >= 2 * 24 + 2: a second rounding to Single never changes a value.
TEST(Calculation, SingleNeverRoundsTwiceDifferently) {
    // A seed of its own keeps this sample apart from the hardware test's. With 20,000 pairs for
    // each of 4 operations it makes 80,000 calculations, none of which needs the host.
    test::PairGenerator gen(7);
    for (int op = 0; op < 4; ++op)
        for (int i = 0; i < 20000; ++i) {
            const auto [a, b] = gen.pair(TypeIndex::Single);
            const Calculation c = calculateBytes(TypeIndex::Single, a.span(), static_cast<Operation>(op), b.span());
            // The bound above concerns numbers. NaNs are not rounded, and the two ways may pass on
            // different ones, so NaN is the single cause allowed here.
            if (c.fp.differ) {
                EXPECT_EQ(c.fp.cause, DoubleRounding::NaN) << hexOf(a) << " " << op << " " << hexOf(b);
            }
        }
}

TEST(Calculation, TextsAreConvertedAsTheNumberField) {
    // The familiar case where 0.1 + 0.2 misses 0.3. The sum ends one unit in the last place
    // higher, with 34h against 33h in the lowest byte, and c.c holds the third text converted on
    // its own.
    const Calculation c = calculate({toInt(TypeIndex::Double), "0.1", Operation::Add, "0.2", "0.3", {}});
    EXPECT_EQ(hexOf(c.result), "34 33 33 33 33 33 D3 3F");
    EXPECT_EQ(hexOf(*c.c), "33 33 33 33 33 33 D3 3F");
    EXPECT_TRUE(c.fp.inType.flags.inexact);
    try {
        // Caught by hand instead of with EXPECT_THROW because the message matters too. If the call
        // returns, the next line records the failure.
        calculate({toInt(TypeIndex::Single), "1e39", Operation::Add, "1", std::nullopt, {}});
        ADD_FAILURE() << "an operand beyond Single was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Floating point overflow");
    }
    EXPECT_THROW(calculate({toInt(TypeIndex::Byte), "1", Operation::Add, "x", std::nullopt, {}}), Error);
    // Byte takes -1 as its conversion does: 255.
    const Calculation wrap = calculate({toInt(TypeIndex::Byte), "-1", Operation::Add, "1", std::nullopt, {}});
    // The operand is kept after wrapping, as 255. Adding 1 gives 256, which needs a ninth bit: the
    // carry is set and the stored byte is 00.
    EXPECT_EQ(wrap.integer.a, 255);
    EXPECT_TRUE(wrap.integer.carry);
    EXPECT_EQ(hexOf(wrap.result), "00");
}

// Every pair of the 8-bit types, against the compiler's own overflow checks.
TEST(IntegerCalculation, EightBitTypesExhaustively) {
    for (unsigned x = 0; x < 256; ++x)
        for (unsigned y = 0; y < 256; ++y) {
            // The same two bytes are viewed as unsigned and as signed, since carry is judged by
            // the first view and overflow by the second.
            const auto ux = static_cast<uint8_t>(x), uy = static_cast<uint8_t>(y);
            const auto sx = static_cast<int8_t>(ux), sy = static_cast<int8_t>(uy);
            uint8_t ur;
            int8_t sr;
            // A single evaluation has to report both carry and overflow, whichever signedness is
            // passed. With 200 and 100 the sum 300 leaves 44 and a carry, while the signed view,
            // -56 + 100 = 44, does not overflow.
            const IntegerEvaluation add = evaluateInteger(Operation::Add, x, y, 8, true);
            // The builtin also writes the wrapped result, so ur must be filled here before the
            // pattern is compared with it.
            EXPECT_EQ(add.carry, __builtin_add_overflow(ux, uy, &ur));
            EXPECT_EQ(add.overflow, __builtin_add_overflow(sx, sy, &sr));
            EXPECT_EQ(add.pattern, ur);
            const IntegerEvaluation sub = evaluateInteger(Operation::Subtract, x, y, 8, false);
            // For a subtraction the carry is a borrow: 0 - 1 sets it and leaves the pattern 255.
            EXPECT_EQ(sub.carry, __builtin_sub_overflow(ux, uy, &ur));
            EXPECT_EQ(sub.overflow, __builtin_sub_overflow(sx, sy, &sr));
            EXPECT_EQ(sub.pattern, ur);
            // Multiplication is evaluated once for each signedness because the full products
            // differ: FFh by FFh is 65025 unsigned but 1 signed. The low byte is 01 either way.
            const IntegerEvaluation umul = evaluateInteger(Operation::Multiply, x, y, 8, false);
            EXPECT_EQ(umul.carry, __builtin_mul_overflow(ux, uy, &ur));
            const IntegerEvaluation smul = evaluateInteger(Operation::Multiply, x, y, 8, true);
            EXPECT_EQ(smul.overflow, __builtin_mul_overflow(sx, sy, &sr));
            EXPECT_EQ(smul.pattern, static_cast<uint8_t>(sr));
            // C++ leaves division by zero undefined, so there is no expected value to compute. The
            // next test covers that failure.
            if (y == 0) continue;
            const IntegerEvaluation sdiv = evaluateInteger(Operation::Divide, x, y, 8, true);
            // The quotient would be 128, one more than a signed byte can hold, so an outcome is
            // expected in place of a value.
            if (sx == -128 && sy == -1) {
                EXPECT_EQ(sdiv.outcome, IntegerOutcome::QuotientOverflow);
                continue;
            }
            EXPECT_EQ(sdiv.stored, sx / sy);
            EXPECT_EQ(sdiv.remainder, sx % sy);
        }
}

TEST(IntegerCalculation, WideTypesAndTheirFailures) {
    const Calculation zero = calculate({toInt(TypeIndex::Word), "5", Operation::Divide, "0", std::nullopt, {}});
    EXPECT_EQ(zero.failure, CalcFailure::DivisionByZero);
    const Calculation lowest =
        calculate({toInt(TypeIndex::LongInt), "-2147483648", Operation::Divide, "-1", std::nullopt, {}});
    // The same limit at 32 bits: the quotient 2147483648 is one above the largest LongInt.
    EXPECT_EQ(lowest.failure, CalcFailure::QuotientOverflow);
    // Integer is 16 bits wide here, though a conversion writes 4 bytes.
    const Calculation integer = calculate({toInt(TypeIndex::Integer), "32767", Operation::Add, "1", std::nullopt, {}});
    // 32767 + 1 is 8000h, which reads as -32768 in 16 signed bits. That is an overflow but not a
    // carry, because the unsigned sum stays below 65536.
    EXPECT_EQ(integer.integer.stored, -32768);
    EXPECT_TRUE(integer.integer.overflow);
    EXPECT_FALSE(integer.integer.carry);
    EXPECT_EQ(hexOf(integer.result), "00 80");
    // Division truncates toward zero and the remainder takes the dividend's sign: -3 * 2 + -1 =
    // -7. Rounding down would have given -4 and 1.
    const Calculation truncated = calculate({toInt(TypeIndex::LongInt), "-7", Operation::Divide, "2", std::nullopt, {}});
    EXPECT_EQ(truncated.integer.stored, -3);
    EXPECT_EQ(truncated.integer.remainder, -1);
}

}  // namespace
}  // namespace bitlayout
