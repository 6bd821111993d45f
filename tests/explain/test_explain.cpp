// The explanation layer's sentences: the facts the core found, said in
// the glossary's words, with the separator the student types with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/program/convert.h"
#include "explain/bytes_text.h"
#include "explain/meaning.h"
#include "explain/mistake_text.h"
#include "explain/no_answer_text.h"
#include "tests/core/type_indices.h"

namespace bitlayout::explain {
namespace {

using namespace bitlayout::test;  // kSingle ... kLongInt

TEST(MistakeText, OneSentencePerMisreading) {
    const DecimalSeparator dot{}, comma = *DecimalSeparator::fromCharacter(",");
    const DecimalSeparator arabic = *DecimalSeparator::fromCharacter("\u066B");
    struct Sentence {
        int type;
        Mistake mistake;
        DecimalSeparator separator;
        std::string text;
    };
    const std::vector<Sentence> cases = {
        {kSingle, {Misreading::NoBias, 0, 127}, dot, "Похоже, вы не вычли смещение порядка 127."},
        {kDouble, {Misreading::WrongBias, 127, 1023}, dot,
         "Похоже, вы вычли смещение порядка 127, а у типа Double оно равно 1023."},
        {kSingle, {Misreading::ExponentOffByOne, 0, 1}, dot,
         "Похоже, вы ошиблись в порядке на единицу: показатель степени двойки равен 1, а не 0."},
        // The numbers in a sentence are written with the student's separator.
        {kSingle, {Misreading::HiddenBitAdded}, comma,
         "Похоже, вы добавили скрытую единицу, а при нулевом порядке её нет: это субнормальное число 0,f * 2^-126."},
        {kDouble, {Misreading::HiddenBitAdded}, dot,
         "Похоже, вы добавили скрытую единицу, а при нулевом порядке её нет: это субнормальное число 0.f * 2^-1022."},
        {kSingle, {Misreading::NoHiddenBit}, dot,
         "Похоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1.f, хотя единица перед точкой "
         "не хранится."},
        {kReal, {Misreading::NoHiddenBit}, comma,
         "Похоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1,f, хотя единица перед запятой "
         "не хранится."},
        {kDouble, {Misreading::NoHiddenBit}, arabic,
         "Похоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1\u066Bf, хотя единица перед "
         "знаком «\u066B» не хранится."},
        // Real has no subnormals: its exponent byte 0 is zero, said without them.
        {kReal, {Misreading::RealZeroExponent}, dot,
         "Похоже, вы прочитали мантиссу как обычно, а у типа Real нулевой байт порядка означает ноль, какие бы биты "
         "ни стояли в остальных байтах."},
    };
    for (const Sentence& s : cases) EXPECT_EQ(mistakeSentence(s.type, s.mistake, s.separator), s.text);
    // Every kind has its sentence, for each type it can be found in.
    for (int type = 0; type < kTypeCount; ++type)
        for (int k = 0; k <= static_cast<int>(Misreading::OnesComplement); ++k) {
            const std::string text = mistakeSentence(type, {static_cast<Misreading>(k), 127, 129}, dot);
            EXPECT_EQ(text.rfind("Похоже, вы ", 0), 0u) << type << " " << k;
            EXPECT_EQ(text.back(), '.') << type << " " << k;
        }
}


TEST(NoAnswerText, EveryReasonHasItsSentence) {
    EXPECT_TRUE(noAnswerSentence(NoAnswer::None).empty());
    for (int r = 1; r <= static_cast<int>(NoAnswer::Unreachable); ++r) {
        const std::string_view s = noAnswerSentence(static_cast<NoAnswer>(r));
        EXPECT_FALSE(s.empty()) << r;
        EXPECT_EQ(s.back(), '.') << r;
    }
    // One word for the indefinite NaN, in its class and in its reason.
    EXPECT_EQ(noAnswerSentence(NoAnswer::Indefinite).rfind("Это неопределённость", 0), 0u);
}

// The lines of a typed number: the value whole where it fits, the error as
// stored minus typed with its words, and what a Real's exponent byte 0 means.
TEST(MeaningLines, WhatATypedNumberStores) {
    struct Row {
        const char* what;
        int type;
        const char* text;
        std::vector<std::string> lines;  // those expected, in order, among the lines
    };
    const Row rows[] = {
        {"stored larger: the error is positive", kDouble, "0.1",
         {"значение: 0.1000000000000000055511151231257827021181583404541015625",
          "ошибка перевода (хранится - введено): 5.5511151231257827021…e-18; относительная 5.551e-17; 0.4 ед. последнего разряда",
          "хранится на 5.5511151231257827021…e-18 больше введённого"}},
        {"a minus flips all three figures", kDouble, "-0.1",
         {"ошибка перевода (хранится - введено): -5.5511151231257827021…e-18; относительная -5.551e-17; -0.4 ед. последнего разряда",
          "хранится на 5.5511151231257827021…e-18 меньше введённого"}},
        {"exact: said so", kSingle, "0.5", {"значение: 0.5", "ошибка перевода: 0 — хранится само введённое число"}},
        {"149 digits: the short form and their count", kSingle, "1e-40",
         {"значение: 9.9999461011147595815…e-41 (149 цифр)"}},
        {"Real's exponent byte 0: zero, whatever the other bits", kReal, "2.9e-39",
         {"значение: 0", "порядок: 00000000 = 0: при порядке 0 число равно нулю, какими бы ни были остальные биты",
          "ошибка перевода (хранится - введено): -2.9e-39; относительная -1; -0.9868 ед. последнего разряда"}},
        {"an integer that does not fit: the wrap", kByte, "300",
         {"ошибка перевода (хранится - введено): -256", "300 не помещается в Byte (0…255): хранится 300 - 256 = 44"}},
        {"a negative integer below the range", kShortInt, "-129",
         {"-129 не помещается в ShortInt (-128…127): хранится -129 + 256 = 127"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Conversion c = convert({row.type, row.text});
        ASSERT_EQ(c.status, ConversionStatus::Ok);
        const Decoded d = decode(*typeAt(row.type), c.bytes);
        Lines lines = meaningLines(d, {});
        for (Line& l : errorLines(d, row.text, {})) lines.push_back(std::move(l));
        size_t at = 0;
        for (const std::string& want : row.lines) {
            while (at < lines.size() && lines[at].text != want) ++at;
            EXPECT_LT(at, lines.size()) << want;
        }
    }
}

// Beside the bytes in memory order: where the sign is, by the type's own
// top bit, and that the least significant byte comes first; a type of one
// byte has no order to speak of.
TEST(BytesText, WhereTheSignLiesInMemory) {
    const std::vector<std::pair<TypeIndex, std::string>> cases = {
        {TypeIndex::Single,
         "Знак — в старшем бите байта +3: эта машина хранит младший байт первым, по адресу +0, а старший — "
         "последним, по адресу +3."},
        {TypeIndex::Extended,
         "Знак — в старшем бите байта +9: эта машина хранит младший байт первым, по адресу +0, а старший — "
         "последним, по адресу +9."},
        {TypeIndex::Integer,
         "Знак — в старшем бите байта +1: эта машина хранит младший байт первым, по адресу +0, а старший — "
         "последним, по адресу +1."},
        {TypeIndex::Word,
         "Знака нет; эта машина хранит младший байт первым, по адресу +0, а старший — последним, по адресу +1."},
        {TypeIndex::ShortInt, "Знак — в старшем бите байта +0; байт один, и порядок байтов в памяти его не меняет."},
        {TypeIndex::Byte, "Знака нет; байт один, и порядок байтов в памяти его не меняет."},
    };
    for (const auto& [type, text] : cases) EXPECT_EQ(memoryOrderLine(type).text, text) << typeName(type);
    EXPECT_EQ(memoryByteName(0, 0xCD), "адрес +0: CD, биты 11001101");
}

// A paste names the form it read and the bytes in memory order, whichever
// order the form writes them in.
TEST(BytesText, APasteSaysWhatItRead) {
    const ByteFormRead word = readByteForm("$3DCCCCCD", 4);
    EXPECT_EQ(bytesPasted(TypeIndex::Single, word).text,
              "Прочитано: шестнадцатеричное слово в порядке значения; в памяти с адреса +0: CD CC CC 3D.");
    const ByteFormRead few = readByteForm("($CD)", 2);
    EXPECT_EQ(bytesRefused(TypeIndex::Word, few).text,
              "Байты не прочитаны: Word занимает 2 байта, а в тексте 1 элемент вместо 2 (текст прочитан как массив "
              "байтов Паскаля).");
    EXPECT_EQ(bytesRefused(TypeIndex::Word, few).kind, LineKind::Refusal);
}

}  // namespace
}  // namespace bitlayout::explain
