/*
 * Chooses text colours for bit fields by the background's relative luminance, the same measure the
 * contrast ratio is built on.
 */
#include "ui/bit_fields.h"

#include <cmath>

#include <array>

#include "core/program/catalogue.h"
#include "core/formats/decode.h"

namespace bitlayout::ui {

namespace {

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

QColor fieldColour(FieldKind field, const QColor& background) {
    // Near 0.18 black and white text contrast about equally: 0.23 / 0.05 = 4.6 against 1.05 / 0.23
    // = 4.57.
    const bool dark = luminance(background) < 0.18;
    switch (field) {
        case FieldKind::Sign: return QColor(dark ? 0xFFB4A9 : 0xA31515);
        case FieldKind::Exponent: return QColor(dark ? 0x8AB4F8 : 0x1F4EA8);
        case FieldKind::IntegerBit: return QColor(dark ? 0xD7AEFB : 0x6A1B9A);
        case FieldKind::Fraction: return QColor(dark ? 0x81C995 : 0x1B6E20);
        case FieldKind::Bits: break;
    }
    // Plain bits get an invalid QColor, which isValid() tells from black.
    return {};
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so argument order doesn't matter and equal colours give 1.
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace bitlayout::ui
