/*
 * Explains a decoded bit pattern in Russian: its value, its class, what each field says, and how
 * far the stored number lies from the typed one. The lines are built from a Decoded, and
 * errorLines also takes the typed text, which integerWrap or conversionError compares with what is
 * stored. Numbers are printed exactly where they fit; a long one is cut in `text` and kept in
 * `whole`, so a face can open it. Infinities, NaNs and a Real with exponent 0 are sorted out
 * before any formula is written, because the usual reading of exponent and significand does not
 * hold for them.
 */
#include "explain/meaning.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"
#include "explain/words.h"

namespace bitlayout::explain {

namespace {

size_t characters(std::string_view s) {
    size_t n = 0;
    // Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. A
    // Cyrillic letter is two bytes and "∞" three, yet each counts as one, so a limit means the
    // same length in any script.
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

size_t digitsIn(std::string_view s) {
    size_t n = 0;
    // Signs and separators are left out, so "-0.125" counts 4 digits.
    for (const char c : s) n += c >= '0' && c <= '9';
    return n;
}

Line numberLine(LineKind kind, const std::string& head, const Dyadic& v, DecimalSeparator separator) {
    // The qualification is needed: inside this unnamed namespace the plain name finds this
    // overload and hides the one that takes ready strings.
    return explain::numberLine(kind, head, exactDecimal(v, separator), shortForm(v, separator));
}

bool isFloating(const Decoded& d) { return d.valueClass != ValueClass::Integer; }

// The parts one after another, in one allocation: an error's every digit
// may be a megabyte.
std::string joined(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (const std::string_view p : parts) size += p.size();
    std::string out;
    out.reserve(size);
    for (const std::string_view p : parts) out += p;
    return out;
}

// An exponent of all ones marks an infinity or a NaN: no power of two and
// no significand. Real has no such patterns (its exponent byte 255 is a power).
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

// Real: an exponent byte of 0 is zero, whatever the other bits hold.
bool realZero(const Decoded& d) { return d.type == TypeIndex::Real && d.biasedExponent == 0; }

// How a field's line joins its bits to what they say.
std::string_view connector(FieldKind kind) {
    switch (kind) {
        case FieldKind::Sign: return " (";
        case FieldKind::Fraction: return "; ";
        default: return " = ";
    }
}

}  // namespace

Line numberLine(LineKind kind, const std::string& head, const std::string& every, const std::string& shortText) {
    Line line{kind, head + every, {}};
    // The limit covers the head as well as the number. A line that fits leaves `whole` empty,
    // which Line::full() takes to mean that `text` is complete.
    if (characters(line.text) <= kWholeLineLimit) return line;
    line.whole = line.text;
    // The count is taken from the exact number, not from the short form shown beside it, so the
    // reader learns how many digits were cut.
    line.text = head + shortText + " (" + digitCount(static_cast<int64_t>(digitsIn(every))) + ")";
    return line;
}

std::string fieldMeaning(const Decoded& d, const BitField& f, DecimalSeparator separator) {
    switch (f.kind) {
        case FieldKind::Sign: return d.negative ? "минус" : "плюс";
        case FieldKind::Exponent: {
            const std::string field = std::to_string(f.raw);
            // This test and the next come before the formula, since neither pattern has a power of
            // two to show.
            if (allOnesExponent(d)) return field + ": все единицы, степени двойки нет";
            if (realZero(d)) return field + ": при порядке 0 число равно нулю, какими бы ни были остальные биты";
            // The first term is worked back from the exponent, not copied from the field. For a
            // Single, a field of 130 gives "130 - 127 = 3", while a field of 0 has the exponent
            // -126 and gives "1 - 127 = -126".
            const std::string formula = std::to_string(d.exponent + d.bias) + " - " + std::to_string(d.bias) + " = " +
                                        std::to_string(d.exponent);
            // The field 0 of a format with subnormals counts as 1.
            if (f.raw == 0) return field + ", считается как 1: степень двойки " + formula;
            return field + ", степень двойки " + formula;
        }
        // The empty meaning makes fieldLine print the bit alone; its share in the number is told
        // with the fraction.
        case FieldKind::IntegerBit: return {};
        case FieldKind::Fraction: {
            if (!d.value || allOnesExponent(d)) return {};
            if (realZero(d)) return "не учитывается: порядок 0";
            // A format that stores its integer bit is recognised first, whatever that bit holds.
            // Only for the others does a nonzero integerBit mean a hidden one, and zero mean that
            // there is none.
            const std::string_view words = d.field(FieldKind::IntegerBit) ? "вся мантисса с целым битом: "
                                           : d.integerBit != 0           ? "вся мантисса со скрытой единицей: "
                                                                         : "вся мантисса без скрытой единицы: ";
            // The significand is an integer holding the fraction and the bit before it, so
            // dividing by 2^fractionBits puts the point back. For 1.5 in Single it is 12582912,
            // and 12582912 / 2^23 = 1.5. The sign is left out because the sign field tells it.
            return std::string(words) + shortForm(Dyadic{false, d.significand, -d.fractionBits}, separator);
        }
        case FieldKind::Bits:
            // Both readings are given whatever the type's own signedness: eight bits all set read
            // as 255 and as -1.
            return std::to_string(d.unsignedValue) + " без знака, " + std::to_string(d.signedValue) + " со знаком";
    }
    return {};
}

namespace {

std::string fieldLine(const Decoded& d, const BitField& f, DecimalSeparator separator) {
    std::string out = std::string(fieldName(f.kind)) + ": " + fieldBits(f);
    const std::string meaning = fieldMeaning(d, f, separator);
    if (meaning.empty()) return out;
    out += std::string(connector(f.kind)) + meaning;
    // connector opened a parenthesis for the sign, and it is closed here; the two must change
    // together.
    return f.kind == FieldKind::Sign ? out + ")" : out;
}

}  // namespace

std::array<std::string_view, 4> fieldTableHeadings() { return {"Поле", "Биты", "Номера битов", "Что значат"}; }

Line valueLine(const Decoded& d, DecimalSeparator separator) {
    const std::string head = "значение: ";
    if (d.value) return numberLine(LineKind::Value, head, *d.value, separator);
    // An infinity has no finite value, so it is caught between the stored numbers above and the
    // patterns that hold no number below.
    if (d.valueClass == ValueClass::Infinity) return {LineKind::Value, head + (d.negative ? "-∞" : "+∞"), {}};
    return {LineKind::Value, head + "нет, эти биты не хранят числа", {}};
}

Line classLine(const Decoded& d) {
    std::string out = "класс: " + className(d);
    // Only these three classes show a payload; an indefinite is named by its class alone.
    if (d.valueClass == ValueClass::QuietNaN || d.valueClass == ValueClass::SignallingNaN ||
        d.valueClass == ValueClass::PseudoNaN)
        out += ", полезная нагрузка " + std::to_string(d.payload);
    // "псевдобесконечность" is feminine; the other refused classes are not.
    if (d.invalidOperand)
        out += d.valueClass == ValueClass::PseudoInfinity ? "; сопроцессор отвергает её как операнд"
                                                          : "; сопроцессор отвергает его как операнд";
    return {LineKind::Class, out, {}};
}

Lines fieldLines(const Decoded& d, DecimalSeparator separator) {
    Lines out;
    // Only the first fieldCount entries of the array belong to the pattern.
    for (int i = 0; i < d.fieldCount; ++i)
        out.push_back({LineKind::Field, fieldLine(d, d.fields[static_cast<size_t>(i)], separator), {}});
    return out;
}

Lines meaningLines(const Decoded& d, DecimalSeparator separator) {
    // Value and class come first, then one line for each field in the order of the decoded fields.
    Lines out{valueLine(d, separator), classLine(d)};
    for (Line& l : fieldLines(d, separator)) out.push_back(std::move(l));
    return out;
}

// Returns nothing when there is no error to speak of, one line when the typed number is stored
// exactly, and otherwise two: the signed error, then the same in words. Integer types wrap around
// and are handled apart from floating ones, which round.
Lines errorLines(const Decoded& d, std::string_view typed, DecimalSeparator separator) {
    const Line none{LineKind::Error, "ошибка перевода: 0 — хранится само введённое число", {}};
    if (!isFloating(d)) {
        const std::optional<IntegerWrap> w = integerWrap(typed, d.type);
        if (!w) return {};
        if (w->error == 0) return {none};
        // The error is stored minus typed, so its sign picks the operation in the sentence and the
        // magnitude is printed after it. With 195 typed into a ShortInt the error is -256, giving
        // "195 - 256 = -61"; -1 in an unsigned byte has the error 256, giving "-1 + 256 = 255".
        const int64_t wrap = w->error < 0 ? -w->error : w->error;
        return {{LineKind::Error, "ошибка перевода (хранится - введено): " + std::to_string(w->error), {}},
                {LineKind::Error,
                 std::to_string(w->typed) + " не помещается в " + std::string(typeName(d.type)) + " (" +
                     typeRange(d.type) + "): хранится " + std::to_string(w->typed) + (w->error < 0 ? " - " : " + ") +
                     std::to_string(wrap) + " = " + std::to_string(w->stored),
                 {}}};
    }
    // An infinity or a NaN has no distance from the typed number.
    if (!d.value) return {};
    const std::optional<ConversionError> e = conversionError(typed, separator, *d.value, d.ulpExp2);
    if (!e) return {};
    // The comparison uses the exact text, so a tiny error is not taken for none. It also ensures
    // that the code below has a nonzero number with a sign to read.
    if (e->exact == "0") return {none};
    // "; " between the figures: with a decimal comma, "0, 0" would read as 0,0.
    const std::string head = "ошибка перевода (хранится - введено): ";
    std::string tail;
    // The relative error is optional, and its part of the line drops out when there is none.
    if (e->relative) tail += "; относительная " + *e->relative;
    tail += "; " + e->ulps + " ед. последнего разряда";
    Lines out(2);
    out[0] = {LineKind::Error, joined({head, e->shortForm, tail}), {}};
    // `whole` is filled only when the short form differs, as Line expects. The tail is the same in
    // both, so opening the line changes just the first figure.
    if (e->shortForm != e->exact) out[0].whole = joined({head, e->exact, tail});
    // The sign moves from the number into words, so a leading minus is cut from both forms. 0.1 in
    // Single is stored as 0.100000001490116…, a positive error, and reads "больше введённого". The
    // views point into the strings of `e`, and joined copies them before it goes out of scope.
    const bool larger = e->exact[0] != '-';
    const std::string_view magnitude = std::string_view(e->shortForm).substr(larger ? 0 : 1);
    const std::string_view wholeMagnitude = std::string_view(e->exact).substr(larger ? 0 : 1);
    const std::string_view words = larger ? " больше введённого" : " меньше введённого";
    out[1] = {LineKind::Error, joined({"хранится на ", magnitude, words}), {}};
    if (magnitude != wholeMagnitude) out[1].whole = joined({"хранится на ", wholeMagnitude, words});
    return out;
}

}  // namespace bitlayout::explain
