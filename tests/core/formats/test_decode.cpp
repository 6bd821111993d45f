// Reading shown bytes back: every class of every format from a table, the
// fields' places, the integer types exhaustively, the host's own reading of
// binary32/binary64 (and of the 80-bit format where it has one) as an
// oracle, and encode as decode's inverse.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/program/convert.h"
#include "core/formats/decode.h"
#include "core/text/floating_syntax.h"
#include "tests/core/fpu_model.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

using test::bytesFromBits;
using test::hex;

// Bit 63 is where Extended keeps its stored integer bit, so kTop as a significand is that bit
// alone and kTop - 1 is a fraction with all 63 bits set.
constexpr uint64_t kTop = uint64_t{1} << 63;

// The tables write bits most significant first, while decode takes bytes in memory order with the
// lowest byte first; bytesFromBits bridges the two and accepts the space that parts Extended's
// exponent from its significand.
Decoded decodeBits(TypeIndex type, std::string_view bits) { return decode(type, bytesFromBits(bits)); }

// Only the first typeSize bytes are rendered, so bytes a conversion holds beyond the shown ones do
// not take part. A failure becomes the plain text "not stored", which lets tables name it like a
// result; the kind of failure is lost here and has to be checked through the status.
std::string shownHex(const Conversion& c, TypeIndex type) {
    if (c.status != ConversionStatus::Ok) return "not stored";
    return hex(std::span(c.bytes).first(static_cast<size_t>(typeSize(type))));
}

// One pattern with all that decode should report for it. Rows are filled by position, so a new or
// moved field shifts the meaning of the existing rows.
struct ClassCase {
    const char* what;
    TypeIndex type;
    const char* bits;  // the shown bits as hex, most significant first
    ValueClass valueClass;
    bool negative;
    // The exponent field as stored, with no bias taken off.
    uint32_t biasedExponent;
    // The exponent with the bias removed, except that field 0 in Single, Double and Extended
    // counts as field 1: Single gives 1 - 127 = -126, not -127. Real has no such rule and gives 0
    // - 129 = -129.
    int32_t exponent;
    // Stored in Extended and implied elsewhere: 0 for exponent field 0 and 1 otherwise, infinities
    // and NaNs included. In Extended it is independent of the exponent, which is what makes the
    // pseudo classes and unnormals possible.
    uint32_t integerBit;
    // The bits below the integer bit as stored. For a NaN this still includes the quiet bit.
    uint64_t fraction;
    // A NaN's fraction without its quiet bit, and 0 for the other classes. FFC00005 has fraction
    // 0x400005, and dropping 0x400000 leaves 5.
    uint64_t payload;
    // Empty for infinities and NaNs. The significand is left unreduced, so exp2 is the weight of
    // the format's last bit: Single one is 0x800000 * 2^-23, not 1 * 2^0.
    std::optional<Dyadic> value;  // (-1)^negative * sig * 2^exp2
    // Set for unnormals, pseudo-infinities and pseudo-NaNs, but not for pseudo-denormals. It is
    // separate from value: an unnormal has a value and is still an invalid operand.
    bool invalidOperand = false;
};

constexpr TypeIndex kSingle = TypeIndex::Single, kReal = TypeIndex::Real, kDouble = TypeIndex::Double,
                    kExtended = TypeIndex::Extended;
using VC = ValueClass;

// Every class of every floating format, with the extremes: the smallest
// and largest subnormal and normal, the largest finite value, and 0.1.
const std::vector<ClassCase> kClassCases = {
    {"single +0", kSingle, "00000000", VC::Zero, false, 0, -126, 0, 0, 0, Dyadic{false, 0, -149}},
    {"single -0 keeps its sign", kSingle, "80000000", VC::Zero, true, 0, -126, 0, 0, 0, Dyadic{true, 0, -149}},
    {"single smallest subnormal, 2^-149", kSingle, "00000001", VC::Subnormal, false, 0, -126, 0, 1, 0,
     Dyadic{false, 1, -149}},
    {"single largest subnormal", kSingle, "807FFFFF", VC::Subnormal, true, 0, -126, 0, 0x7FFFFF, 0,
     Dyadic{true, 0x7FFFFF, -149}},
    {"single smallest normal, 2^-126", kSingle, "00800000", VC::Normal, false, 1, -126, 1, 0, 0,
     Dyadic{false, 0x800000, -149}},
    {"single one", kSingle, "3F800000", VC::Normal, false, 127, 0, 1, 0, 0, Dyadic{false, 0x800000, -23}},
    {"single 0.1", kSingle, "3DCCCCCD", VC::Normal, false, 123, -4, 1, 0x4CCCCD, 0, Dyadic{false, 0xCCCCCD, -27}},
    {"single largest finite", kSingle, "7F7FFFFF", VC::Normal, false, 254, 127, 1, 0x7FFFFF, 0,
     Dyadic{false, 0xFFFFFF, 104}},
    {"single -infinity", kSingle, "FF800000", VC::Infinity, true, 255, 128, 1, 0, 0, std::nullopt},
    {"single quiet NaN", kSingle, "7FC00000", VC::QuietNaN, false, 255, 128, 1, 0x400000, 0, std::nullopt},
    {"single quiet NaN, payload below the quiet bit", kSingle, "FFC00005", VC::QuietNaN, true, 255, 128, 1,
     0x400005, 5, std::nullopt},
    {"single signalling NaN", kSingle, "7F800001", VC::SignallingNaN, false, 255, 128, 1, 1, 1, std::nullopt},
    {"single signalling NaN, top payload bit", kSingle, "7FA00000", VC::SignallingNaN, false, 255, 128, 1,
     0x200000, 0x200000, std::nullopt},

    {"double +0", kDouble, "0000000000000000", VC::Zero, false, 0, -1022, 0, 0, 0, Dyadic{false, 0, -1074}},
    {"double smallest subnormal, 2^-1074", kDouble, "0000000000000001", VC::Subnormal, false, 0, -1022, 0, 1, 0,
     Dyadic{false, 1, -1074}},
    {"double smallest normal", kDouble, "0010000000000000", VC::Normal, false, 1, -1022, 1, 0, 0,
     Dyadic{false, uint64_t{1} << 52, -1074}},
    {"double 0.1", kDouble, "3FB999999999999A", VC::Normal, false, 1019, -4, 1, 0x999999999999A, 0,
     Dyadic{false, 0x1999999999999A, -56}},
    {"double -2", kDouble, "C000000000000000", VC::Normal, true, 1024, 1, 1, 0, 0,
     Dyadic{true, uint64_t{1} << 52, -51}},
    {"double largest finite", kDouble, "7FEFFFFFFFFFFFFF", VC::Normal, false, 2046, 1023, 1, 0xFFFFFFFFFFFFF, 0,
     Dyadic{false, 0x1FFFFFFFFFFFFF, 971}},
    {"double +infinity", kDouble, "7FF0000000000000", VC::Infinity, false, 2047, 1024, 1, 0, 0, std::nullopt},
    {"double quiet NaN", kDouble, "FFF8000000000000", VC::QuietNaN, true, 2047, 1024, 1, uint64_t{1} << 51, 0,
     std::nullopt},
    {"double signalling NaN", kDouble, "7FF0000000000001", VC::SignallingNaN, false, 2047, 1024, 1, 1, 1,
     std::nullopt},

    {"extended +0", kExtended, "0000 0000000000000000", VC::Zero, false, 0, -16382, 0, 0, 0,
     Dyadic{false, 0, -16445}},
    {"extended smallest denormal, 2^-16445", kExtended, "0000 0000000000000001", VC::Denormal, false, 0, -16382,
     0, 1, 0, Dyadic{false, 1, -16445}},
    {"extended largest denormal", kExtended, "8000 7FFFFFFFFFFFFFFF", VC::Denormal, true, 0, -16382, 0,
     kTop - 1, 0, Dyadic{true, kTop - 1, -16445}},
    {"extended pseudo-denormal: the value of exponent 1, accepted by the FPU", kExtended,
     "0000 8000000000000000", VC::PseudoDenormal, false, 0, -16382, 1, 0, 0, Dyadic{false, kTop, -16445}},
    {"extended smallest normal, 2^-16382", kExtended, "0001 8000000000000000", VC::Normal, false, 1, -16382, 1,
     0, 0, Dyadic{false, kTop, -16445}},
    {"extended one", kExtended, "3FFF 8000000000000000", VC::Normal, false, 16383, 0, 1, 0, 0,
     Dyadic{false, kTop, -63}},
    {"extended 0.1", kExtended, "3FFB CCCCCCCCCCCCCCCD", VC::Normal, false, 16379, -4, 1, 0x4CCCCCCCCCCCCCCD, 0,
     Dyadic{false, 0xCCCCCCCCCCCCCCCD, -67}},
    {"extended a value no text reaches", kExtended, "4578 DB4FA3BEA17A99EE", VC::Normal, false, 0x4578, 1401, 1,
     0x5B4FA3BEA17A99EE, 0, Dyadic{false, 0xDB4FA3BEA17A99EE, 1338}},
    {"extended largest finite", kExtended, "7FFE FFFFFFFFFFFFFFFF", VC::Normal, false, 0x7FFE, 16383, 1, kTop - 1,
     0, Dyadic{false, ~uint64_t{0}, 16320}},
    {"extended unnormal: integer bit 0 above exponent 0", kExtended, "3FFF 4000000000000000", VC::Unnormal, false,
     16383, 0, 0, uint64_t{1} << 62, 0, Dyadic{false, uint64_t{1} << 62, -63}, true},
    {"extended pseudo-zero is an unnormal", kExtended, "BFFF 0000000000000000", VC::Unnormal, true, 16383, 0, 0,
     0, 0, Dyadic{true, 0, -63}, true},
    {"extended +infinity", kExtended, "7FFF 8000000000000000", VC::Infinity, false, 0x7FFF, 16384, 1, 0, 0,
     std::nullopt},
    {"extended pseudo-infinity", kExtended, "FFFF 0000000000000000", VC::PseudoInfinity, true, 0x7FFF, 16384, 0,
     0, 0, std::nullopt, true},
    {"extended pseudo-NaN", kExtended, "7FFF 4000000000000001", VC::PseudoNaN, false, 0x7FFF, 16384, 0,
     0x4000000000000001, 1, std::nullopt, true},
    {"extended the real indefinite", kExtended, "FFFF C000000000000000", VC::Indefinite, true, 0x7FFF, 16384, 1,
     uint64_t{1} << 62, 0, std::nullopt},
    {"extended the same bits with sign 0 are a plain quiet NaN", kExtended, "7FFF C000000000000000", VC::QuietNaN,
     false, 0x7FFF, 16384, 1, uint64_t{1} << 62, 0, std::nullopt},
    {"extended quiet NaN with a payload", kExtended, "FFFF C000000000000001", VC::QuietNaN, true, 0x7FFF, 16384, 1,
     0x4000000000000001, 1, std::nullopt},
    {"extended signalling NaN", kExtended, "7FFF 8000000000000001", VC::SignallingNaN, false, 0x7FFF, 16384, 1, 1,
     1, std::nullopt},

    {"real zero", kReal, "000000000000", VC::Zero, false, 0, -129, 0, 0, 0, Dyadic{false, 0, -128}},
    {"real sign only is zero", kReal, "800000000000", VC::Zero, true, 0, -129, 0, 0, 0, Dyadic{true, 0, -128}},
    {"real exponent byte 0 with a fraction is still zero", kReal, "000000000100", VC::ZeroWithFraction, false, 0,
     -129, 0, 1, 0, Dyadic{false, 0, -128}},
    {"real smallest, 2^-128", kReal, "000000000001", VC::Normal, false, 1, -128, 1, 0, 0,
     Dyadic{false, uint64_t{1} << 39, -167}},
    {"real one", kReal, "000000000081", VC::Normal, false, 129, 0, 1, 0, 0, Dyadic{false, uint64_t{1} << 39, -39}},
    {"real minus one", kReal, "800000000081", VC::Normal, true, 129, 0, 1, 0, 0,
     Dyadic{true, uint64_t{1} << 39, -39}},
    {"real 0.1", kReal, "4CCCCCCCCD7D", VC::Normal, false, 125, -4, 1, 0x4CCCCCCCCD, 0,
     Dyadic{false, 0xCCCCCCCCCD, -43}},
    {"real largest", kReal, "7FFFFFFFFFFF", VC::Normal, false, 255, 126, 1, (uint64_t{1} << 39) - 1, 0,
     Dyadic{false, (uint64_t{1} << 40) - 1, 87}},
};

// The checks are EXPECT and carry the row's description, so one wrong field hides neither the
// other fields of its row nor the rows after it.
TEST(Decode, EveryClassOfEveryFloatingFormat) {
    for (const ClassCase& c : kClassCases) {
        const Decoded d = decodeBits(c.type, c.bits);
        EXPECT_EQ(d.type, c.type) << c.what;
        // Comparing names instead of enumerators makes a mismatch print the class in words.
        EXPECT_EQ(valueClassName(d.valueClass), valueClassName(c.valueClass)) << c.what;
        EXPECT_EQ(d.negative, c.negative) << c.what;
        EXPECT_EQ(d.biasedExponent, c.biasedExponent) << c.what;
        EXPECT_EQ(d.exponent, c.exponent) << c.what;
        EXPECT_EQ(d.integerBit, c.integerBit) << c.what;
        EXPECT_EQ(d.fraction, c.fraction) << c.what;
        EXPECT_EQ(d.payload, c.payload) << c.what;
        EXPECT_EQ(d.value, c.value) << c.what;
        EXPECT_EQ(d.invalidOperand, c.invalidOperand) << c.what;
        // The significand is the integer bit over the fraction, and its last
        // bit weighs 2^ulpExp2 (Real's exponent byte 0 makes it all zero).
        const uint64_t sig = c.type == kReal && c.biasedExponent == 0
                                 ? 0
                                 : (uint64_t{c.integerBit} << d.fractionBits) | c.fraction;
        // For Single 0.1 this is 1 << 23 | 0x4CCCCD = 0xCCCCCD. Real's zero with a fraction is the
        // case where significand and fraction part ways: the fraction is still reported as 1 while
        // the significand is 0.
        EXPECT_EQ(d.significand, sig) << c.what;
        // Where there is a value, its exponent must match ulpExp2, normally the exponent less the
        // fraction bits: Single 0.1 gives -4 - 23 = -27. Real's zeros are the exception, with a
        // fixed -128.
        if (c.value) {
            EXPECT_EQ(d.ulpExp2, c.value->exp2) << c.what;
        }
    }
}

TEST(Decode, FormatConstants) {
    struct Row {
        TypeIndex type;
        int32_t bias;
        int precision;
        int fractionBits;
    };
    for (const Row& r : {Row{kSingle, 127, 24, 23}, Row{kReal, 129, 40, 39}, Row{kDouble, 1023, 53, 52},
                         Row{kExtended, 16383, 64, 63}}) {
        // Ten bytes are enough for the longest format, and shorter ones read just their first
        // bytes. In Extended this pattern has a nonzero exponent and integer bit 0, an unnormal,
        // so the constants are also shown not to depend on a well-formed number.
        const Decoded d = decode(r.type, std::vector<uint8_t>(10, 0x41));
        EXPECT_EQ(d.bias, r.bias) << typeName(r.type);
        EXPECT_EQ(d.precision, r.precision) << typeName(r.type);
        EXPECT_EQ(d.fractionBits, r.fractionBits) << typeName(r.type);
    }
    // An integer's precision is its shown width, so Integer gives 16 although it is stored in four
    // bytes.
    for (TypeIndex t : {TypeIndex::Byte, TypeIndex::Word, TypeIndex::Integer, TypeIndex::LongInt})
        EXPECT_EQ(decode(t, std::vector<uint8_t>(4, 0)).precision, 8 * typeSize(t)) << typeName(t);
}

// Renders the fields in the order decode lists them, as kind[high:low]=hex, so that one string
// comparison covers their order, places and contents.
std::string fieldsText(const Decoded& d) {
    std::string out;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        std::string raw;
        // Digits are taken from the low end and put in front: 3FB yields B, then F, then 3. The
        // raw.empty() test forces one pass for a zero field, which prints as 0; leading zeros are
        // not printed, so the expected texts must leave them out too.
        for (uint64_t v = f.raw; v != 0 || raw.empty(); v >>= 4) raw.insert(raw.begin(), kDigits[v & 15]);
        if (!out.empty()) out += ' ';
        out += std::string(fieldKindName(f.kind)) + "[" + std::to_string(f.highBit) + ":" + std::to_string(f.lowBit) + "]=" + raw;
    }
    return out;
}

TEST(Decode, FieldsAndTheirBits) {
    struct Row {
        TypeIndex type;
        const char* bits;
        const char* fields;
    };
    // Extended is the format with an integer field. Real keeps its exponent in the lowest byte, so
    // there the fraction comes before the exponent.
    const std::vector<Row> rows = {
        {kSingle, "BFC00000", "sign[31:31]=1 exponent[30:23]=7F fraction[22:0]=400000"},
        {kDouble, "3FB999999999999A", "sign[63:63]=0 exponent[62:52]=3FB fraction[51:0]=999999999999A"},
        {kExtended, "C000 A000000000000000", "sign[79:79]=1 exponent[78:64]=4000 integer[63:63]=1 fraction[62:0]=2000000000000000"},
        {kReal, "4CCCCCCCCD7D", "sign[47:47]=0 fraction[46:8]=4CCCCCCCCD exponent[7:0]=7D"},
        {TypeIndex::Byte, "F0", "bits[7:0]=F0"},
        {TypeIndex::ShortInt, "F0", "bits[7:0]=F0"},
        {TypeIndex::Word, "1234", "bits[15:0]=1234"},
        {TypeIndex::Integer, "FFFE", "bits[15:0]=FFFE"},
        {TypeIndex::LongInt, "80000000", "bits[31:0]=80000000"},
    };
    for (const Row& r : rows) EXPECT_EQ(fieldsText(decodeBits(r.type, r.bits)), r.fields) << typeName(r.type);

    // In every type the fields cover the shown bits once, top to bottom.
    std::mt19937_64 rng(11);
    // The contents do not matter here, only the places, so random bytes do for each catalogue row;
    // ten of them suffice for the longest type.
    for (const TypeRow& row : kCatalogue) {
        std::vector<uint8_t> bytes(10);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        const Decoded d = decode(row.index, bytes);
        // The highest bit not yet covered. Each field must start exactly there and moves it to
        // just below its own low bit, which rules out gaps and overlaps: for Single it goes 31,
        // 30, 22, -1.
        int next = 8 * row.shown - 1;
        for (int i = 0; i < d.fieldCount; ++i) {
            const BitField& f = d.fields[static_cast<size_t>(i)];
            EXPECT_EQ(f.highBit, next) << row.name << " " << fieldKindName(f.kind);
            EXPECT_LE(f.lowBit, f.highBit) << row.name << " " << fieldKindName(f.kind);
            next = f.lowBit - 1;
        }
        // Ending at -1 means that bit 0 was covered; a missing last field would leave a larger
        // number.
        EXPECT_EQ(next, -1) << row.name;
        // Signed integers have no sign field either: their top bit is part of the two's complement
        // number and stays in the single bits field.
        EXPECT_EQ(d.field(FieldKind::Sign).has_value(), row.kind == TypeKind::Floating) << row.name;
    }
}

// Byte and ShortInt over all 256 bytes, Word and Integer over all 65536
// patterns, against the plain arithmetic reading; each value encodes back
// to the same shown bytes.
TEST(Decode, SmallIntegerTypesExhaustively) {
    for (TypeIndex type : {TypeIndex::Byte, TypeIndex::ShortInt, TypeIndex::Word, TypeIndex::Integer}) {
        const int n = typeSize(type);
        const bool isSigned = typeRow(type).signedRead;
        const uint32_t count = uint32_t{1} << (8 * n);
        for (uint32_t v = 0; v < count; ++v) {
            // Both bytes are always built and the span cuts them to the type's size; for the
            // one-byte types v stays below 256, so the second byte is 0.
            const std::vector<uint8_t> bytes = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
            const Decoded d = decode(type, std::span(bytes).first(static_cast<size_t>(n)));
            // The upper half of the patterns stands for negative numbers: for two bytes 0xFFFE is
            // 65534 - 65536 = -2. Widening v to int64_t first is what lets the subtraction go
            // below zero instead of wrapping as unsigned.
            const int64_t twos = v >= count / 2 ? int64_t{v} - count : int64_t{v};
            const int64_t reading = isSigned ? twos : int64_t{v};
            ASSERT_EQ(d.valueClass, ValueClass::Integer);
            // Both readings are filled in whatever the type. The type's signedness decides only
            // negative and value: F0 has unsigned reading 240 and signed reading -16, and its
            // value is 240 for Byte and -16 for ShortInt.
            ASSERT_EQ(d.unsignedValue, v) << typeName(type);
            ASSERT_EQ(d.signedValue, twos) << typeName(type) << " " << v;
            ASSERT_EQ(d.negative, reading < 0);
            // The value is a sign and a magnitude with exponent 0, so a negative reading is
            // negated before it becomes the unsigned significand.
            ASSERT_EQ(d.value, (Dyadic{reading < 0, static_cast<uint64_t>(reading < 0 ? -reading : reading), 0}));
            ASSERT_EQ(d.fields[0].raw, v);
            ASSERT_EQ(shownHex(encode(type, *d.value), type), hex(std::span(bytes).first(static_cast<size_t>(n))))
                << typeName(type) << " " << v;
        }
    }
}

TEST(Decode, LongIntExtremesAndRandomPatterns) {
    struct Row {
        const char* bits;
        int32_t value;
    };
    for (const Row& r : {Row{"80000000", INT32_MIN}, Row{"7FFFFFFF", INT32_MAX}, Row{"FFFFFFFF", -1},
                         Row{"00000000", 0}}) {
        const Decoded d = decodeBits(TypeIndex::LongInt, r.bits);
        EXPECT_EQ(d.signedValue, r.value) << r.bits;
        EXPECT_EQ(d.unsignedValue, static_cast<uint32_t>(r.value)) << r.bits;
        // For INT32_MIN the magnitude is 2^31, one more than INT32_MAX; it has to pass through the
        // unsigned significand and come back as 80000000.
        EXPECT_EQ(shownHex(encode(TypeIndex::LongInt, *d.value), TypeIndex::LongInt),
                  hex(bytesFromBits(r.bits)));
    }
    // The fixed seed makes the patterns the same on each run, so a failure can be repeated. All
    // 2^32 patterns would take too long, hence a sample beside the extremes above.
    std::mt19937 rng(5);
    for (int i = 0; i < 100000; ++i) {
        const auto v = static_cast<uint32_t>(rng());
        const std::vector<uint8_t> bytes = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        const Decoded d = decode(TypeIndex::LongInt, bytes);
        ASSERT_EQ(d.signedValue, static_cast<int32_t>(v));
        ASSERT_EQ(shownHex(encode(TypeIndex::LongInt, *d.value), TypeIndex::LongInt), hex(bytes));
    }
}

TEST(Decode, IntegerShowsTwoOfItsFourBytes) {
    // push writes FE FF FF FF for -2; the two shown bytes read -2 again.
    ProgramState state;
    push(state, {TypeIndex::Integer, "-2", {}});
    // The span handed over holds more than the two shown bytes; decode must take the first two and
    // ignore the sign extension behind them.
    const Decoded d = decode(TypeIndex::Integer, state.ValueBytes.bytes());
    EXPECT_EQ(d.signedValue, -2);
    EXPECT_EQ(d.unsignedValue, 0xFFFEu);
    EXPECT_EQ(d.precision, 16);
    const Conversion back = encode(TypeIndex::Integer, *d.value);
    // encode restores the full four-byte store, sign extension included. The bytes are compared
    // directly because shownHex would cut them to two and hide the upper pair.
    EXPECT_EQ(back.size, 4);
    EXPECT_EQ(hex(std::span(back.bytes).first(4)), "FE FF FF FF");
}

// Random patterns of each floating format, with the exponent field drawn
// so that every class turns up often.
std::vector<uint8_t> randomPattern(TypeIndex type, std::mt19937_64& rng) {
    std::vector<uint8_t> bytes(static_cast<size_t>(typeSize(type)));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    // One pattern in eight gets exponent 0 and one in eight the all-ones exponent. Left to chance,
    // either would come up once in 256 patterns for Single and once in 32768 for Extended.
    const uint64_t pick = rng() % 8;
    switch (type) {
        case TypeIndex::Single:
            // The exponent's eight bits straddle two bytes: seven lie under the sign in byte 3 and
            // the last is the top bit of byte 2. The masks leave sign and fraction as drawn.
            if (pick == 0) bytes[3] &= 0x80, bytes[2] &= 0x7F;             // exponent 0
            if (pick == 1) bytes[3] |= 0x7F, bytes[2] |= 0x80;             // exponent 255
            break;
        case TypeIndex::Double:
            // Here the eleven exponent bits are seven in byte 7 and the upper four of byte 6.
            if (pick == 0) bytes[7] &= 0x80, bytes[6] &= 0x0F;
            if (pick == 1) bytes[7] |= 0x7F, bytes[6] |= 0xF0;
            break;
        case TypeIndex::Extended:
            if (pick == 0) bytes[9] &= 0x80, bytes[8] = 0;
            if (pick == 1) bytes[9] |= 0x7F, bytes[8] = 0xFF;
            // The integer bit is varied apart from the exponent, so that denormals,
            // pseudo-denormals and unnormals occur. Picks from 4 up set it, which keeps a good
            // share of normals.
            if (pick <= 3 && rng() % 2 == 0) bytes[7] &= 0x7F;             // integer bit 0
            if (pick >= 4) bytes[7] |= 0x80;
            break;
        default:  // Real
            // Real's exponent is the first byte in memory and shares it with nothing, so clearing
            // it leaves sign and fraction alone.
            if (pick == 0) bytes[0] = 0;
            break;
    }
    // This runs after the adjustments above and overrides them. The last two bytes stay: in
    // Extended the whole significand goes, integer bit included, leaving zeros, pseudo-zeros and
    // pseudo-infinities; in Real the exponent byte goes, leaving zeros with or without a fraction.
    if (rng() % 4 == 0)  // a short significand: trailing zero bytes
        for (size_t i = 0; i < bytes.size() - 2; ++i) bytes[i] = 0;
    return bytes;
}

// The host reads binary32 and binary64 itself: the same class and value.
TEST(Decode, AgreesWithTheHostsFloatAndDouble) {
    std::mt19937_64 rng(0xDEC0DE);
    for (int i = 0; i < 200000; ++i) {
        const TypeIndex type = i % 2 == 0 ? kSingle : kDouble;
        const std::vector<uint8_t> bytes = randomPattern(type, rng);
        const Decoded d = decode(type, bytes);
        double host;
        if (type == kSingle) {
            float f;
            // The bytes are in little-endian order and are copied unchanged, so the oracle
            // presumes a host with that byte order. Copying also avoids reading the buffer through
            // a pointer of another type.
            std::memcpy(&f, bytes.data(), 4);
            // Widening to double is exact for finite values, so one set of checks serves both
            // formats.
            host = f;
        } else {
            std::memcpy(&host, bytes.data(), 8);
        }
        const int cls = std::fpclassify(host);
        switch (d.valueClass) {
            case ValueClass::Zero: ASSERT_EQ(cls, FP_ZERO); break;
            // A Single subnormal is at least 2^-149, far above double's smallest normal 2^-1022,
            // so after widening the host calls it normal. Only Double's own subnormals keep that
            // class.
            case ValueClass::Subnormal: ASSERT_EQ(cls, type == kSingle ? FP_NORMAL : FP_SUBNORMAL); break;
            case ValueClass::Normal: ASSERT_EQ(cls, FP_NORMAL); break;
            case ValueClass::Infinity: ASSERT_EQ(cls, FP_INFINITE); break;
            case ValueClass::QuietNaN:
            // fpclassify has one answer for both kinds of NaN, so the host cannot confirm which of
            // them decode chose.
            case ValueClass::SignallingNaN: ASSERT_EQ(cls, FP_NAN); break;
            // The remaining classes belong to Extended, Real or the integers and must not appear
            // here.
            default: FAIL() << "class " << valueClassName(d.valueClass) << " in " << typeName(type);
        }
        // The sign needs its own check because -0.0 == 0.0, so the value comparison below would
        // miss a wrong sign on zero.
        ASSERT_EQ(d.negative, std::signbit(host));
        if (d.value) {
            // The significand has at most 53 bits and exp2 is the weight of its last bit, so
            // neither the cast nor ldexp rounds, even for subnormals; exact equality is therefore
            // the right test.
            const double mine = std::ldexp(static_cast<double>(d.value->sig), d.value->exp2);
            ASSERT_EQ(d.negative ? -mine : mine, host) << typeName(type) << " " << hex(bytes);
        }
    }
}

// Where the host's long double is the 80-bit format, its reading of the
// patterns the FPU accepts is the oracle for Extended.
TEST(Decode, AgreesWithTheFpuOnExtended) {
    if (!test::fpuAvailable()) GTEST_SKIP() << "long double is not the x87 80-bit format on this host";
    std::mt19937_64 rng(0xE87);
    for (int i = 0; i < 200000; ++i) {
        const std::vector<uint8_t> bytes = randomPattern(kExtended, rng);
        const Decoded d = decode(kExtended, bytes);
        // Unnormals have a value but the FPU rejects them, so they are left out along with
        // infinities and NaNs. Pseudo-denormals stay in and are checked against the host.
        if (d.invalidOperand || !d.value) continue;
        long double host = 0;
        // Only the format's ten bytes are written; a long double usually takes more room, the rest
        // being padding.
        std::memcpy(&host, bytes.data(), 10);
        // A long double of this format holds 64 significant bits, so the full significand converts
        // exactly.
        const long double mine = std::ldexp(static_cast<long double>(d.value->sig), d.value->exp2);
        ASSERT_EQ(d.negative ? -mine : mine, host) << hex(bytes);
    }
}

// encode(decode(bytes)) == bytes for every finite pattern that is the one
// way of writing its value: all finite binary32/binary64 patterns, Extended
// zeros, denormals and normals, Real normals and the six zero bytes.
TEST(Encode, InvertsDecodeOnCanonicalPatterns) {
    std::mt19937_64 rng(0xC0DEC);
    int checked = 0;
    for (int i = 0; i < 400000; ++i) {
        // Takes the first four catalogue rows in turn. They have to be the floating formats,
        // because randomPattern treats any type it does not name as Real.
        const TypeIndex type = kCatalogue[static_cast<size_t>(i % 4)].index;
        const std::vector<uint8_t> bytes = randomPattern(type, rng);
        const Decoded d = decode(type, bytes);
        // Left out are patterns whose value has another, preferred spelling. A negative zero stays
        // in for the other formats but not for Real, where encode turns it into six zero bytes.
        const bool canonical =
            d.value && d.valueClass != ValueClass::PseudoDenormal && d.valueClass != ValueClass::Unnormal &&
            d.valueClass != ValueClass::ZeroWithFraction && !(type == kReal && d.valueClass == ValueClass::Zero && d.negative);
        if (!canonical) continue;
        ++checked;
        ASSERT_EQ(shownHex(encode(type, *d.value), type), hex(bytes)) << typeName(type);
    }
    // Guards against a test that passes by skipping: more than half of the 400000 patterns must
    // have reached the comparison.
    EXPECT_GT(checked, 200000);
}

TEST(Encode, NonCanonicalPatternsGiveTheirValuesCanonicalForm) {
    struct Row {
        const char* what;
        TypeIndex type;
        const char* bits;
        const char* encoded;  // memory order
    };
    // These are kinds of pattern that the round trip above leaves out. The unnormal is 2^62 *
    // 2^-63 = 1/2, whose normal form has exponent 3FFE; the pseudo-denormal is 2^63 * 2^-16445 =
    // 2^-16382, which belongs to exponent 1.
    const std::vector<Row> rows = {
        {"a pseudo-denormal is the smallest normal", kExtended, "0000 8000000000000000",
         "00 00 00 00 00 00 00 80 01 00"},
        {"an unnormal is normalised", kExtended, "3FFF 4000000000000000", "00 00 00 00 00 00 00 80 FE 3F"},
        {"a pseudo-zero is zero", kExtended, "3FFF 0000000000000000", "00 00 00 00 00 00 00 00 00 00"},
        {"Real's sign-only pattern is plain zero", kReal, "800000000000", "00 00 00 00 00 00"},
        {"Real's zero with a fraction is plain zero", kReal, "0000FF000100", "00 00 00 00 00 00"},
    };
    for (const Row& r : rows) {
        const Decoded d = decodeBits(r.type, r.bits);
        // Stops before the value is dereferenced below. Unnormals and pseudo-zeros must pass it,
        // though they are invalid operands.
        ASSERT_TRUE(d.value) << r.what;
        EXPECT_EQ(shownHex(encode(r.type, *d.value), r.type), r.encoded) << r.what;
    }
}

TEST(Encode, RoundsAndOverflowsAsTheStoresDo) {
    struct Row {
        const char* what;
        TypeIndex type;
        Dyadic value;
        const char* encoded;  // memory order, or "not stored"
    };
    // Ties separate the formats: 1 + 2^-24 is half a unit above one in Single and goes to the even
    // neighbour, one, while Real takes 1 + 2^-40, also half a unit, upwards. LongInt accepts
    // positives up to 2^32 - 1 as bit patterns but negatives only down to -2^31. Byte keeps 300 -
    // 256 = 44, which is 2C.
    const std::vector<Row> rows = {
        {"single 2^127", kSingle, {false, 1, 127}, "00 00 00 7F"},
        {"single 2^128 overflows", kSingle, {false, 1, 128}, "not stored"},
        {"single 1 + 2^-24 ties to even", kSingle, {false, (1u << 24) + 1, -24}, "00 00 80 3F"},
        {"single 1 + 3*2^-25 rounds up", kSingle, {false, (1u << 25) + 3, -25}, "01 00 80 3F"},
        {"single half the smallest subnormal ties to zero", kSingle, {false, 1, -150}, "00 00 00 00"},
        {"double -2^1023", kDouble, {true, 1, 1023}, "00 00 00 00 00 00 E0 FF"},
        {"double 2^1024 overflows", kDouble, {false, 1, 1024}, "not stored"},
        {"real 2^126", kReal, {false, 1, 126}, "FF 00 00 00 00 00"},
        {"real 2^127 overflows", kReal, {false, 1, 127}, "not stored"},
        {"real 1 + 2^-40 rounds half up", kReal, {false, (uint64_t{1} << 40) + 1, -40}, "81 01 00 00 00 00"},
        {"real below 2^-128 is zero", kReal, {false, 1, -129}, "00 00 00 00 00 00"},
        {"extended 2^16383", kExtended, {false, 1, 16383}, "00 00 00 00 00 00 00 80 FE 7F"},
        {"extended 2^16384 overflows", kExtended, {false, 1, 16384}, "not stored"},
        {"extended 3/2 of the smallest denormal ties to 2", kExtended, {false, 3, -16446},
         "02 00 00 00 00 00 00 00 00 00"},
        {"extended half the smallest denormal ties to zero", kExtended, {false, 1, -16446},
         "00 00 00 00 00 00 00 00 00 00"},
        {"extended -0", kExtended, {true, 0, 0}, "00 00 00 00 00 00 00 00 00 80"},
        {"longint -2^31", TypeIndex::LongInt, {true, 1, 31}, "00 00 00 80"},
        {"longint 2^32 - 1 is the pattern FFFFFFFF", TypeIndex::LongInt, {false, 0xFFFFFFFF, 0}, "FF FF FF FF"},
        {"longint 2^32 overflows", TypeIndex::LongInt, {false, 1, 32}, "not stored"},
        {"longint -2^31 - 1 overflows", TypeIndex::LongInt, {true, (uint64_t{1} << 31) + 1, 0}, "not stored"},
        {"word 300 * 2^-1 = 150", TypeIndex::Word, {false, 300, -1}, "96 00"},
        {"byte 300 wraps as push's store does", TypeIndex::Byte, {false, 300, 0}, "2C"},
        {"byte 3/2 has no integer pattern", TypeIndex::Byte, {false, 3, -1}, "not stored"},
    };
    for (const Row& r : rows) EXPECT_EQ(shownHex(encode(r.type, r.value), r.type), r.encoded) << r.what;
    // The table sees each failure as "not stored", so the reasons are checked here. Wrapping has a
    // limit too: Byte takes 300, but 2^40 is an overflow.
    EXPECT_EQ(encode(TypeIndex::Byte, Dyadic{false, 3, -1}).status, ConversionStatus::InvalidInteger);
    EXPECT_EQ(encode(TypeIndex::Byte, Dyadic{false, 1, 40}).status, ConversionStatus::Overflow);
    EXPECT_EQ(encode(kSingle, Dyadic{false, 1, 200}).status, ConversionStatus::Overflow);
}

// The extended value the floating syntax makes of a text, encoded, is what
// push stores for it.
TEST(Encode, ExtendedValuesAsPushStoresThem) {
    // Many of these sit near the edge of one format, such as 1.7e38 just under Real's limit of
    // 2^127 and 3e-39 just above its smallest value, 2^-128. The thirty-digit integer needs more
    // than 64 bits, so it is already rounded on the way to extended.
    const char* texts[] = {"1", "0.1", "-2.5", "3.4028235e38", "1e-45", "1.7e38", "1e308", "4.9e-324",
                           "1e-4950", "1e4932", "-0", "123456789012345678901234567890", "3e-39", "65535.5"};
    for (const TypeRow& row : kCatalogue) {
        if (row.kind != TypeKind::Floating) continue;
        for (const char* text : texts) {
            const Conversion pushed = convert({row.index, text, {}});
            // The text becomes an extended value first and is then rounded to the row's format, so
            // two roundings can occur and must match convert's result. The parse result is
            // dereferenced at once, so a text added to the list must be valid floating syntax.
            const Conversion encoded = encode(row.index, *parseFloating(text, {}));
            // A text out of a format's range, such as 1e4932 for Single, must fail on both sides;
            // the two then compare equal as "not stored".
            EXPECT_EQ(shownHex(encoded, row.index), shownHex(pushed, row.index)) << row.name << " " << text;
        }
    }
}

}  // namespace
}  // namespace bitlayout
