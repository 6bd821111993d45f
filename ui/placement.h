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

}  // namespace bitlayout::ui
