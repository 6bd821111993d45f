// What each stored bit of a type is: its field, its place in the field and
// its weight, for the cells' colours, tooltips and accessible descriptions.
#pragma once

#include <QColor>
#include <QString>

#include "core/formats/decoded.h"

namespace bitlayout::ui {

using bitlayout::FieldKind;

struct BitRole {
    FieldKind field = FieldKind::Bits;
    // The bit's weight as +-2^weightExp2 within its field: an exponent bit
    // counts 2^k in the biased exponent, a significand bit 2^-k beside the
    // integer bit, an integer bit 2^k (the sign of a signed integer -2^k).
    int weightExp2 = 0;
    bool negativeWeight = false;
};

// Bit `bit` (0 = least significant of byte 0) of a type's shown bytes.
BitRole bitRole(int typeIndex, int bit);

// "знак", "порядок", "целый бит", "мантисса", "" for a plain integer bit.
QString fieldName(FieldKind field);

// The colour of a field's digits on `background`: a dark shade on a light
// background, a light one on a dark background, each at least 4.5:1.
QColor fieldColour(FieldKind field, const QColor& background);

// WCAG 2 contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace bitlayout::ui
