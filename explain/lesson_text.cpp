/*
 * Words what a student is told while working with the bits: the outcome of a step, the state of
 * the cells, the mode and its question, the follow-up to a verdict, and the reason a text was
 * refused. Most functions return a Line whose kind tells the face how to place it; the button
 * words, the hint and the two texts for an input field are plain strings. Conversion, stepping and
 * the search for a misreading are done beforehand, and only rightButWraps looks at the typed text
 * again, through integerWrap.
 */
#include "explain/lesson_text.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"
#include "explain/mistake_text.h"
#include "explain/words.h"

namespace bitlayout::explain {

Line stepNote(TypeIndex type, StepDirection direction, const Step& step, DecimalSeparator separator) {
    const bool up = direction == StepDirection::Up;
    switch (step.outcome) {
        case StepOutcome::NoValue: return {LineKind::Note, "Шагать не от чего: эти биты не хранят числа.", {}};
        case StepOutcome::AtEnd:
            return {LineKind::Note,
                    std::string(up ? "Большего" : "Меньшего") + " значения в типе " + std::string(typeName(type)) + " нет.",
                    {}};
        case StepOutcome::Stepped: break;
    }
    // An infinite gap has no exponent to print, so gapExp2 is read only when the flag is clear.
    // The sign is still added below, giving "+∞" or "-∞".
    std::string gap = "∞";
    if (!step.infiniteGap) {
        gap = power(step.gapExp2);
        // The gap is 1 × 2^gapExp2, negative for a step down, so both sides of the equality carry
        // the sign: "шаг -2^-52 = -2.220446049250313e-16". An integer type shows the power alone.
        if (typeKind(type) == TypeKind::Floating) gap += " = " + shortForm(Dyadic{!up, 1, step.gapExp2}, separator);
    }
    return {LineKind::Note, std::string("шаг ") + (up ? "+" : "-") + gap, {}};
}

std::string_view stepButtonWord(StepDirection direction) {
    return direction == StepDirection::Up ? "Следующее значение" : "Предыдущее значение";
}

std::string_view wholeLineHint() { return "Показать целиком"; }

Line nothingToStep() { return {LineKind::Note, "Шагать не от чего: ячейки не хранят значения.", {}}; }

Line cellsStatus(TypeIndex type, CellsHold hold) {
    if (hold == CellsHold::Nothing) return {LineKind::Status, "Ячейки пусты.", {}};
    // Every state other than Nothing ends here, so the caller must ask only when the cells give no
    // complete value.
    return {LineKind::Status, "Ячейки не хранят полного значения типа " + std::string(typeName(type)) + ".", {}};
}

Line modeLine(bool learning) { return {LineKind::Status, learning ? "режим: обучение" : "режим: контроль", {}}; }

Line exerciseLine(TypeIndex type) { return {LineKind::Question, "упражнение: тип " + std::string(typeName(type)), {}}; }

Line hiddenCells() { return {LineKind::Status, "Ячейки скрыты: выберите тип данных, чтобы их показать.", {}}; }
Line question() { return {LineKind::Question, "Какое число хранят эти биты?", {}}; }
Line noTypeSelected() { return {LineKind::Status, "Тип данных не выбран.", {}}; }

Line mistakeLine(int typeIndex, const std::optional<Mistake>& mistake, DecimalSeparator separator) {
    // No misreading was found for the answer, so nothing is said about its cause.
    if (!mistake) return {LineKind::Verdict, "Ответ не совпадает с этими битами.", {}};
    return {LineKind::Verdict, mistakeSentence(typeIndex, *mistake, separator), {}};
}

std::optional<Line> rightButWraps(TypeIndex type, std::string_view typed) {
    const std::optional<IntegerWrap> w = integerWrap(typed, type);
    // An error of 0 means the typed number is stored as it is, and there is nothing to add to the
    // verdict.
    if (!w || w->error == 0) return std::nullopt;
    return Line{LineKind::Verdict,
                "Биты те же, но " + std::to_string(w->typed) + " не помещается в " + std::string(typeName(type)) + " (" +
                    typeRange(type) + "): эти биты хранят " + std::to_string(w->stored) + ".",
                {}};
}

Line noTextGivesThese() {
    return {LineKind::Question, "Эти биты не даёт ни одно число; почему — скажет «Показать ответ».", {}};
}

Line refusalLine(TypeIndex type, ConversionStatus status, DecimalSeparator separator) {
    const std::string name(typeName(type));
    // The hint must show the separator in use, or its own example would be refused: with a comma
    // it reads "1,5e-3".
    const std::string point(separator.text());
    switch (status) {
        case ConversionStatus::InvalidInteger:
            return {LineKind::Refusal,
                    "Не целое число: " + name +
                        " принимает десятичные цифры со знаком или без (от -2147483648 до 2147483647, хранятся младшие " +
                        bitCount(8 * typeSize(type)) + ": " + typeRange(type) +
                        ") или $ и шестнадцатеричные цифры; после цифр ничего.",
                    {}};
        case ConversionStatus::InvalidFloating:
            return {LineKind::Refusal,
                    "Не число: дробную часть отделяет «" + point + "», порядок пишут после e: 1" + point + "5e-3.", {}};
        case ConversionStatus::Overflow:
            return {LineKind::Refusal, "Число слишком велико для " + name + ": перевод даёт переполнение.", {}};
        case ConversionStatus::NoType: return noTypeSelected();
        case ConversionStatus::Ok: break;
    }
    // An Ok status has no refusal to word and yields a line with empty text.
    return {LineKind::Refusal, {}, {}};
}

std::string lengthNote(int64_t characters) { return "(всего знаков: " + std::to_string(characters) + ")"; }

std::string variantRefusal() {
    // The upper bound is that of a 32-bit unsigned number, 4294967295, taken from the type so that
    // the text follows it.
    return "Вариант — целое число от 0 до " + std::to_string(std::numeric_limits<uint32_t>::max()) + ".";
}

}  // namespace bitlayout::explain
