// What the faces say around the bits as a student works: after a flip or a
// step, what the cells hold when they hold no value, control mode's
// question and the lines beside a verdict, and why a text was refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/conversion.h"
#include "core/formats/decoded.h"
#include "core/meaning/mistake.h"
#include "core/meaning/step.h"
#include "core/program/catalogue.h"
#include "core/program/shown_bytes.h"
#include "core/text/separator.h"
#include "explain/line.h"

namespace bitlayout::explain {

// After Ctrl+Up / Ctrl+Down: the gap stepped, with its sign and, for a
// floating type, its value ("шаг +2^-52 = 2.220446049250313e-16"); or why
// nothing moved.
Line stepNote(TypeIndex type, StepDirection direction, const Step& step, DecimalSeparator separator);

// A step asked of cells that hold no whole value.
Line nothingToStep();

// The cells of the selected type hold no value to read: all empty, or
// only some bits set.
Line cellsStatus(TypeIndex type, CellsHold hold);

// The mode after a change of it: "режим: обучение", "режим: контроль".
Line modeLine(bool learning);

// A new exercise's type, said before its question: "упражнение: тип Single".
Line exerciseLine(TypeIndex type);

// The page's buttons for Ctrl+Up / Ctrl+Down, and the hint on a line cut
// short that a tap opens to the whole.
std::string_view stepButtonWord(StepDirection direction);
std::string_view wholeLineHint();

Line hiddenCells();     // control mode keeps the grids hidden
Line question();        // control mode, an exercise open
Line noTypeSelected();  // nothing to explain

// After a wrong answer: the misreading that gives the typed number, or
// that the answer is not these bits.
Line mistakeLine(int typeIndex, const std::optional<Mistake>& mistake, DecimalSeparator separator);

// After a right answer whose number the type cannot hold (ShortInt 195 for
// 11000011): the bits are the same, but what they store is another number.
std::optional<Line> rightButWraps(TypeIndex type, std::string_view typed);

// An exercise whose bits no text gives, said as soon as it is drawn; why
// stays behind "Показать ответ".
Line noTextGivesThese();

// Beside the core's message for a refused text: what the type's syntax
// takes, with the separator in use, or why the number does not fit.
Line refusalLine(TypeIndex type, ConversionStatus status, DecimalSeparator separator);

// Beside the ends of a refused text too long to quote whole: its length,
// "(всего знаков: 100000)".
std::string lengthNote(int64_t characters);

// A variant field's text that is no seed of the exercise sequence.
std::string variantRefusal();

}  // namespace bitlayout::explain
