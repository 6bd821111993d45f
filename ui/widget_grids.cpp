#include "ui/widget_grids.h"

#include <QTableWidget>

#include "ui/byte_grid.h"

namespace bitlayout::ui {

std::string WidgetGrids::cellText(int grid, int column) const {
    const QTableWidgetItem* item = at(grid)->item(0, column);
    return item ? item->text().toStdString() : std::string();
}

void WidgetGrids::setCellText(int grid, int column, std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (QTableWidgetItem* item = at(grid)->item(0, column)) {
        if (item->text() != s) item->setText(s);
        return;
    }
    auto* item = new BitCell(grid - 1, column);
    item->setText(s);
    at(grid)->setItem(0, column, item);
}

// The widget's own flag, not whether it is on screen now: a grid of a
// window that is not shown yet still counts as visible.
bool WidgetGrids::isVisible(int grid) const { return !at(grid)->isHidden(); }

void WidgetGrids::setVisible(int grid, bool visible) { at(grid)->setVisible(visible); }

}  // namespace bitlayout::ui
