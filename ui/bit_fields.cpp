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
        if (bit == top && captionLabels(typeIndex) != 0) return {BitField::Sign, top, true};
        return {BitField::Value, bit, false};
    }
    const FloatLayout& f = kLayouts[typeIndex];
    if (bit == f.signBit) return {BitField::Sign, 0, false};
    if (bit >= f.expLow && bit <= f.expHigh) return {BitField::Exponent, bit - f.expLow, false};
    if (bit == f.integerBit) return {BitField::IntegerBit, 0, false};
    return {BitField::Significand, bit - f.fracHigh - 1, false};
}

QString fieldName(BitField field) {
    switch (field) {
        case BitField::Sign: return QStringLiteral("знак");
        case BitField::Exponent: return QStringLiteral("порядок");
        case BitField::IntegerBit: return QStringLiteral("целый бит");
        case BitField::Significand: return QStringLiteral("мантисса");
        case BitField::Value: break;
    }
    return {};
}

QColor fieldColour(BitField field, const QColor& background) {
    const bool dark = luminance(background) < 0.18;
    switch (field) {
        case BitField::Sign: return QColor(dark ? 0xFFB4A9 : 0xA31515);
        case BitField::Exponent: return QColor(dark ? 0x8AB4F8 : 0x1F4EA8);
        case BitField::IntegerBit: return QColor(dark ? 0xD7AEFB : 0x6A1B9A);
        case BitField::Significand: return QColor(dark ? 0x81C995 : 0x1B6E20);
        case BitField::Value: break;
    }
    return {};
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace bitlayout::ui
