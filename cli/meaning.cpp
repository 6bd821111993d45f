#include "cli/meaning.h"

#include "cli/render.h"
#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"

namespace bitlayout::cli {

namespace {

// The class in the words the window and the sentences use: a Single or
// Double with exponent field 0 is subnormal, an Extended with exponent 0 and
// integer bit 0 denormal, and a NaN is "нечисло (NaN)".
std::string_view classWords(ValueClass c) {
    switch (c) {
        case ValueClass::Zero: return "ноль";
        case ValueClass::Subnormal: return "субнормальное число";
        case ValueClass::Normal: return "нормализованное число";
        case ValueClass::Infinity: return "бесконечность";
        case ValueClass::QuietNaN: return "тихое нечисло (NaN)";
        case ValueClass::SignallingNaN: return "сигнальное нечисло (NaN)";
        case ValueClass::Denormal: return "денормализованное число";
        case ValueClass::PseudoDenormal: return "псевдоденормализованное число";
        case ValueClass::Unnormal: return "ненормализованное число";
        case ValueClass::PseudoInfinity: return "псевдобесконечность";
        case ValueClass::PseudoNaN: return "псевдонечисло";
        case ValueClass::Indefinite: return "неопределённость, нечисло (NaN) недопустимой операции";
        case ValueClass::ZeroWithFraction: return "ноль (порядок 0, дробная часть ненулевая)";
        case ValueClass::Integer: return "целое число";
    }
    return {};
}

std::string_view fieldWords(FieldKind k) {
    switch (k) {
        case FieldKind::Sign: return "знак";
        case FieldKind::Exponent: return "порядок";
        case FieldKind::IntegerBit: return "целый бит";
        case FieldKind::Fraction: return "мантисса";
        case FieldKind::Bits: break;
    }
    return "биты";
}

std::string bitsOf(const BitField& f) {
    std::string out;
    for (int b = f.width() - 1; b >= 0; --b) out += ((f.raw >> b) & 1u) != 0 ? '1' : '0';
    return out;
}

// The whole significand, 1.f or 0.f, after the fraction's bits: with the
// hidden bit where the format keeps none (a subnormal's is 0), with the
// stored integer bit in Extended.
std::string significandText(const Decoded& d, DecimalSeparator sep) {
    const std::string_view words = d.field(FieldKind::IntegerBit)   ? "вся мантисса с целым битом: "
                                   : d.integerBit != 0 ? "вся мантисса со скрытой единицей: "
                                                       : "вся мантисса без скрытой единицы: ";
    return std::string(words) + shortForm(Dyadic{false, d.significand, -d.fractionBits}, sep);
}

bool isFloating(const Decoded& d) { return d.valueClass != ValueClass::Integer; }

std::string integerError(int64_t error, int64_t typed, DecimalSeparator sep, bool json) {
    const BigDecimal e = BigDecimal::fromInteger(error);
    const std::string exact = e.plainText(sep);
    if (!json) return exact;
    const std::string relative =
        typed == 0 ? std::string() : BigDecimal::ratio(e, BigDecimal::fromInteger(typed), kRatioDigits).roundedText(kRatioDigits, sep);
    // An integer type's last place is 1: the error in its units is the exact
    // error itself, never rounded.
    return "{\"exact\": " + jsonString(exact) + ", \"short\": " + jsonString(e.shortText(sep)) +
           ", \"relative\": " + (typed == 0 ? std::string("null") : jsonString(relative)) +
           ", \"ulps\": " + jsonString(exact) + "}";
}

}  // namespace

std::string meaningLines(const Decoded& d, DecimalSeparator sep) {
    // An integer's exact value is short already; a float's may have thousands of digits.
    std::string value = "нет конечного значения";
    if (d.value) value = isFloating(d) ? shortForm(*d.value, sep) : exactDecimal(*d.value, sep);
    std::string out = "значение: " + value + "\n";
    // An unnormal whose significand is all zeros has its own name, as in the window.
    const bool pseudoZero = d.valueClass == ValueClass::Unnormal && d.significand == 0;
    out += "класс: " + std::string(pseudoZero ? "псевдоноль" : classWords(d.valueClass));
    if (d.valueClass == ValueClass::QuietNaN || d.valueClass == ValueClass::SignallingNaN ||
        d.valueClass == ValueClass::PseudoNaN)
        out += ", полезная нагрузка " + std::to_string(d.payload);
    // "псевдобесконечность" is feminine; the other rejected classes are not.
    if (d.invalidOperand)
        out += d.valueClass == ValueClass::PseudoInfinity ? "; сопроцессор отвергает её как операнд"
                                                          : "; сопроцессор отвергает его как операнд";
    out += "\n";
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        out += std::string(fieldWords(f.kind)) + ": " + bitsOf(f);
        if (!d.value) {
            // An infinity or NaN: the fields hold no power and no significand.
        } else if (f.kind == FieldKind::Exponent) {
            // Exponent field 0 stands for 1 - bias where the format has subnormals.
            out += " = " + std::to_string(f.raw) + ", степень двойки " + std::to_string(d.exponent + d.bias) + " - " +
                   std::to_string(d.bias) + " = " + std::to_string(d.exponent);
        } else if (f.kind == FieldKind::Fraction) {
            out += "; " + significandText(d, sep);
        } else if (f.kind == FieldKind::Bits) {
            out += " = " + std::to_string(d.unsignedValue) + " без знака, " + std::to_string(d.signedValue) + " со знаком";
        }
        out += "\n";
    }
    return out;
}

std::string errorLine(const Decoded& d, std::string_view text, DecimalSeparator sep) {
    if (!isFloating(d)) {
        const std::optional<IntegerWrap> w = integerWrap(text, d.type);
        if (!w) return {};
        if (w->error == 0) return "ошибка перевода: 0\n";
        const std::string stored = w->stored < 0 ? "(" + std::to_string(w->stored) + ")" : std::to_string(w->stored);
        return "ошибка перевода: " + integerError(w->error, w->typed, sep, false) + " = " + std::to_string(w->typed) +
               " - " + stored + "\n";
    }
    if (!d.value) return {};
    const std::optional<ConversionError> e = conversionError(text, sep, *d.value, d.ulpExp2);
    if (!e) return {};
    // "; " between the numbers: with a decimal comma, "0, 0" would read as 0,0.
    std::string out = "ошибка перевода: " + e->shortForm;
    if (e->relative) out += "; относительная " + *e->relative;
    return out + "; " + e->ulps + " ед. последнего разряда\n";
}

std::string meaningJson(const Decoded& d, DecimalSeparator sep) {
    std::string out = ", \"value\": " + (d.value ? jsonString(exactDecimal(*d.value, sep)) : std::string("null"));
    out += ", \"short\": " + (d.value ? jsonString(shortForm(*d.value, sep)) : std::string("null"));
    out += ", \"class\": " + jsonString(valueClassName(d.valueClass));
    out += ", \"fields\": [";
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        if (i != 0) out += ", ";
        // The field's bits read as an unsigned number, as a string: a
        // 63-bit fraction is beyond the integers most JSON readers keep.
        out += "{\"name\": " + jsonString(fieldKindName(f.kind)) + ", \"bits\": " + jsonString(bitsOf(f)) +
               ", \"value\": " + jsonString(std::to_string(f.raw));
        // An infinity or NaN has no power and no significand.
        if (f.kind == FieldKind::Exponent) {
            if (d.value) out += ", \"power\": " + std::to_string(d.exponent);
            out += ", \"bias\": " + std::to_string(d.bias);
        }
        if (f.kind == FieldKind::Fraction && d.value)
            out += ", \"significand\": " + jsonString(exactDecimal(Dyadic{false, d.significand, -d.fractionBits}, sep));
        out += "}";
    }
    return out + "]";
}

std::string errorJson(const Decoded& d, std::string_view text, DecimalSeparator sep) {
    std::string out = ", \"error\": ";
    if (!isFloating(d)) {
        const std::optional<IntegerWrap> w = integerWrap(text, d.type);
        return out + (w ? integerError(w->error, w->typed, sep, true) : std::string("null"));
    }
    const std::optional<ConversionError> e = d.value ? conversionError(text, sep, *d.value, d.ulpExp2) : std::nullopt;
    if (!e) return out + "null";
    return out + "{\"exact\": " + jsonString(e->exact) + ", \"short\": " + jsonString(e->shortForm) +
           ", \"relative\": " + (e->relative ? jsonString(*e->relative) : std::string("null")) +
           ", \"ulps\": " + jsonString(e->ulps) + "}";
}

std::string noAnswerText(const Answer& a) {
    std::string out(a.sentence);
    if (a.reason != NoAnswer::Unreachable) return out;
    if (a.below.exists && a.above.exists)
        return out + " Соседние значения дают тексты " + a.below.text + " и " + a.above.text + ".";
    const ReachedNeighbour& n = a.below.exists ? a.below : a.above;
    if (n.exists) out += " Соседнее значение даёт текст " + n.text + ".";
    return out;
}

std::string answerCell(const Answer& a) { return a.found ? a.text : "— " + noAnswerText(a); }

std::string answerLine(const Answer& a) { return "ответ: " + answerCell(a) + "\n"; }

std::string answerJson(const Answer& a) {
    if (a.found) return ", \"answer\": " + jsonString(a.text);
    return ", \"answer\": null, \"no_answer\": " + jsonString(noAnswerText(a));
}

}  // namespace bitlayout::cli
