/*
 * Puts a Decoded value into Russian words, each line as a whole and a brief form. valueText tells
 * the stored value and, given the typed text, adds the conversion error or replaces the line with
 * wrapSentence. fieldsText joins what fieldMeaning says of the single fields and ends with
 * className where the value is not normal. The functions share no state: each builds its strings
 * from its arguments, so they can be called in any order.
 */
#include "ui/meaning_text.h"

#include <QStringList>
#include <string>

#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"

namespace bitlayout::ui {

namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString name(TypeIndex t) { return fromUtf8(typeName(t)); }
QString separatorText(DecimalSeparator s) { return fromUtf8(s.text()); }

// The type's range, for the wrap sentence: Byte 0…255, ShortInt -128…127.
void range(TypeIndex t, int64_t& lowest, int64_t& highest) {
    // With n bits a signed type spans -2^(n-1) to 2^(n-1) - 1 and an unsigned one 0 to 2^n - 1.
    // The unsigned shift needs n to be at most 62 to fit int64_t.
    const int bits = typeSize(t) * 8;
    lowest = typeRow(t).signedRead ? -(int64_t{1} << (bits - 1)) : 0;
    highest = (typeRow(t).signedRead ? int64_t{1} << (bits - 1) : int64_t{1} << bits) - 1;
}

// An exponent of all ones marks an infinity or a NaN: no power of two, no
// significand. Real has no such patterns (its exponent byte 255 is a power).
bool allOnesExponent(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Infinity:
        case ValueClass::QuietNaN:
        case ValueClass::SignallingNaN:
        case ValueClass::PseudoInfinity:
        case ValueClass::PseudoNaN:
        case ValueClass::Indefinite: return true;
        default: return false;
    }
}

}  // namespace

QString fieldBits(const BitField& f) {
    QString out;
    // Goes from the top bit down over the full width, so leading zeros stay: raw 5 in a width of 8
    // gives 00000101.
    for (int i = f.width() - 1; i >= 0; --i) out += ((f.raw >> i) & 1) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString significandBits(const Decoded& d, DecimalSeparator separator) {
    // Integer bit 1 with the 4 fraction bits of 9 gives 1.1001; trailing zeros are kept, so the
    // length shows the field's width.
    QString out = QString::number(d.integerBit) + separatorText(separator);
    for (int i = d.fractionBits - 1; i >= 0; --i) out += ((d.fraction >> i) & 1) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

QString className(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Zero: return QStringLiteral("ноль");
        case ValueClass::Subnormal: return QStringLiteral("субнормальное");
        case ValueClass::Normal: return QStringLiteral("нормализованное");
        case ValueClass::Infinity: return QStringLiteral("бесконечность");
        case ValueClass::QuietNaN: return QStringLiteral("тихое нечисло (NaN)");
        case ValueClass::SignallingNaN: return QStringLiteral("сигнальное нечисло (NaN)");
        case ValueClass::Denormal: return QStringLiteral("денормализованное");
        case ValueClass::PseudoDenormal: return QStringLiteral("псевдоденормализованное");
        case ValueClass::Unnormal:
            return d.significand == 0 ? QStringLiteral("псевдоноль") : QStringLiteral("ненормализованное");
        case ValueClass::PseudoInfinity: return QStringLiteral("псевдобесконечность");
        case ValueClass::PseudoNaN: return QStringLiteral("псевдонечисло");
        case ValueClass::Indefinite: return QStringLiteral("неопределённость (NaN)");
        case ValueClass::ZeroWithFraction: return QStringLiteral("ноль (порядок 0, хотя дробь ненулевая)");
        // The switch has no default, so a compiler can warn when an enumerator is not handled;
        // Integer leaves it for the return below.
        case ValueClass::Integer: break;
    }
    return QStringLiteral("целое");
}

QString wrapSentence(TypeIndex type, int64_t typed, int64_t stored) {
    // valueText relies on the empty result to keep its plain sentence when the number fits.
    if (typed == stored) return {};
    int64_t lowest = 0, highest = 0;
    range(type, lowest, highest);
    // The sign of the difference picks the operator, and the amount is then printed without a
    // sign. Byte 300 stored as 44 differs by 256 and reads 300 − 256 = 44; ShortInt -200 stored as
    // 56 differs by -256 and reads -200 + 256 = 56.
    const int64_t error = typed - stored;
    const QString op = error > 0 ? QStringLiteral(" − ") : QStringLiteral(" + ");
    // Each arg() fills the lowest marker left, wherever it occurs, so the calls must stay in the
    // markers' order; %1 stands twice and both take the typed number.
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
    // Must come first: the floating part below dereferences d.value. Nothing was stored that an
    // error could be measured against, so `typed` is not used here.
    if (!d.value) {
        // An infinity is no NaN: it has a sign and compares with numbers.
        out.whole = QStringLiteral("Хранится: ") + (d.valueClass == ValueClass::Infinity
                                                        ? (d.negative ? QStringLiteral("−∞") : QStringLiteral("+∞")) +
                                                              QStringLiteral(" (бесконечность)")
                                                        : className(d));
        out.brief = out.whole;
        return out;
    }
    if (typeKind(d.type) == TypeKind::Integer) {
        out.whole = QStringLiteral("Хранится: ") + (typeRow(d.type).signedRead ? QString::number(d.signedValue) : QString::number(d.unsignedValue));
        if (typed) {
            // The wrap sentence replaces the plain one instead of following it, since it already
            // ends with the stored number. No wrap, or an empty sentence, leaves the plain one.
            if (const std::optional<IntegerWrap> w = integerWrap(*typed, d.type)) {
                const QString wrap = wrapSentence(d.type, w->typed, w->stored);
                if (!wrap.isEmpty()) out.whole = wrap;
            }
        }
        out.brief = out.whole;
        return out;
    }
    // The whole carries the exact decimal expansion and the brief the short form; this is where
    // the two start to differ.
    const QString exact = fromUtf8(exactDecimal(*d.value, separator));
    const QString brief = fromUtf8(shortForm(*d.value, separator));
    out.whole = QStringLiteral("Хранится: ") + exact;
    out.brief = QStringLiteral("Хранится: ") + brief;
    if (typed) {
        if (const std::optional<ConversionError> e = conversionError(*typed, separator, *d.value, d.ulpExp2)) {
            // The relative error can be absent; the empty string then drops its part from both
            // forms.
            const QString relative = e->relative ? fromUtf8(*e->relative) : QString();
            // "; " between the figures: a comma would read as a decimal comma.
            out.whole += QStringLiteral(" · ошибка перевода ") + fromUtf8(e->exact) + QStringLiteral(" (") +
                         fromUtf8(e->shortForm) + (relative.isEmpty() ? QString() : QStringLiteral("; относительная ") + relative) +
                         QStringLiteral("; ") + fromUtf8(e->ulps) + QStringLiteral(" ед. последнего разряда)");
            // The brief leaves out the absolute error, both exact and short, and keeps the units
            // in the last place and the relative error.
            out.brief += QStringLiteral(" · ошибка ") + fromUtf8(e->ulps) + QStringLiteral(" ед. посл. разряда") +
                         (relative.isEmpty() ? QString() : QStringLiteral(" (отн. ") + relative + QLatin1Char(')'));
        }
    }
    return out;
}

LineText fieldMeaning(const Decoded& d, const BitField& f, DecimalSeparator separator) {
    if (f.kind == FieldKind::Sign) {
        const QString s = d.negative ? QStringLiteral("минус") : QStringLiteral("плюс");
        return {s, s};
    }
    if (f.kind == FieldKind::Exponent) {
        QString e;
        // The order of the tests matters. Real's zero exponent also matches the test after it, and
        // the last branch would print a false sum for a field of 0: a Single subnormal would read
        // 0 − 127 = -126.
        if (allOnesExponent(d))
            e = QStringLiteral("%1: все единицы, степени двойки нет").arg(d.biasedExponent);
        else if (d.biasedExponent == 0 && d.type == TypeIndex::Real)
            e = QStringLiteral("0: ноль, какой бы ни была мантисса");
        else if (d.biasedExponent == 0)  // a zero or subnormal: the field 0 counts as 1
            e = QStringLiteral("0, считается как 1 − %1 = %2").arg(d.bias).arg(d.exponent);
        else
            e = QStringLiteral("%1 − %2 = %3").arg(d.biasedExponent).arg(d.bias).arg(d.exponent);
        return {e, e};
    }
    if (f.kind == FieldKind::IntegerBit) {
        const QString i = QStringLiteral("целая часть мантиссы");
        return {i, i};
    }
    if (f.kind == FieldKind::Fraction) {
        if (allOnesExponent(d)) {
            // Single and Double hide no 1 here; Extended stores its integer bit.
            const QString head = d.field(FieldKind::IntegerBit) ? QStringLiteral("дробь ") : QStringLiteral("скрытой единицы нет, дробь ");
            // The brief keeps the first 10 bits: a Single's 23 become 10 and an ellipsis.
            const QString bits = fieldBits(f);
            return {head + bits + QStringLiteral("₂"), head + bits.left(10) + QStringLiteral("…₂")};
        }
        const QString sig = significandBits(d, separator);
        // With a separator of one character, 12 characters are the integer bit, the separator and
        // 10 fraction bits, as many fraction bits as in the brief above.
        return {QStringLiteral("мантисса ") + sig + QStringLiteral("₂"), QStringLiteral("мантисса ") + sig.left(12) + QStringLiteral("…₂")};
    }
    // Whatever kind is left gets both integer readings of the same bits: the byte 11001000 reads
    // 200 without a sign and -56 with one.
    const QString v = QStringLiteral("без знака %1 · со знаком %2").arg(d.unsignedValue).arg(d.signedValue);
    return {v, v};
}

LineText fieldsText(const Decoded& d, DecimalSeparator separator) {
    if (typeKind(d.type) == TypeKind::Integer) return fieldMeaning(d, d.fields[0], separator);
    QStringList whole, brief;
    // Appends to both lists or to neither, so whole and brief keep the same parts in the same
    // order; a field the type lacks is skipped.
    const auto add = [&](FieldKind name, const QString& wholeHead, const QString& briefHead) {
        const std::optional<BitField> f = d.field(name);
        if (!f) return;
        const LineText m = fieldMeaning(d, *f, separator);
        whole << wholeHead + m.whole;
        brief << briefHead + m.brief;
    };
    const QString sign = QStringLiteral("знак %1 (").arg(d.negative ? 1 : 0);
    // Relies on the sign being the first field of a floating type.
    whole << sign + fieldMeaning(d, d.fields[0], separator).whole + QLatin1Char(')');
    brief << whole.back();
    // Looked up here because the heading needs the field's bits. For a Single 1.0 the whole reads
    // 01111111₂ = 127 − 127 = 0 after the word, and the brief leaves the bits out.
    if (const std::optional<BitField> e = d.field(FieldKind::Exponent))
        add(FieldKind::Exponent, QStringLiteral("порядок ") + fieldBits(*e) + QStringLiteral("₂ = "), QStringLiteral("порядок "));
    add(FieldKind::Fraction, {}, {});
    // Only a type that stores its integer bit gets this note. It is added to the last part, so it
    // must directly follow the fraction; later it would land on the class.
    if (d.field(FieldKind::IntegerBit)) {
        whole.last() += QStringLiteral(" (целый бит %1)").arg(d.integerBit);
        brief.last() += QStringLiteral(" (целый бит %1)").arg(d.integerBit);
    }
    if (d.valueClass != ValueClass::Normal) {
        QString c = className(d);
        if (d.invalidOperand) c += QStringLiteral(", сопроцессор отвергает");
        whole << c;
        brief << c;
    }
    LineText out;
    out.whole = whole.join(QStringLiteral(" · "));
    out.brief = brief.join(QStringLiteral(" · "));
    return out;
}

}  // namespace bitlayout::ui
