/*
 * Test helpers that stand in for the message display and move whole rows of bits in and out of a
 * grid.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program/bitrows.h"

namespace bitlayout::test {

class RecordingDisplay final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

// The eight cells of a grid from column 0 to 7, as "00000101".
inline std::string row(const ByteGrids& grids, int grid) {
    std::string out;
    for (int c = 0; c < 8; ++c) out += grids.cellText(grid, c);
    return out;
}

// Needs eight characters in bits: with seven the last cell becomes empty, and with fewer substr
// throws std::out_of_range.
inline void setRow(ByteGrids& grids, int grid, std::string_view bits) {
    for (int c = 0; c < 8; ++c) grids.setCellText(grid, c, bits.substr(static_cast<size_t>(c), 1));
}

}  // namespace bitlayout::test
