#include "ui/bit_fields.h"

#include <cmath>

#include "core/catalogue.h"

namespace bitlayout::ui {

namespace {

// Bit positions of a floating format's fields, counted from bit 0 of byte 0.
struct FloatLayout {
    int signBit;
    int expLow, expHigh;  // inclusive
    int integerBit;       // -1 when the integer bit is hidden
    int fracLow, fracHigh;
};

//   Single    s 31, exp 30..23, frac 22..0
//   Real      s 47, frac 46..8, exp 7..0 (byte 0)
//   Double    s 63, exp 62..52, frac 51..0
//   Extended  s 79, exp 78..64, integer bit 63, frac 62..0
constexpr FloatLayout kLayouts[] = {
    {31, 23, 30, -1, 0, 22},
    {47, 0, 7, -1, 8, 46},
    {63, 52, 62, -1, 0, 51},
    {79, 64, 78, 63, 0, 62},
};

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

BitRole bitRole(int typeIndex, int bit) {
    if (!isType(typeIndex)) return {};
    if (typeKind(typeIndex) == TypeKind::Integer) {
        const int top = typeSize(typeIndex) * 8 - 1;
        // The signed integer types carry a sign caption over their top bit.
        if (bit == top && captionLabels(typeIndex) != 0) return {FieldKind::Sign, top, true};
        return {FieldKind::Value, bit, false};
    }
    const FloatLayout& f = kLayouts[typeIndex];
    if (bit == f.signBit) return {FieldKind::Sign, 0, false};
    if (bit >= f.expLow && bit <= f.expHigh) return {FieldKind::Exponent, bit - f.expLow, false};
    if (bit == f.integerBit) return {FieldKind::IntegerBit, 0, false};
    return {FieldKind::Significand, bit - f.fracHigh - 1, false};
}

QString fieldName(FieldKind field) {
    switch (field) {
        case FieldKind::Sign: return QStringLiteral("знак");
        case FieldKind::Exponent: return QStringLiteral("порядок");
        case FieldKind::IntegerBit: return QStringLiteral("целый бит");
        case FieldKind::Significand: return QStringLiteral("мантисса");
        case FieldKind::Value: break;
    }
    return {};
}

QColor fieldColour(FieldKind field, const QColor& background) {
    const bool dark = luminance(background) < 0.18;
    switch (field) {
        case FieldKind::Sign: return QColor(dark ? 0xFFB4A9 : 0xA31515);
        case FieldKind::Exponent: return QColor(dark ? 0x8AB4F8 : 0x1F4EA8);
        case FieldKind::IntegerBit: return QColor(dark ? 0xD7AEFB : 0x6A1B9A);
        case FieldKind::Significand: return QColor(dark ? 0x81C995 : 0x1B6E20);
        case FieldKind::Value: break;
    }
    return {};
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace bitlayout::ui
