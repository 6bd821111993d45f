// The sentences of one operation (core/calc/calculation.h): the operands in
// binary scientific form with their exact values, the steps of each way
// with their bits, the rounding, the result with its error and exceptions,
// why the two ways differ, and the comparison with a third text.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calc/calculation.h"
#include "core/text/separator.h"
#include "explain/line.h"

namespace bitlayout::explain {

// "+", "-", "×", "÷".
std::string_view operationSign(Operation op);

// The operation's name for a voice and a list: "сложение", "вычитание", "умножение", "деление".
std::string_view operationName(Operation op);

// The texts the operation was asked for, as typed.
struct CalcTexts {
    std::string_view a, b;
    std::optional<std::string_view> c;
};

struct CalcText {
    Lines a, b;        // the operands
    Lines inType;      // rounded once into the type; an integer type's only way
    Lines viaUnit;     // the 80-bit way; empty for Extended and the integer types
    Lines difference;  // whether the two ways differ, and why
    Lines comparison;  // the result against C; empty without C
};

CalcText calcText(const Calculation& c, const CalcTexts& texts, DecimalSeparator separator);

// Every line, in the order above.
Lines calcLines(const CalcText& t);

// What a voice says once the operation is done, in this order: the result
// (or why there is none), how far it lies from the exact result, whether the
// two ways differ and why, and the comparison with C — the rows of bits the
// view shows beside them left out.
Lines calcHeard(const Calculation& c, const CalcText& t, const CalcTexts& texts);

// The message of an operation that leaves nothing to store (c.failure).
std::string calcFailureMessage(const Calculation& c, const CalcTexts& texts);

// A row of bits a face shows: its name (from calcLabels) and the bytes.
struct CalcRow {
    std::string_view name;
    TypeBytes bytes;
};

// The rows an operation shows, in order: A, B, the result (or, where the
// two ways differ, each that gives one), C.
std::vector<CalcRow> calcRows(const Calculation& c);

// Why the operation has no operands: which text the conversion refused (0
// A, 1 B, 2 C; -1 when none is, the message alone) and the lines said under
// the fields: the text's name, the conversion's message, what the type's
// syntax takes. `failure` is what calculate() raised.
struct CalcRefusal {
    int which = -1;
    Lines lines;
};
CalcRefusal calcRefusal(int type, const CalcTexts& texts, DecimalSeparator separator, std::exception_ptr failure);

// The line over the fields: "тип: Double", or that no type is selected.
std::string calcTypeLine(int type);

// The exceptions raised, in words: "неточный результат"; "нет" for none.
std::string flagsText(const FpFlags& flags);

// What the window says beside the two results of a type: for Single, that
// the two ways always agree; empty for the other types.
std::string waysNote(TypeIndex type);

// The words of the window that does one operation: its title and menu
// item, the fields' captions and accessible names, the button, and the
// names of the rows of bits. "&" marks a mnemonic.
struct CalcLabels {
    std::string_view title;       // the window and its menu item, "Арифметика"
    std::string_view menuItem;    // "&Арифметика"
    std::string_view type;        // before the selected type's name, "тип"
    std::string_view a, b, c;     // "A", "B", "C": the texts as the lines and the refusal name them
    std::string_view compare;     // the optional third text's caption, "сравнить с C"
    std::string_view aName, bName, cName;  // the fields' accessible names
    std::string_view operation;   // the operation's accessible name
    std::string_view compute;     // "&Вычислить"
    std::string_view bits;        // the view of the bits and steps
    std::string_view result;      // the result's row where the two ways agree, or the only way
    std::string_view inType;      // the rows where they differ: rounded once,
    std::string_view viaUnit;     // and through the 80-bit unit
};
const CalcLabels& calcLabels();

// Before the conversion's message, which text it refused: "A", "B" or "C".
Line operandRefused(TypeIndex type, std::string_view caption);

}  // namespace bitlayout::explain
