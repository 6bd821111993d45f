// Access to the ten byte grids, each a row of eight text cells and a visible
// flag. Grid k (1..10) shows byte k-1; column c (0..7) shows bit 7-c. The
// window binds this to its grid widgets; MemoryGrids serves everything else.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/program/catalogue.h"

namespace bitlayout {

class ByteGrids {
public:
    virtual ~ByteGrids() = default;
    virtual std::string cellText(int grid, int column) const = 0;
    virtual void setCellText(int grid, int column, std::string_view text) = 0;
    // The bit a cell shows: 1 for "1", 0 for "0", -1 for anything else (an
    // empty cell, another character).
    virtual int cellBit(int grid, int column) const {
        const std::string text = cellText(grid, column);
        return text == "1" ? 1 : text == "0" ? 0 : -1;
    }
    virtual bool isVisible(int grid) const = 0;
    virtual void setVisible(int grid, bool visible) = 0;
};

// All grids visible and every cell empty, as at program start.
class MemoryGrids final : public ByteGrids {
public:
    MemoryGrids() { visible_.fill(true); }

    std::string cellText(int grid, int column) const override { return cell(grid, column); }
    void setCellText(int grid, int column, std::string_view text) override { cell(grid, column) = text; }
    // Without a copy of the text (a sheet reads every cell of every
    // exercise) and without a branch on the bit, which random bits mispredict.
    int cellBit(int grid, int column) const override {
        const std::string& text = cell(grid, column);
        const unsigned digit = static_cast<unsigned char>(text.c_str()[0]) - unsigned{'0'};  // "" ends in a NUL
        const bool bit = (text.size() == 1) & (digit <= 1);
        return bit ? static_cast<int>(digit) : -1;
    }
    bool isVisible(int grid) const override { return visible_[index(grid)]; }
    void setVisible(int grid, bool visible) override { visible_[index(grid)] = visible; }

private:
    static size_t index(int grid) { return static_cast<size_t>(grid - 1); }
    const std::string& cell(int grid, int column) const {
        return cells_[index(grid)][static_cast<size_t>(column)];
    }
    std::string& cell(int grid, int column) { return cells_[index(grid)][static_cast<size_t>(column)]; }

    std::array<std::array<std::string, kGridColumns>, kGridCount> cells_;
    std::array<bool, kGridCount> visible_;
};

}  // namespace bitlayout
