#include "ui/meaning_text.h"

#include <QStringList>
#include <string>

#include "core/conversion_error.h"
#include "core/exact_decimal.h"

namespace bitlayout::ui {

namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString name(TypeIndex t) { return fromUtf8(typeName(t)); }
QString separatorText(DecimalSeparator s) { return fromUtf8(s.text()); }

// The type's range, for the wrap sentence: Byte 0…255, ShortInt -128…127.
void range(TypeIndex t, int64_t& lowest, int64_t& highest) {
    const int bits = typeSize(t) * 8;
    lowest = typeRow(t).signedRead ? -(int64_t{1} << (bits - 1)) : 0;
    highest = (typeRow(t).signedRead ? int64_t{1} << (bits - 1) : int64_t{1} << bits) - 1;
}

}  // namespace

QString fieldBits(const BitField& f) {
    QString out;
    for (int i = f.width() - 1; i >= 0; --i) out += ((f.raw >> i) & 1) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString significandBits(const Decoded& d, DecimalSeparator separator) {
    QString out = QString::number(d.integerBit) + separatorText(separator);
    for (int i = d.fractionBits - 1; i >= 0; --i) out += ((d.fraction >> i) & 1) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString className(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Zero: return QStringLiteral("нуль");
        case ValueClass::Subnormal: return QStringLiteral("субнормальное");
        case ValueClass::Normal: return QStringLiteral("нормальное");
        case ValueClass::Infinity: return QStringLiteral("бесконечность");
        case ValueClass::QuietNaN: return QStringLiteral("тихое нечисло (NaN)");
        case ValueClass::SignallingNaN: return QStringLiteral("сигнальное нечисло (NaN)");
        case ValueClass::Denormal: return QStringLiteral("денормализованное");
        case ValueClass::PseudoDenormal: return QStringLiteral("псевдоденормализованное");
        case ValueClass::Unnormal:
            return d.significand == 0 ? QStringLiteral("псевдонуль") : QStringLiteral("ненормализованное");
        case ValueClass::PseudoInfinity: return QStringLiteral("псевдобесконечность");
        case ValueClass::PseudoNaN: return QStringLiteral("псевдонечисло");
        case ValueClass::Indefinite: return QStringLiteral("неопределённость (NaN)");
        case ValueClass::ZeroWithFraction: return QStringLiteral("нуль (порядок 0, хотя дробь не нулевая)");
        case ValueClass::Integer: break;
    }
    return QStringLiteral("целое");
}

QString wrapSentence(TypeIndex type, int64_t typed, int64_t stored) {
    if (typed == stored) return {};
    int64_t lowest = 0, highest = 0;
    range(type, lowest, highest);
    const int64_t error = typed - stored;
    const QString op = error > 0 ? QStringLiteral(" − ") : QStringLiteral(" + ");
    return QStringLiteral("%1 не помещается в %2 (%3…%4): хранится %1%5%6 = %7")
        .arg(typed)
        .arg(name(type))
        .arg(lowest)
        .arg(highest)
        .arg(op)
        .arg(error > 0 ? error : -error)
        .arg(stored);
}

LineText valueText(const Decoded& d, DecimalSeparator separator, std::optional<std::string_view> typed) {
    LineText out;
    if (!d.value) {
        out.whole = QStringLiteral("Не число: ") + className(d) + QLatin1Char('.');
        out.brief = out.whole;
        return out;
    }
    if (typeKind(d.type) == TypeKind::Integer) {
        out.whole = QStringLiteral("Хранится: ") + (typeRow(d.type).signedRead ? QString::number(d.signedValue) : QString::number(d.unsignedValue));
        if (typed) {
            if (const std::optional<IntegerWrap> w = integerWrap(*typed, d.type)) {
                const QString wrap = wrapSentence(d.type, w->typed, w->stored);
                if (!wrap.isEmpty()) out.whole = wrap;
            }
        }
        out.brief = out.whole;
        return out;
    }
    const QString exact = fromUtf8(exactDecimal(*d.value, separator));
    const QString brief = fromUtf8(shortForm(*d.value, separator));
    out.whole = QStringLiteral("Хранится: ") + exact;
    out.brief = QStringLiteral("Хранится: ") + brief;
    if (typed) {
        if (const std::optional<ConversionError> e = conversionError(*typed, separator, *d.value, d.ulpExp2)) {
            const QString relative = e->relative ? fromUtf8(*e->relative) : QString();
            out.whole += QStringLiteral(" · ошибка перевода ") + fromUtf8(e->exact) + QStringLiteral(" (") +
                         fromUtf8(e->shortForm) + (relative.isEmpty() ? QString() : QStringLiteral(", относительная ") + relative) +
                         QStringLiteral(", ") + fromUtf8(e->ulps) + QStringLiteral(" ед. последнего разряда)");
            out.brief += QStringLiteral(" · ошибка ") + fromUtf8(e->ulps) + QStringLiteral(" ед. посл. разряда") +
                         (relative.isEmpty() ? QString() : QStringLiteral(" (отн. ") + relative + QLatin1Char(')'));
        }
    }
    return out;
}

LineText fieldsText(const Decoded& d, DecimalSeparator separator) {
    LineText out;
    if (typeKind(d.type) == TypeKind::Integer) {
        out.whole = QStringLiteral("без знака %1 · со знаком %2").arg(d.unsignedValue).arg(d.signedValue);
        out.brief = out.whole;
        return out;
    }
    QStringList whole, brief;
    const std::optional<BitField> exponent = d.field("exponent");
    whole << QStringLiteral("знак %1 (%2)").arg(d.negative ? 1 : 0).arg(d.negative ? QStringLiteral("−") : QStringLiteral("+"));
    brief << whole.back();
    if (exponent) {
        const QString bits = fieldBits(*exponent);
        // The exponent field 0 of a subnormal counts as 1 (Real has none: its 0 is zero).
        const bool asOne = d.biasedExponent == 0 && static_cast<int64_t>(d.exponent) == 1 - int64_t{d.bias};
        const QString biased = asOne ? QStringLiteral("0, считается как 1") : QString::number(d.biasedExponent);
        const QString sum = QStringLiteral("%1 − %2 = %3").arg(biased).arg(d.bias).arg(d.exponent);
        whole << QStringLiteral("порядок ") + bits + QStringLiteral("₂ = ") + sum;
        brief << QStringLiteral("порядок %1").arg(sum);
    }
    const QString sig = significandBits(d, separator);
    whole << QStringLiteral("мантисса ") + sig + QStringLiteral("₂");
    brief << QStringLiteral("мантисса ") + sig.left(12) + QStringLiteral("…₂");
    if (d.field("integer")) {
        whole.last() += QStringLiteral(" (целый бит %1)").arg(d.integerBit);
        brief.last() += QStringLiteral(" (целый бит %1)").arg(d.integerBit);
    }
    if (d.valueClass != ValueClass::Normal) {
        QString c = className(d);
        if (d.invalidOperand) c += QStringLiteral(", сопроцессор отвергает");
        whole << c;
        brief << c;
    }
    out.whole = whole.join(QStringLiteral(" · "));
    out.brief = brief.join(QStringLiteral(" · "));
    return out;
}

}  // namespace bitlayout::ui
