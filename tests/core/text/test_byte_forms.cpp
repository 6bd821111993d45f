// Bytes pasted from dumps, debuggers and source code: each form read back
// to memory order, each text that is no form or holds another count
// refused with what it holds, and each written form read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/byte_forms.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

using test::bytesFromHex;
using test::hex;

std::string readHex(const ByteFormRead& r, int count) { return hex(std::span(r.bytes).first(static_cast<size_t>(count))); }

TEST(ByteForms, ReadsEachFormInMemoryOrder) {
    struct Row {
        std::string text;
        int count;
        ByteForm form;
        std::string bytes;  // memory order
    };
    const std::vector<Row> rows = {
        // Single 0.1 in every form.
        {"CD CC CC 3D", 4, ByteForm::MemoryHex, "CD CC CC 3D"},
        {"cd-cc-cc-3d", 4, ByteForm::MemoryHex, "CD CC CC 3D"},
        {"cd:cc:cc:3d", 4, ByteForm::MemoryHex, "CD CC CC 3D"},
        {"cdcccc3d", 4, ByteForm::MemoryHex, "CD CC CC 3D"},
        {"cdcc cc3d", 4, ByteForm::MemoryHex, "CD CC CC 3D"},  // xxd's groups of two bytes
        {"  CD  CC\tCC\r\n3D\n", 4, ByteForm::MemoryHex, "CD CC CC 3D"},
        {"CD - CC - CC - 3D", 4, ByteForm::MemoryHex, "CD CC CC 3D"},
        {"0x3DCCCCCD", 4, ByteForm::ValueWord, "CD CC CC 3D"},
        {"0X3dcccccd", 4, ByteForm::ValueWord, "CD CC CC 3D"},
        {"$3DCCCCCD", 4, ByteForm::ValueWord, "CD CC CC 3D"},
        {"{0xCD, 0xCC, 0xCC, 0x3D}", 4, ByteForm::CArray, "CD CC CC 3D"},
        {"{0xcd,0XCC , 204, 0x3d,}", 4, ByteForm::CArray, "CD CC CC 3D"},  // decimals and C's last comma
        {"unsigned char x[4] = {0xCD, 0xCC, 0xCC, 0x3D};", 4, ByteForm::CArray, "CD CC CC 3D"},
        {"static const uint8_t one_tenth[] = { 0xCD, 0xCC, 0xCC, 0x3D };", 4, ByteForm::CArray, "CD CC CC 3D"},
        {"($CD,$CC,$CC,$3D)", 4, ByteForm::PascalArray, "CD CC CC 3D"},
        {"( $cd , 204, $CC, 61 )", 4, ByteForm::PascalArray, "CD CC CC 3D"},
        {"const x: array[0..3] of Byte = ($CD, $CC, $CC, $3D);", 4, ByteForm::PascalArray, "CD CC CC 3D"},
        {"00111101 11001100 11001100 11001101", 4, ByteForm::Bits, "CD CC CC 3D"},
        {"00111101110011001100110011001101", 4, ByteForm::Bits, "CD CC CC 3D"},
        {"0011 1101 1100 1100 1100 1100 1100 1101", 4, ByteForm::Bits, "CD CC CC 3D"},
        // 0s and 1s are bits only in the type's number of them; else a dump.
        {"00000101", 1, ByteForm::Bits, "05"},
        {"00000101", 4, ByteForm::MemoryHex, "00 00 01 01"},
        {"10 11", 2, ByteForm::MemoryHex, "10 11"},
        // One byte and ten: the ends of the sizes.
        {"$FF", 1, ByteForm::ValueWord, "FF"},
        {"{255}", 1, ByteForm::CArray, "FF"},
        {"(0)", 1, ByteForm::PascalArray, "00"},
        {"0x4000C90FDAA22168C235", 10, ByteForm::ValueWord, "35 C2 68 21 A2 DA 0F C9 00 40"},
        {"35 C2 68 21 A2 DA 0F C9 00 40", 10, ByteForm::MemoryHex, "35 C2 68 21 A2 DA 0F C9 00 40"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const ByteFormRead got = readByteForm(r.text, r.count);
        ASSERT_EQ(got.status, ByteFormStatus::Read);
        EXPECT_EQ(got.form, r.form);
        EXPECT_EQ(readHex(got, r.count), r.bytes);
    }
}

TEST(ByteForms, RefusesOtherCountsAndOtherTexts) {
    struct Row {
        std::string text;
        int count;
        ByteFormStatus status;
        ByteForm form;  // WrongCount: the form it is in
        int found;      // ...and what it holds, in the form's unit
    };
    using S = ByteFormStatus;
    const std::vector<Row> rows = {
        {"CD CC CC", 4, S::WrongCount, ByteForm::MemoryHex, 6},
        {"CD CC CC 3D 00", 4, S::WrongCount, ByteForm::MemoryHex, 10},
        {"CD CC C 3D", 4, S::WrongCount, ByteForm::MemoryHex, 7},  // a digit lost
        {"cdcccc3", 4, S::WrongCount, ByteForm::MemoryHex, 7},
        {"0x3DCCCCCD", 8, S::WrongCount, ByteForm::ValueWord, 8},  // Single's word for a Double
        {"$3DCCCCC", 4, S::WrongCount, ByteForm::ValueWord, 7},    // no leading zeros added silently
        {"{0xCD, 0xCC, 0xCC}", 4, S::WrongCount, ByteForm::CArray, 3},
        {"{}", 1, S::WrongCount, ByteForm::CArray, 0},
        {"($CD,$CC,$CC,$3D)", 2, S::WrongCount, ByteForm::PascalArray, 4},
        {"0011110111001100", 4, S::WrongCount, ByteForm::Bits, 16},  // more digits than Single's dump: bits
        {"0101", 4, S::WrongCount, ByteForm::MemoryHex, 4},
        {"", 4, S::NoForm, {}, 0},
        {"   \n", 4, S::NoForm, {}, 0},
        {"0.1", 4, S::NoForm, {}, 0},
        {"CD CC CC 3G", 4, S::NoForm, {}, 0},
        {"CD--CC-CC-3D", 4, S::NoForm, {}, 0},  // two marks between two bytes
        {"CD CC CC 3D-", 4, S::NoForm, {}, 0},
        {"0x", 4, S::NoForm, {}, 0},
        {"0x3DCC CCCD", 4, S::NoForm, {}, 0},
        {"{0x3DCC, 0x00}", 2, S::NoForm, {}, 0},     // an element wider than a byte
        {"{256, 0}", 2, S::NoForm, {}, 0},
        {"{012, 0}", 2, S::NoForm, {}, 0},           // C reads a leading zero as octal: no guess
        {"{0xCD,, 0xCC}", 2, S::NoForm, {}, 0},
        {"($CD, $CC,)", 2, S::NoForm, {}, 0},        // Pascal takes no last comma
        {"x = {0xCD, 0xCC} extra", 2, S::NoForm, {}, 0},
        {"printf(\"%d\", 1); {1, 2}", 2, S::NoForm, {}, 0},
        {"{0xCD, 0xCC)", 2, S::NoForm, {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const ByteFormRead got = readByteForm(r.text, r.count);
        EXPECT_EQ(got.status, r.status);
        if (r.status != S::WrongCount) continue;
        EXPECT_EQ(got.form, r.form);
        EXPECT_EQ(got.found, r.found);
    }
}

TEST(ByteForms, WritesTheFormsStudentsPasteBack) {
    const std::vector<uint8_t> tenth = bytesFromHex("CD CC CC 3D");
    EXPECT_EQ(writeByteForm(ByteForm::Bits, tenth), "00111101 11001100 11001100 11001101");
    EXPECT_EQ(writeByteForm(ByteForm::MemoryHex, tenth), "CD CC CC 3D");
    EXPECT_EQ(writeByteForm(ByteForm::ValueWord, tenth), "0x3DCCCCCD");
    EXPECT_EQ(writeByteForm(ByteForm::CArray, tenth), "unsigned char x[4] = {0xCD, 0xCC, 0xCC, 0x3D};");
    EXPECT_EQ(writeByteForm(ByteForm::PascalArray, tenth), "const x: array[0..3] of Byte = ($CD, $CC, $CC, $3D);");
    EXPECT_EQ(writeByteForm(ByteForm::PascalArray, bytesFromHex("2C")), "const x: array[0..0] of Byte = ($2C);");

    // Every form of every size reads back as itself, the same bytes.
    uint32_t seed = 12345;
    for (int count = 1; count <= kMaxFormBytes; ++count) {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        for (uint8_t& b : bytes) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
        for (ByteForm form : kByteForms) {
            const std::string text = writeByteForm(form, bytes);
            SCOPED_TRACE(text);
            const ByteFormRead back = readByteForm(text, count);
            ASSERT_EQ(back.status, ByteFormStatus::Read);
            EXPECT_EQ(back.form, form);
            EXPECT_EQ(readHex(back, count), hex(bytes));
        }
    }
}

}  // namespace
}  // namespace bitlayout
