// The fields' colours on the window's backgrounds.
#pragma once

#include <QColor>
#include <QString>

#include "core/formats/bit_role.h"

namespace bitlayout::ui {

using bitlayout::FieldKind;

using bitlayout::BitRole;
using bitlayout::bitRole;

// The colour of a field's digits on `background`: a dark shade on a light
// background, a light one on a dark background, each at least 4.5:1.
QColor fieldColour(FieldKind field, const QColor& background);

// WCAG 2 contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace bitlayout::ui
