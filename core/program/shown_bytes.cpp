/*
 * Converts between grid cells and bytes, and formats either as text. Grids count from 1 with the
 * highest bit in column 0, while bytes and bits count from 0, hence the i + 1 and 7 - b in both
 * directions.
 */
#include "core/program/shown_bytes.h"

namespace bitlayout {

ShownBytes readShownBytes(const ByteGrids& grids, int n) {
    ShownBytes out;
    int bits = 0, empty = 0;
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < 8; ++b) {
            const int bit = grids.cellBit(i + 1, 7 - b);
            out.bytes[static_cast<size_t>(i)] |= static_cast<uint8_t>(unsigned{bit == 1} << b);
            // Any text other than "0" or "1" counts as empty here, and its bit stays 0.
            empty += bit < 0 ? 1 : 0;
            ++bits;
        }
    out.hold = empty == 0 ? CellsHold::Bytes : empty == bits ? CellsHold::Nothing : CellsHold::Part;
    // With no grids both counters are 0, which the line above takes for Bytes.
    if (n == 0) out.hold = CellsHold::Nothing;
    return out;
}

// The span must hold at least n bytes.
void writeShownBytes(ByteGrids& grids, std::span<const uint8_t> bytes, int n) {
    for (int i = 0; i < n; ++i)
        for (int b = 0; b < 8; ++b)
            grids.setCellText(i + 1, 7 - b, ((unsigned{bytes[static_cast<size_t>(i)]} >> b) & 1u) != 0 ? "1" : "0");
}

std::string hexBytes(const ValueBuffer& bytes, int n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i != 0) out += ' ';
        out += kDigits[bytes.byte(i) >> 4];
        out += kDigits[bytes.byte(i) & 15];
    }
    return out;
}

std::string screenBits(const ByteGrids& grids, int n) {
    std::string out;
    for (int g = n; g >= 1; --g) {
        if (g != n) out += ' ';
        // Cell texts are joined as they stand, so an empty cell shortens its group.
        for (int c = 0; c < kGridColumns; ++c) out += grids.cellText(g, c);
    }
    return out;
}

}  // namespace bitlayout
