#pragma once

#include <QFont>

namespace bitlayout::ui {

// "MS Sans Serif" at 11 pixels (8 points at 96 dpi). Where it is missing,
// Arial or its metric twin Liberation Sans keep the texts as wide as the
// layout expects; failing those, the system's sans serif.
inline QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace bitlayout::ui
