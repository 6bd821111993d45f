/*
 * Turns an already computed set of accepted numbers into one Russian sentence for display.
 * acceptedLine picks the wording by kind: a fixed sentence for none, a residue class for wrapping
 * integers, or an interval whose ends are formatted by endText.
 */
#include "explain/accepted_text.h"


namespace bitlayout::explain {

namespace {

std::string endsSaid(const Accepted& a) {
    if (a.low.closed && a.high.closed) return "оба конца входят";
    if (!a.low.closed && !a.high.closed) return "концы не входят";
    return a.low.closed ? "левый конец входит, правый нет" : "левый конец не входит, правый входит";
}

// A limit below 1 means not even one-digit texts are covered at the ends, so the sentence says
// that instead of naming a digit count.
std::string textsSaid(int digits) {
    if (digits < 1) return "у концов даже тексты из одной цифры дают другие биты";
    return "для текстов до " + std::to_string(digits) + (digits == 1 ? " значащей цифры" : " значащих цифр");
}

std::string interval(const Accepted& a, bool whole, DecimalSeparator sep) {
    return "Эти биты хранят все числа от " + endText(a.low, whole, sep) + " до " + endText(a.high, whole, sep) + ", " +
           endsSaid(a) + " (" + textsSaid(a.digits) + ").";
}

// In a comma locale "44, 300" reads as a number: the figures are listed
// with "; ".
std::string wrap(const Accepted& a) {
    // Both bounds count: from -212 to 300 with modulus 256 gives 512 / 256 + 1 = 3 numbers.
    const int64_t count = (a.highest - a.lowest) / a.modulus + 1;
    if (count == 1) return "Эти биты хранит только число " + std::to_string(a.value) + ".";
    // C++ remainders take the dividend's sign, so -212 % 256 is -212; adding 256 and reducing
    // again gives 44.
    const int64_t rest = ((a.value % a.modulus) + a.modulus) % a.modulus;
    std::string examples = std::to_string(a.value);
    // The neighbours one modulus away are listed only if they stay within the bounds.
    for (const int64_t v : {a.value + a.modulus, a.value - a.modulus})
        if (v >= a.lowest && v <= a.highest) examples += "; " + std::to_string(v);
    return "Эти биты хранят все целые числа от " + std::to_string(a.lowest) + " до " + std::to_string(a.highest) +
           ", дающие при делении на " + std::to_string(a.modulus) + " остаток " + std::to_string(rest) + ": " +
           examples + (count > 3 ? "; …" : ".");
}

}  // namespace

std::string endText(const AcceptedEnd& end, bool whole, DecimalSeparator separator) {
    // The sign of a negative zero is carried by a flag, so it must be tested before the value is
    // formatted.
    if (end.negativeZero) return "-0";
    return whole ? end.value.plainText(separator) : end.value.shortText(separator);
}

Line acceptedLine(const Accepted& a, DecimalSeparator separator) {
    switch (a.kind) {
        case AcceptedKind::None: return {LineKind::Accepted, "Эти биты не хранит ни одно число.", {}};
        case AcceptedKind::Wrap: return {LineKind::Accepted, wrap(a), {}};
        case AcceptedKind::Interval: break;
    }
    Line l{LineKind::Accepted, interval(a, false, separator), interval(a, true, separator)};
    // An empty whole tells that the short form already shows every digit.
    if (l.whole == l.text) l.whole.clear();
    return l;
}

Line acceptedLine(int typeIndex, std::span<const uint8_t> shown, DecimalSeparator separator) {
    return acceptedLine(acceptedNumbers(typeIndex, shown), separator);
}

}  // namespace bitlayout::explain
