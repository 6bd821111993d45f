// Reading a window's picture: where a widget stands in it, in device pixels,
// and whether a side of that place is drawn as a line.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <cmath>

namespace bitlayout::test {

// `w`'s place in the picture of its window's client area, in device pixels.
inline QRectF devicePlace(const QWidget* w, const QWidget* window) {
    const qreal dpr = w->devicePixelRatioF();
    return {QPointF(w->mapTo(window, QPoint(0, 0))) * dpr, QSizeF(w->size()) * dpr};
}

enum class Side { Left, Top, Right, Bottom };

// Whether one of the two outermost whole device pixel lines inside `place`
// on `side` is drawn, pixel by pixel, in colours darker than `lighterThan`
// (the frame's, or the highlight's) along nearly all of its length.
inline bool sideIsDrawn(const QImage& image, const QRectF& place, Side side, int lighterThan = 220) {
    const int x0 = int(std::ceil(place.left() - 1e-6)), x1 = int(std::floor(place.right() + 1e-6)) - 1;
    const int y0 = int(std::ceil(place.top() - 1e-6)), y1 = int(std::floor(place.bottom() + 1e-6)) - 1;
    for (int depth = 0; depth < 2; ++depth) {
        int drawn = 0, length = 0;
        const bool vertical = side == Side::Left || side == Side::Right;
        const int from = vertical ? y0 + 2 : x0 + 2, to = vertical ? y1 - 2 : x1 - 2;
        for (int i = from; i <= to; ++i, ++length) {
            const int x = side == Side::Left ? x0 + depth : side == Side::Right ? x1 - depth : i;
            const int y = side == Side::Top ? y0 + depth : side == Side::Bottom ? y1 - depth : i;
            if (qGray(image.pixel(x, y)) < lighterThan) ++drawn;
        }
        if (length > 0 && drawn * 10 >= length * 9) return true;
    }
    return false;
}

}  // namespace bitlayout::test
