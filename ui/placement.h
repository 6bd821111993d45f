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
// the area has room for at least `least` there, as large as `wanted` allows.
// Where no side has that room (a small screen at a large scale), the side
// whose room comes nearest to `least` in its scarcer direction, as long as
// it holds `smallest`, the least the window can be at all: smaller and
// scrolling, but never over the main window. Over it, moved onto the area,
// only where no side holds even that. Never larger than the area.
inline QRect placeBeside(QSize wanted, QSize least, const QRect& main, const QRect& available, QSize smallest = {}) {
    const QSize size = wanted.boundedTo(available.size());
    const auto inside = [&](QRect r) { return QRect(placeOnScreen(r, available), r.size()); };
    const int right = available.x() + available.width() - (main.x() + main.width());
    const int left = main.x() - available.x();
    const int below = available.y() + available.height() - (main.y() + main.height());
    const int above = main.y() - available.y();
    const int rooms[] = {right, left, below, above};
    const QRect sides[] = {
        {main.x() + main.width(), main.y(), std::min(size.width(), right), size.height()},
        {main.x() - std::min(size.width(), left), main.y(), std::min(size.width(), left), size.height()},
        {main.x(), main.y() + main.height(), size.width(), std::min(size.height(), below)},
        {main.x(), main.y() - std::min(size.height(), above), size.width(), std::min(size.height(), above)},
    };
    for (int i = 0; i < 4; ++i)
        if (rooms[i] > 0 && rooms[i] >= (i < 2 ? least.width() : least.height())) return inside(sides[i]);
    // Placed inside the area, a side's rectangle keeps off the main window:
    // it moves only along the main window's edge.
    int best = -1;
    double nearest = 0;
    for (int i = 0; i < 4; ++i) {
        const QRect& r = sides[i];
        if (r.width() < smallest.width() || r.height() < smallest.height() || r.isEmpty()) continue;
        const double reach = std::min(double(r.width()) / std::max(least.width(), 1), double(r.height()) / std::max(least.height(), 1));
        if (best < 0 || reach > nearest) {
            best = i;
            nearest = reach;
        }
    }
    if (best >= 0) return inside(sides[best]);
    return inside({main.x() + main.width() - size.width(), main.y(), size.width(), size.height()});
}

}  // namespace bitlayout::ui
