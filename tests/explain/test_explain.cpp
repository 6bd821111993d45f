// The explanation layer's sentences: the facts the core found, said in
// the glossary's words, with the separator the student types with.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/calc/calculation.h"
#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/program/convert.h"
#include "explain/bytes_text.h"
#include "explain/calc_text.h"
#include "explain/lesson_text.h"
#include "explain/meaning.h"
#include "explain/mistake_text.h"
#include "explain/no_answer_text.h"
#include "explain/cells.h"
#include "explain/spoken.h"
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

// What a voice reads for what is shown: symbols in words, long digit runs
// cut with their count, a field's bits one by one.
TEST(Spoken, SymbolsInWords) {
    struct Row {
        std::string written, said;
    };
    const std::vector<Row> rows = {
        {"вес 2^-46", "вес два в степени минус сорок шесть"},
        {"вес -2^7", "вес минус два в степени семь"},
        {"шаг +2^-52 = 2.220446049250313e-16",
         "шаг плюс два в степени минус пятьдесят два равно 2.220446049250313, умножить на десять в степени минус "
         "шестнадцать"},
        {"значение: 0.1000000000000000055511151231257827021181583404541015625",
         "значение: 0.1000000000000000055 и ещё 36 цифр"},
        {"значение: 9.99999999999999999960…e-4941 (4962 цифры)",
         "значение: 9.99999999999999999960 и так далее, умножить на десять в степени минус четыре тысячи девятьсот "
         "сорок один, всего 4962 цифры"},
        {"300 не помещается в Byte (0…255): хранится 300 - 256 = 44",
         "300 не помещается в Byte, от 0 до 255: хранится 300 минус 256 равно 44"},
        {"биты 31–24, старший слева", "биты с 31 по 24, старший слева"},
        {"ошибка перевода (хранится - введено): -256", "ошибка перевода, хранится минус введено: минус 256"},
        {"значение: -∞", "значение: минус бесконечность"},
        {"байт 3, бит 30 · порядок · вес 2^7", "байт 3, бит 30, порядок, вес два в степени семь"},
        {"Число в двоичной записи: 0.000110011…₂", "Число в двоичной записи: 0.000110011 и так далее в двоичной записи"},
        {"Нормализуем: 1.1001₂ × 2^-4", "Нормализуем: 1.1001 в двоичной записи умножить на два в степени минус четыре"},
        {"ответ: — Эти биты не даёт ни одно число.", "ответ: нет, Эти биты не даёт ни одно число."},
        {"0.4 ед. последнего разряда", "0.4 единицы последнего разряда"},
        {"байт 3: 3F", "байт 3: 3F"},
        {"0.1 + 0.2 ≠ 0.3", "0.1 плюс 0.2 не равно 0.3"},
        {"1 ÷ 3", "1 разделить на 3"},
        {"Не число: дробную часть отделяет «,», порядок пишут после e: 1,5e-3.",
         "Не число: дробную часть отделяет запятая, порядок пишут после e: 1,5, умножить на десять в степени минус три."},
    };
    for (const Row& r : rows) EXPECT_EQ(spokenText(r.written), r.said) << r.written;
}

TEST(Spoken, NumbersAndBits) {
    const std::vector<std::pair<int64_t, std::string>> numbers = {
        {0, "ноль"},
        {-46, "минус сорок шесть"},
        {11, "одиннадцать"},
        {1000, "одна тысяча"},
        {16382, "шестнадцать тысяч триста восемьдесят два"},
        {2'000'000, "два миллиона"},
        {-9'223'372'036'854'775'807,
         "минус девять квинтиллионов двести двадцать три квадриллиона триста семьдесят два триллиона тридцать шесть "
         "миллиардов восемьсот пятьдесят четыре миллиона семьсот семьдесят пять тысяч восемьсот семь"},
    };
    for (const auto& [n, words] : numbers) EXPECT_EQ(numberWords(n), words) << n;
    EXPECT_EQ(spoken(Line{LineKind::Field, "знак: 0 (плюс)", {}}), "знак: 0, плюс");
    EXPECT_EQ(spoken(Line{LineKind::Field, "порядок: 01111011 = 123, степень двойки 123 - 127 = -4", {}}),
              "порядок: 0 1 1 1 1 0 1 1, равно 123, степень двойки 123 минус 127 равно минус 4");
    EXPECT_EQ(spoken(Line{LineKind::Field, "мантисса: 10011001100110011001101; вся мантисса со скрытой единицей: 1.6…", {}}),
              "мантисса: 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 и ещё 7 бит; вся мантисса со скрытой единицей: 1.6 и так далее");
    // Lines become one utterance, each a sentence.
    EXPECT_EQ(spoken(Lines{{LineKind::Value, "значение: +∞", {}}, {LineKind::Class, "класс: бесконечность", {}}}),
              "значение: плюс бесконечность. класс: бесконечность.");
    // A line ending in a colon leads into the next.
    EXPECT_EQ(spoken(Lines{{LineKind::Refusal, "A не переводится в Byte:", {}}, {LineKind::Refusal, "Не целое.", {}}}),
              "A не переводится в Byte: Не целое.");
    // A cell: its place, what it holds, its field and weight; nothing read as punctuation.
    EXPECT_EQ(cellSpoken(TypeIndex::Single, 29, "0"), "байт 3, бит 29: 0, порядок, вес два в степени шесть");
    EXPECT_EQ(cellSpoken(TypeIndex::Byte, 7, "1"), "байт 0, бит 7: 1, вес два в степени семь");
    EXPECT_EQ(cellSpoken(TypeIndex::Single, 31, ""), "байт 3, бит 31: пусто, знак");
    EXPECT_EQ(cellSpoken(std::nullopt, 3, "1"), "байт 0, бит 3: 1");
}

// The rows of bits a face shows for an operation and the refusal said
// under the fields, which both faces lay out.
TEST(CalcText, RowsAndRefusals) {
    const DecimalSeparator dot{};
    struct Case {
        const char* name;
        int type;
        const char *a, *b;
        Operation op;
        std::optional<std::string_view> c;
        std::vector<std::string_view> rows;
    };
    const std::vector<Case> cases = {
        {"one result, and C", kDouble, "0.1", "0.2", Operation::Add, "0.3", {"A", "B", "результат", "C"}},
        // 1 + (2^-53 + 2^-63): the 80-bit unit rounds to the midpoint, its store to even.
        {"two results", kDouble, "1", "1.110765125711399292640635394491255283355712890625e-16", Operation::Add,
         std::nullopt, {"A", "B", "результат в типе", "результат через сопроцессор"}},
        {"an integer that wraps", kByte, "200", "100", Operation::Add, std::nullopt, {"A", "B", "результат"}},
        {"no result, no result row", kShortInt, "-128", "-1", Operation::Divide, "0", {"A", "B", "C"}},
        {"Real: no result either way", kReal, "1e38", "1e38", Operation::Multiply, std::nullopt, {"A", "B"}},
    };
    for (const Case& k : cases) {
        const Calculation c = calculate({k.type, k.a, k.op, k.b, k.c, dot});
        std::vector<std::string_view> names;
        for (const CalcRow& r : calcRows(c)) names.push_back(r.name);
        EXPECT_EQ(names, k.rows) << k.name;
    }

    // The first text refused names the field and says what the type's syntax takes; C only when given.
    const auto refusal = [&](const char* a, const char* b, std::optional<std::string_view> c) {
        const CalcTexts texts{a, b, c};
        try {
            (void)calculate({kByte, a, Operation::Add, b, c, dot});
        } catch (...) {
            return calcRefusal(kByte, texts, dot, std::current_exception());
        }
        return CalcRefusal{};
    };
    const CalcRefusal b = refusal("1", "1.5", std::nullopt);
    EXPECT_EQ(b.which, 1);
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[0].text, "B не переводится в Byte:");
    EXPECT_EQ(b.lines[1].text, "'1.5' is not a valid integer value.");
    EXPECT_EQ(b.lines[2].kind, LineKind::Refusal);
    EXPECT_EQ(refusal("x", "2", "y").which, 0);
    EXPECT_EQ(refusal("1", "2", "y").which, 2);
    EXPECT_EQ(calcTypeLine(kByte), "тип: Byte");
    EXPECT_EQ(calcTypeLine(-1), noTypeSelected().text);
}

}  // namespace
}  // namespace bitlayout::explain
