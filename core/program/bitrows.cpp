/*
 * Both actions convert the input into state.ValueBytes through push; one then writes those bytes'
 * bits to the grids, the other reads the grid cells back and compares them.
 */
#include "core/program/bitrows.h"

#include <optional>

#include "core/program/catalogue.h"
#include "core/program/errors.h"
#include "core/formats/integers.h"
#include "core/program/shown_bytes.h"

namespace bitlayout {

void ShowBits(ProgramState& state, const NumberInput& input, ByteGrids& grids) {
    push(state, input);
    // There is no type check here: typeSize is 0 for an index outside 0..8.
    writeShownBytes(grids, state.ValueBytes.bytes(), typeSize(input.typeIndex));
}

std::string_view verdictMessage(Verdict v) { return v == Verdict::Right ? kRightAnswer : kWrongAnswer; }

Verdict judgeAnswer(ProgramState& state, const NumberInput& input, const ByteGrids& grids) {
    push(state, input);
    if (!isType(input.typeIndex)) throw Error(std::string(kNoTypeMessage));
    // Counts shown bytes, not written ones: Integer gives 2 although its conversion writes 4, so
    // its upper two bytes play no part in the verdict.
    const int n = typeSize(input.typeIndex);
    for (int i = 0; i < n; ++i) {
        const uint8_t byte = state.ValueBytes.byte(i);
        for (int b = 0; b < 8; ++b) {
            const std::string cell = grids.cellText(i + 1, 7 - b);
            const std::optional<int32_t> shown = parseInteger(cell);
            if (!shown) throw Error(invalidIntegerMessage(cell));
            // A cell holding 2 parses but equals neither bit value, so it counts as wrong; cells
            // after the first mismatch are not parsed.
            if (*shown != ((byte >> b) & 1)) return Verdict::Wrong;
        }
    }
    return Verdict::Right;
}

Verdict CheckAnswer(ProgramState& state, const NumberInput& input, const ByteGrids& grids,
                    MessageDisplay& display) {
    const Verdict v = judgeAnswer(state, input, grids);
    display.showMessage(verdictMessage(v));
    return v;
}

}  // namespace bitlayout
