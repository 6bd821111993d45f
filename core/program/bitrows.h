// The two actions behind the convert button: show a number's bits in the
// byte grids, or check a typed answer against the bits they hold.
#pragma once

#include <string_view>

#include "core/program/convert.h"
#include "core/program/grids.h"
#include "core/program/state.h"

namespace bitlayout {

// Where verdicts go: the window shows a dialog, tests record the text.
class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    virtual void showMessage(std::string_view text) = 0;
};

// push, then write bit b of byte i into column 7-b of grid i+1 for the
// type's shown bytes. Grid visibility and the other grids are left alone.
void ShowBits(ProgramState& state, const NumberInput& input, ByteGrids& grids);

enum class Verdict { Right, Wrong };

// "Вы ответили правильно!" or "Вы ответили неправильно!".
std::string_view verdictMessage(Verdict v);

// push, then compare the shown bytes' bits with the grid cells (each read
// with the integer syntax), from bit 0 of byte 0 up to the first that
// differs. A cell that is not an integer raises its error; no type selected
// raises "Тип данных не выбран". No cell changes.
Verdict judgeAnswer(ProgramState& state, const NumberInput& input, const ByteGrids& grids);

// judgeAnswer, then show the verdict's message and return the verdict. In
// every failure no verdict is shown.
Verdict CheckAnswer(ProgramState& state, const NumberInput& input, const ByteGrids& grids,
                    MessageDisplay& display);

}  // namespace bitlayout
