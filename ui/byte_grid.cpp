#include "ui/byte_grid.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>
#include <utility>

#include "core/catalogue.h"

namespace bitlayout::ui {

ByteGrid::ByteGrid(QWidget* parent) : QTableWidget(1, kGridColumns, parent) {}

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
