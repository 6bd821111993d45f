#include "ui/byte_grid.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>
#include <utility>

#include "core/program/catalogue.h"
#include "explain/cells.h"
#include "explain/spoken.h"

namespace bitlayout::ui {

QString bitCellName(int byte, int column, const QString& text) {
    return QString::fromStdString(explain::cellName(byte * 8 + (7 - column), text.toStdString()));
}

BitCell::BitCell(int byte, int column) : byte_(byte), column_(column) {
    setTextAlignment(Qt::AlignCenter);
    setFlags(Qt::ItemIsEnabled);
}

QVariant BitCell::data(int role) const {
    switch (role) {
        case Qt::AccessibleTextRole: {
            const QVariant type = QTableWidgetItem::data(kCellTypeRole);
            const std::optional<TypeIndex> t = type.isValid() ? typeAt(type.toInt()) : std::nullopt;
            return QString::fromStdString(explain::cellSpoken(t, byte_ * 8 + (7 - column_), text().toStdString()));
        }
        case Qt::AccessibleDescriptionRole: return QString();
        default: return QTableWidgetItem::data(role);
    }
}

ByteGrid::ByteGrid(int byte, QWidget* parent) : QTableWidget(1, kGridColumns, parent) {
    setAccessibleName(QString::fromStdString(explain::gridName(byte)));
    setAccessibleDescription(QString::fromStdString(explain::spokenText(explain::gridAbout(byte))));
    for (int c = 0; c < kGridColumns; ++c) {
        setItem(0, c, new BitCell(byte, c));
        // Hidden headers with no text: a reader says no "column 3" before each cell.
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    }
    setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
}

bool ByteGrid::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Paint:
            paintFrame();  // in place of QFrame's: the viewport covers the rest
            return true;
        case QEvent::FocusIn:
            raise();  // StringGrid2's right line lies under StringGrid1's left one: the focused frame on top
            update();
            break;
        case QEvent::FocusOut:
            update();  // the frame's colour follows the focus
            break;
        default:
            break;
    }
    return QTableWidget::event(e);
}

namespace {

// The first and last whole device pixels inside [from, from + length) of
// the window's device pixels, as logical offsets from `from`.
std::pair<qreal, qreal> innerPixels(qreal from, qreal length, qreal dpr) {
    constexpr qreal kSlack = 1e-6;  // positions are sums of a few binary fractions
    const qreal first = std::ceil(from - kSlack);
    const qreal last = std::floor(from + length + kSlack) - 1;
    return {(first - from) / dpr, (last - from) / dpr};
}

}  // namespace

void ByteGrid::paintFrame() {
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    const QPointF origin = QPointF(mapTo(window(), QPoint(0, 0))) * dpr;
    const auto [left, right] = innerPixels(origin.x(), width() * dpr, dpr);
    const auto [top, bottom] = innerPixels(origin.y(), height() * dpr, dpr);
    const qreal pixel = 1 / dpr;
    const QColor colour = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid);
    painter.fillRect(QRectF(left, top, right - left + pixel, pixel), colour);
    painter.fillRect(QRectF(left, bottom, right - left + pixel, pixel), colour);
    painter.fillRect(QRectF(left, top, pixel, bottom - top + pixel), colour);
    painter.fillRect(QRectF(right, top, pixel, bottom - top + pixel), colour);
}

}  // namespace bitlayout::ui
