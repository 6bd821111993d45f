#include "ui/bit_cell_delegate.h"

#include <QPainter>

namespace bitlayout::ui {

void BitCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    painter->setFont(option.font);
    // A field's colour where the cell has one, else the palette's text colour.
    const QVariant colour = index.data(Qt::ForegroundRole);
    painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>() : option.palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(padding_, 0, -padding_, 0), static_cast<int>(alignment_ | Qt::AlignVCenter),
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

}  // namespace bitlayout::ui
