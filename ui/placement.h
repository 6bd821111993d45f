// Where a window goes on the screen: where it was designed to stand while it
// fits there in the screen's available area (a window at a scale factor of 2
// is twice as large in device pixels, and so in a smaller area of logical
// ones), else moved the least way that brings it in; a window larger than
// the area stands at the area's top left corner.
#pragma once

#include <QRect>
#include <algorithm>

namespace bitlayout::ui {

inline QPoint placeOnScreen(const QRect& window, const QRect& available) {
    const auto axis = [](int at, int size, int from, int room) {
        return std::max(from, std::min(at, from + room - size));
    };
    return {axis(window.x(), window.width(), available.x(), available.width()),
            axis(window.y(), window.height(), available.y(), available.height())};
}

// Where a window that goes with `main` stands (outer rectangles, frames
// included): at its right, else at its left, else below or above it, where
// the area has room for at least `least` there, as large as `wanted` allows;
// where nowhere has room, over it, moved onto the area. Never larger than
// the area.
inline QRect placeBeside(QSize wanted, QSize least, const QRect& main, const QRect& available) {
    const QSize size = wanted.boundedTo(available.size());
    const auto inside = [&](QRect r) { return QRect(placeOnScreen(r, available), r.size()); };
    const int right = available.x() + available.width() - (main.x() + main.width());
    const int left = main.x() - available.x();
    const int below = available.y() + available.height() - (main.y() + main.height());
    const int above = main.y() - available.y();
    if (right >= least.width()) return inside({main.x() + main.width(), main.y(), std::min(size.width(), right), size.height()});
    if (left >= least.width()) {
        const int w = std::min(size.width(), left);
        return inside({main.x() - w, main.y(), w, size.height()});
    }
    if (below >= least.height()) return inside({main.x(), main.y() + main.height(), size.width(), std::min(size.height(), below)});
    if (above >= least.height()) {
        const int h = std::min(size.height(), above);
        return inside({main.x(), main.y() - h, size.width(), h});
    }
    return inside({main.x() + main.width() - size.width(), main.y(), size.width(), size.height()});
}

}  // namespace bitlayout::ui
