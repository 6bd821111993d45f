/*
 * Turns decoded facts about a value into output text: plain rows for a person, fragments of one
 * JSON object for a program. The JSON builders return members that begin with a comma, so the
 * caller must have opened the object and written a first member before it appends them, and must
 * close the object itself. A fact that does not exist goes out as null instead of being left to
 * the reader to infer. The functions share no state, so the caller alone decides the order of the
 * keys.
 */
#include "cli/meaning.h"

#include "cli/render.h"
#include "core/meaning/conversion_error.h"
#include "core/text/exact_decimal.h"
#include "explain/accepted_text.h"
#include "explain/answer_text.h"
#include "explain/words.h"

namespace bitlayout::cli {

namespace {

// The null stands without quotes, so a reader can tell a missing figure from a text.
std::string nullable(const std::optional<std::string>& s) { return s ? jsonString(*s) : std::string("null"); }

}  // namespace

std::string rows(const explain::Lines& lines) {
    std::string out;
    for (const explain::Line& l : lines) out += l.text + "\n";
    return out;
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
        out += "{\"name\": " + jsonString(fieldKindName(f.kind)) + ", \"bits\": " + jsonString(explain::fieldBits(f)) +
               ", \"value\": " + jsonString(std::to_string(f.raw));
        // An infinity or NaN has no power and no significand.
        if (f.kind == FieldKind::Exponent) {
            // The exponent is written as a bare JSON number, unlike the raw bits above, and only
            // beside a finite value.
            if (d.value) out += ", \"power\": " + std::to_string(d.exponent);
            out += ", \"bias\": " + std::to_string(d.bias);
        }
        // The significand is an integer scaled by its fraction bits: 3 with one fraction bit is 3
        // * 2^-1 = 1.5. The sign is passed as false because it has a field of its own.
        if (f.kind == FieldKind::Fraction && d.value)
            out += ", \"significand\": " + jsonString(exactDecimal(Dyadic{false, d.significand, -d.fractionBits}, sep));
        out += "}";
    }
    return out + "]";
}

std::string errorJson(const Decoded& d, std::string_view text, DecimalSeparator sep) {
    std::string out = ", \"error\": ";
    if (d.valueClass == ValueClass::Integer) {
        // An integer type is measured by how the typed number wraps, every other class by the
        // conversion error further down. Text that yields no wrap gives a null member, not a
        // missing one.
        const std::optional<IntegerWrap> w = integerWrap(text, d.type);
        if (!w) return out + "null";
        // An integer type's last place is 1: the error in its units is the
        // exact error itself, never rounded.
        const BigDecimal e = BigDecimal::fromInteger(w->error);
        const std::string exact = e.plainText(sep);
        std::optional<std::string> relative;
        // A typed zero has no relative error, since the ratio would divide by it; the key then
        // stays with null. The divisor is the typed number's magnitude, so the ratio keeps the
        // sign of the error.
        if (w->typed != 0)
            relative = BigDecimal::ratio(e, BigDecimal::fromInteger(w->typed < 0 ? -w->typed : w->typed), kRatioDigits)
                           .roundedText(kRatioDigits, sep);
        return out + "{\"exact\": " + jsonString(exact) + ", \"short\": " + jsonString(e.shortText(sep)) +
               ", \"relative\": " + nullable(relative) + ", \"ulps\": " + jsonString(exact) + "}";
    }
    // Without a finite value there is nothing to subtract from, so the conversion is not even
    // tried and the member is null.
    const std::optional<ConversionError> e = d.value ? conversionError(text, sep, *d.value, d.ulpExp2) : std::nullopt;
    if (!e) return out + "null";
    return out + "{\"exact\": " + jsonString(e->exact) + ", \"short\": " + jsonString(e->shortForm) +
           ", \"relative\": " + nullable(e->relative) + ", \"ulps\": " + jsonString(e->ulps) + "}";
}

std::string answerJson(const Answer& a) {
    if (a.found) return ", \"answer\": " + jsonString(a.text);
    return ", \"answer\": null, \"no_answer\": " + jsonString(explain::noAnswerText(a));
}

std::string acceptedJson(const Accepted& a, DecimalSeparator sep) {
    std::string out = ", \"accepted\": ";
    auto number = [](int64_t v) { return jsonString(std::to_string(v)); };
    // The first two kinds return from inside the switch; an interval leaves it and is written
    // below, because its ends need the separator and the closed flags.
    switch (a.kind) {
        case AcceptedKind::None: return out + "null";
        case AcceptedKind::Wrap:
            return out + "{\"value\": " + number(a.value) + ", \"modulus\": " + number(a.modulus) +
                   ", \"lowest\": " + number(a.lowest) + ", \"highest\": " + number(a.highest) + "}";
        case AcceptedKind::Interval: break;
    }
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    return out + "{\"low\": " + jsonString(explain::endText(a.low, true, sep)) + ", \"low_closed\": " +
           flag(a.low.closed) + ", \"high\": " + jsonString(explain::endText(a.high, true, sep)) +
           ", \"high_closed\": " + flag(a.high.closed) + ", \"digits\": " + std::to_string(a.digits) + "}";
}

}  // namespace bitlayout::cli
