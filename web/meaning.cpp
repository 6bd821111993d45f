/*
 * Turns a type's bytes into Russian lines of text, and a type into a map of its bits. The shown
 * bytes go through decode(), and the resulting Decoded feeds both the value line and the fields
 * line. A conversion line sets the typed text against what was stored, through integerWrap() for
 * integer types and through conversionError() for the others; an empty Line means there is nothing
 * to say. No state is kept between calls.
 */
#include "web/meaning.h"

#include <array>
#include <optional>

#include "core/meaning/conversion_error.h"
#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"

namespace bitlayout::web {

namespace {

// Longer exact values (an Extended holds up to 16,000 digits) are shown in
// their short form, the whole text beside it.
constexpr size_t kWholeValueLimit = 60;

constexpr std::string_view kMinus = "\u2212";  // the operator in formulas; numbers keep "-"

// Highest bit first, leading zeros kept: width 4 and raw 5 give 0101.
std::string bitsOf(const BitField& f) {
    std::string out;
    for (int b = f.width() - 1; b >= 0; --b) out += ((f.raw >> b) & 1u) != 0 ? '1' : '0';
    return out;
}

// The loop tests at its end, so 0 gives 0x0 and not a bare prefix. The lowest four bits come out
// first, hence the insertion at the front: 26 gives A, then 1A.
std::string hex(uint64_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return "0x" + out;
}

// Signs and separators are not counted, so -12.5 has 3 digits.
size_t digitCount(std::string_view text) {
    size_t n = 0;
    for (const char c : text) n += c >= '0' && c <= '9';
    return n;
}

// What a pattern is where it is not a plain number; empty for a normal
// number, a zero and an integer.
std::string_view classNote(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Subnormal: return "субнормальное число";
        case ValueClass::Denormal: return "денормализованное число";
        case ValueClass::PseudoDenormal: return "псевдоденормализованное число (порядок 0, целый бит 1)";
        // One class covers two patterns, told apart by whether the significand is 0.
        case ValueClass::Unnormal:
            return d.significand == 0 ? "псевдоноль (порядок не 0, все биты мантиссы 0)"
                                      : "ненормализованное число (порядок не 0, целый бит 0)";
        case ValueClass::ZeroWithFraction: return "ноль: при порядке 0 остальные биты не учитываются";
        case ValueClass::Infinity: return "бесконечность";
        case ValueClass::QuietNaN: return "тихое нечисло (NaN)";
        case ValueClass::SignallingNaN: return "сигнальное нечисло (NaN)";
        case ValueClass::Indefinite: return "неопределённость: тихое нечисло, которое даёт недопустимая операция";
        case ValueClass::PseudoInfinity: return "псевдобесконечность (целый бит 0)";
        case ValueClass::PseudoNaN: return "псевдонечисло (целый бит 0)";
        case ValueClass::Zero:
        case ValueClass::Normal:
        case ValueClass::Integer: return {};
    }
    return {};
}

Line valueLine(const Decoded& d, DecimalSeparator separator) {
    Line line{"Хранится: ", {}};
    const std::string_view note = classNote(d);
    if (d.value) {
        const std::string exact = exactDecimal(*d.value, separator);
        // The size takes in the sign and the separator too; a text of exactly 60 bytes is still
        // shown whole.
        if (exact.size() <= kWholeValueLimit) {
            line.text += exact;
        } else {
            line.text += shortForm(*d.value, separator) + " (цифр: " + std::to_string(digitCount(exact)) + ")";
            line.whole = exact;
        }
        if (!note.empty()) line.text += " · " + std::string(note);
    } else {
        // The note for an infinity carries no sign, so it is written here, ahead of the note.
        if (d.valueClass == ValueClass::Infinity) line.text += d.negative ? "-∞, " : "+∞, ";
        line.text += note;
        if (d.payload != 0) line.text += " · полезная нагрузка " + hex(d.payload);
    }
    if (d.invalidOperand) line.text += " · сопроцессор отвергает такой операнд";
    return line;
}

Line fieldsLine(const Decoded& d, DecimalSeparator separator) {
    if (typeKind(d.type) == TypeKind::Integer) {
        return {"без знака " + std::to_string(d.unsignedValue) + " · со знаком " + std::to_string(d.signedValue), {}};
    }
    std::string out;
    const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " · ") + part; };
    if (const auto sign = d.field(FieldKind::Sign)) add("знак " + bitsOf(*sign) + (d.negative ? " (−)" : " (+)"));
    if (const auto exponent = d.field(FieldKind::Exponent)) {
        std::string part = "порядок " + bitsOf(*exponent) + " = " + std::to_string(d.biasedExponent);
        // The subtraction of the bias is shown only for a nonzero number. A zero, an infinity or a
        // NaN gets the field's bits and their stored value alone.
        const bool zero = d.valueClass == ValueClass::Zero || d.valueClass == ValueClass::ZeroWithFraction;
        if (d.value && !zero) {
            // Where the field is 0 the exponent is that of the smallest normal.
            const int32_t used = d.exponent + d.bias;
            // With bias 127 and exponent -126 this adds "; 1 − 127 = -126", even where the field
            // itself was printed as 0.
            part += "; " + std::to_string(used) + " " + std::string(kMinus) + " " + std::to_string(d.bias) + " = " +
                    std::to_string(d.exponent);
        }
        add(part);
    }
    const auto fraction = d.field(FieldKind::Fraction);
    const bool explicitBit = d.field(FieldKind::IntegerBit).has_value();
    if (explicitBit) add("целый бит " + std::to_string(d.integerBit));
    // Where there is a value, the fraction stands behind its integer bit, stored or not: bit 1 and
    // fraction 010 read 1.010 with a point as separator. Otherwise the raw fraction bits are
    // listed by themselves.
    if (fraction && d.value) {
        std::string part = "мантисса " + std::to_string(d.integerBit) + std::string(separator.text()) + bitsOf(*fraction);
        if (!explicitBit) part += " (" + std::to_string(d.integerBit) + " перед запятой не хранится)";
        add(part);
    } else if (fraction) {
        add("дробная часть " + bitsOf(*fraction));
    }
    return {out, {}};
}

}  // namespace

std::vector<Line> meaningLines(TypeIndex type, std::span<const uint8_t> shown, DecimalSeparator separator) {
    const Decoded d = decode(type, shown);
    return {valueLine(d, separator), fieldsLine(d, separator)};
}

// For an integer type the stored number comes from the text by way of integerWrap(), and `shown`
// is not read; for the others `shown` is decoded and compared with the text.
Line conversionLine(TypeIndex type, std::span<const uint8_t> shown, std::string_view text, DecimalSeparator separator) {
    const std::string minus = " " + std::string(kMinus) + " ";
    if (typeKind(type) == TypeKind::Integer) {
        const std::optional<IntegerWrap> w = integerWrap(text, type);
        if (!w || w->error == 0) return {};
        const TypeRow& row = typeRow(type);
        const int bits = 8 * row.shown;
        // For 8 bits the range is -128…127 when read as signed and 0…255 when not. The shifts are
        // done in int64_t, so `bits` has to stay below 64.
        const int64_t low = row.signedRead ? -(int64_t{1} << (bits - 1)) : 0;
        const int64_t high = row.signedRead ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
        // The error is typed minus stored, and its sign picks the operator while its size is
        // printed bare. For an unsigned 8-bit type, 300 has error 256 and reads 300 − 256 = 44; -1
        // has error -256 and reads -1 + 256 = 255.
        const int64_t wrap = w->error < 0 ? -w->error : w->error;
        return {std::to_string(w->typed) + " не помещается в " + std::string(row.name) + " (" + std::to_string(low) +
                    "…" + std::to_string(high) + "): хранится " + std::to_string(w->typed) +
                    (w->error > 0 ? minus : " + ") + std::to_string(wrap) + " = " + std::to_string(w->stored),
                {}};
    }
    const Decoded d = decode(type, shown);
    // An infinity or a NaN has no number to measure a distance from.
    if (!d.value) return {};
    const std::optional<ConversionError> e = conversionError(text, separator, *d.value, d.ulpExp2);
    if (!e) return {};
    // The test is on the exact text, not on the short form, which may be rounded.
    if (e->exact == "0") return {"Ошибки перевода нет: хранится само введённое число.", {}};
    std::string line = "Ошибка перевода (введено" + minus + "хранится): " + e->shortForm;
    if (e->relative) line += " · относительная " + *e->relative;
    line += " · " + e->ulps + " ед. последнего разряда";
    // The whole text is filled in only where it differs from the short form already in the line.
    return {line, e->exact == e->shortForm ? std::string() : e->exact};
}

std::string fieldMap(TypeIndex type) {
    // Any bytes would do here: only the kinds and bit positions of the fields are used, not their
    // contents.
    const std::array<uint8_t, kGridCount> zero{};
    const Decoded d = decode(type, zero);
    const TypeRow& row = typeRow(type);
    std::string out(static_cast<size_t>(8 * row.shown), 'v');
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        // These letters have to agree with fieldLetter() in web/rows.cpp, which gives 'v' to the
        // remaining kinds as well.
        const char letter = f.kind == FieldKind::Sign ? 's' : f.kind == FieldKind::Exponent ? 'e' : f.kind == FieldKind::IntegerBit ? 'i'
                          : f.kind == FieldKind::Fraction ? 'f' : 'v';
        // The index is the bit number, so a field from bit 23 to bit 30 fills places 23 to 30.
        // highBit must lie below 8 * row.shown.
        for (int b = f.lowBit; b <= f.highBit; ++b) out[static_cast<size_t>(b)] = letter;
    }
    // The last letter is the highest shown bit, the sign of a signed integer; set after the loop,
    // it replaces what stood there.
    if (row.signedRead) out.back() = 's';
    return out;
}

}  // namespace bitlayout::web
