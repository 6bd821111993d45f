// Paints a grid cell's text centred in the whole cell. The style's usual
// item margins would leave no room in an 8-pixel column.
#pragma once

#include <QStyledItemDelegate>

namespace bitlayout::ui {

class BitCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace bitlayout::ui
