#include "ui/bit_cell_delegate.h"

#include <QPainter>

namespace bitlayout::ui {

void BitCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    painter->save();
    painter->setFont(option.font);
    // The focused grid's current cell, the one Space flips, in the highlight
    // colours; elsewhere a field's colour where the cell has one, else the
    // palette's text colour.
    const bool current = (option.state & QStyle::State_HasFocus) != 0;
    const QVariant colour = index.data(Qt::ForegroundRole);
    if (current) {
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    } else {
        painter->setPen(colour.canConvert<QColor>() ? colour.value<QColor>() : option.palette.color(QPalette::Text));
    }
    painter->drawText(option.rect.adjusted(padding_, 0, -padding_, 0), static_cast<int>(alignment_ | Qt::AlignVCenter),
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

}  // namespace bitlayout::ui
