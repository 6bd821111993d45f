// CheckAnswer over grids whose cells hold arbitrary texts. Byte 0 picks the
// type (or none), byte 1 the length of the answer text, then the answer,
// then one byte per cell choosing its text (or a run of raw junk).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/program/errors.h"
#include "reference_integer.h"

using namespace bitlayout;

namespace {

// Keeps the number of messages as well as the last text, so that a second verdict or a missing one
// is noticed.
class Recorder final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override {
        ++count;
        last = text;
    }
    int count = 0;
    std::string last;
};

// What the check must conclude, worked out without the core's check.
std::string expectedOutcome(int type, const std::string& answer, const ByteGrids& grids) {
    const Conversion c = convert({type, answer, {}});
    if (c.status == ConversionStatus::NoType) return std::string(kNoTypeMessage);
    if (c.status != ConversionStatus::Ok) return conversionMessage(c.status, answer);
    // The order of the walk matters, because the first cell that is not an integer or differs from
    // its bit decides the outcome. Bit 0 of byte 0 comes first, in grid 1, column 7; bit 7 of that
    // byte is in column 0.
    for (int i = 0; i < typeSize(type); ++i)
        for (int b = 0; b < 8; ++b) {
            const std::string cell = grids.cellText(i + 1, 7 - b);
            const auto v = test::referenceInteger(cell);
            if (!v) return invalidIntegerMessage(cell);
            if (*v != ((c.bytes[static_cast<size_t>(i)] >> b) & 1)) return std::string(kWrongAnswer);
        }
    return std::string(kRightAnswer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // A remainder of 0 becomes -1, no type; the others move down to the type indices from 0.
    const int type = data[0] % (kTypeCount + 1) - 1;  // kNoType or a type
    size_t pos = 2;
    // The length is cut to what the input still holds; size is at least 2 here, so the subtraction
    // cannot wrap.
    const size_t answerLength = std::min<size_t>(data[1], size - pos);
    const std::string answer(reinterpret_cast<const char*>(data + pos), answerLength);
    pos += answerLength;

    static const char* const kCells[] = {"", "0", "1", " 1", "$1", "01", "2", "-1", "1 ", "x", "$", "00000000001"};
    MemoryGrids grids;
    for (int k = 1; k <= kGridCount; ++k)
        for (int c = 0; c < kGridColumns; ++c) {
            // Once the input runs out, the remaining cells alternate, starting from "1" in grid 1,
            // column 0, so even a two-byte input fills every grid with digits.
            if (pos >= size) {
                grids.setCellText(k, c, (k + c) % 2 ? "1" : "0");
                continue;
            }
            const uint8_t pick = data[pos++];
            // A pick of 14 takes entry 2, "1". From 200 up the excess is a length in raw bytes:
            // 200 gives an empty text, 255 up to 55 bytes, fewer near the end of the input.
            if (pick < 200) {
                grids.setCellText(k, c, kCells[pick % 12]);
            } else {
                const size_t n = std::min<size_t>(pick - 200u, size - pos);
                grids.setCellText(k, c, std::string(reinterpret_cast<const char*>(data + pos), n));
                pos += n;
            }
        }
    // Grids are numbered from 1, so row 0 stays unused.
    std::string before[kGridCount + 1][kGridColumns];
    for (int k = 1; k <= kGridCount; ++k)
        for (int c = 0; c < kGridColumns; ++c) before[k][c] = grids.cellText(k, c);

    // Worked out before the call, so nothing CheckAnswer does to the grids can influence the
    // expectation.
    const std::string expected = expectedOutcome(type, answer, grids);
    ProgramState state;
    Recorder display;
    std::string got;
    try {
        CheckAnswer(state, {type, answer, {}}, grids, display);
        if (display.count != 1) std::abort();
        got = display.last;
    } catch (const Error& e) {
        if (display.count != 0) std::abort();  // a failure shows no verdict
        got = e.message();
    }
    if (got != expected) std::abort();
    // The check may only read the grids: each cell must still hold its text, after a verdict and
    // after an Error alike.
    for (int k = 1; k <= kGridCount; ++k)
        for (int c = 0; c < kGridColumns; ++c)
            if (grids.cellText(k, c) != before[k][c]) std::abort();
    return 0;
}
