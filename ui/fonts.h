#pragma once

#include <QFont>

namespace bitlayout::ui {

// "MS Sans Serif" at 11 pixels (8 points at 96 dpi); where the family is
// missing the font matcher falls back to the system's sans serif.
inline QFont windowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace bitlayout::ui
