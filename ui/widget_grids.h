// The core's grid access bound to the window's ten grid widgets.
#pragma once

#include <array>

#include "core/program/grids.h"

class QTableWidget;

namespace bitlayout::ui {

class WidgetGrids final : public ByteGrids {
public:
    // grids[k-1] is StringGridk.
    explicit WidgetGrids(const std::array<QTableWidget*, kGridCount>& grids) : grids_(grids) {}

    std::string cellText(int grid, int column) const override;
    void setCellText(int grid, int column, std::string_view text) override;
    bool isVisible(int grid) const override;
    void setVisible(int grid, bool visible) override;

private:
    QTableWidget* at(int grid) const { return grids_[static_cast<size_t>(grid - 1)]; }
    std::array<QTableWidget*, kGridCount> grids_;
};

}  // namespace bitlayout::ui
