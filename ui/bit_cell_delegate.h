// Paints a grid cell's text with a fixed small padding. The style's usual
// item margins would leave no room in an 8-pixel column, and would cut the
// types table's longer words. The focused table's current cell is drawn in
// the highlight colours, so that the keyboard's cell is seen.
#pragma once

#include <QStyledItemDelegate>

namespace bitlayout::ui {

class BitCellDelegate final : public QStyledItemDelegate {
public:
    explicit BitCellDelegate(Qt::Alignment alignment, int padding, QObject* parent)
        : QStyledItemDelegate(parent), alignment_(alignment), padding_(padding) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Qt::Alignment alignment_;
    int padding_;
};

}  // namespace bitlayout::ui
