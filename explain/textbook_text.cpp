/*
 * Turns a worked-out conversion from number to bits into Russian lines a person can follow.
 * textbookLines asks for the floating form first and for the integer form when there is none, then
 * hands the result to the matching builder; when neither comes back, the list is empty. The
 * floating builder goes from the binary form through exponent, mantissa and rounding to the final
 * bytes, and ends with the line that compares them with the bits the program stores. The main
 * arithmetic arrives ready in the textbook structs, so the work here is choosing wording and
 * laying out digits.
 */
#include "explain/textbook_text.h"

#include <optional>
#include <string>

#include "core/formats/decode.h"
#include "explain/words.h"

namespace bitlayout::explain {

namespace {

Line step(std::string text) { return {LineKind::Step, std::move(text), {}}; }

std::string signed_(int64_t v) { return std::to_string(v); }

// The number in plain binary, where that stays short: from 2^39 down to 2^-24.
std::optional<std::string> plainBinary(const FloatTextbook& t, const std::string& point) {
    // Zeros pad the integer part only where no digit follows the kept
    // ones; where one does, the plain form would show it as 0.
    const bool integerCut = t.moreBits && static_cast<int64_t>(t.bits.size()) <= t.exponent;
    if (t.exponent < -24 || t.exponent >= 40 || integerCut) return std::nullopt;
    // The first digit of t.bits stands at 2^exponent, so -exponent - 1 zeros come between the
    // point and it: bits "11" with exponent -3 give 0.0011, that is 1/8 + 1/16.
    if (t.exponent < 0) return "0" + point + std::string(static_cast<size_t>(-t.exponent - 1), '0') + t.bits;
    std::string digits = t.bits;
    while (static_cast<int64_t>(digits.size()) <= t.exponent) digits += '0';
    // The integer part takes exponent + 1 digits and the rest is fraction: "1101" with exponent 1
    // becomes 11.01, and "101" with exponent 4 is padded to 10100. If the digits end exactly at
    // the point but more bits follow, the point stays, so that the caller's "…" lands after it and
    // not on the integer part.
    const std::string fraction = digits.substr(static_cast<size_t>(t.exponent) + 1);
    return digits.substr(0, static_cast<size_t>(t.exponent) + 1) +
           (fraction.empty() && !t.moreBits ? std::string() : point + fraction);
}

// The wording follows from the rounding direction and the first dropped bit. Rounding down
// although that bit is 1 can only be an exact tie settled towards even, as with dropped bits
// "100"; "011" is less than half.
std::string roundingStep(const FloatTextbook& t) {
    switch (t.rounding) {
        case Rounding::Exact: return "Отброшенные биты — нули: число хранится точно.";
        case Rounding::Down:
            return !t.dropped.empty() && t.dropped[0] == '1'
                       ? "Отброшена ровно половина последнего разряда: округляем к чётному, вниз."
                       : "Отброшено меньше половины последнего разряда: округляем вниз (отбрасываем).";
        case Rounding::Up: {
            std::string how =
                "Отброшено больше половины последнего разряда (или половина при нечётном): округляем вверх, "
                "прибавляем 1 к последнему разряду.";
            // The carry runs through a mantissa of all ones: 1.111 plus one in its last place is
            // 10.000, which normalizes to 1.000 with the exponent one higher.
            if (t.carried) how += " Перенос доходит до следующей степени двойки: порядок растёт на 1.";
            return how;
        }
    }
    return {};
}

Line causeLine(TypeIndex type, const FloatTextbook& t) {
    // The stored bytes are read only when the conversion ended in Ok; for another status a phrase
    // takes the place of the hex.
    const std::string stored =
        t.stored == ConversionStatus::Ok ? hexBytes(type, t.storedBytes.data()) : std::string("ошибка переполнения");
    const std::string other = "Эта программа хранит другие биты: " + stored + ". ";
    // Tested ahead of the switch, so for a Real below the normal range it overrides the other
    // causes. None is excluded, so that equal bits still reach the Note below.
    if (t.cause != RoundingCause::None && type == TypeIndex::Real && t.belowNormal)
        // Real's store writes zero below 2^-128 whatever value reached it:
        // that alone parts it from the textbook's 2^-128.
        return {LineKind::Cause,
                other + "Число меньше 2^-128, а всё, что меньше 2^-128, перевод в Real записывает нулём, не округляя до 2^-128.",
                {}};
    switch (t.cause) {
        case RoundingCause::None: return {LineKind::Note, "Перевод этой программы даёт те же биты.", {}};
        case RoundingCause::Accumulation:
            return {LineKind::Cause,
                    other + "Перевод накапливает цифры и умножает или делит на степени десяти из своих таблиц в 80-битной "
                            "арифметике, округляя каждое действие, и его 80-битное значение уже отличается от ближайшего к числу.",
                    {}};
        case RoundingCause::TwoRoundings:
            if (type == TypeIndex::Real && !t.moreBits)
                // Every bit of the number fits in Extended: the first rounding
                // changed nothing, Real's own rounding alone differs.
                return {LineKind::Cause,
                        other + "Число точно помещается в 64 бита мантиссы (Extended), но до 40 бит Real округляет по-своему: "
                                "половину — вверх, а всё, что меньше 2^-128, — в ноль.",
                        {}};
            // Why two roundings can differ from one: 1.010111 cut to four fraction bits gives
            // 1.0110, now a tie for two fraction bits, which goes up to 1.10. Rounded once, the
            // same number is below the half and gives 1.01.
            return {LineKind::Cause,
                    other + "Перевод сначала округляет число до 64 бит мантиссы (Extended), а потом ещё раз — до " +
                        std::to_string(t.precision) + " бит" +
                        (type == TypeIndex::Real ? ", причём половину округляет вверх, а ноль ставит всему, что меньше 2^-128"
                                                 : "") +
                        "; второе округление видит уже округлённое значение и уходит в другую сторону.",
                    {}};
    }
    return {LineKind::Cause, {}, {}};
}

}  // namespace

Lines floatTextbookLines(TypeIndex type, const FloatTextbook& t, DecimalSeparator separator) {
    const std::string point(separator.text());
    const std::string sign = t.negative ? "-" : "";
    Lines out{{LineKind::Heading, "Из числа в биты, как в учебнике", {}}};
    // Zero and far-below numbers get one sentence in place of the digit steps, because there is no
    // leading 1 to normalize. The sign is still named, since a negative zero has its sign bit set.
    if (t.zero) {
        out.push_back(step("Число равно нулю: все биты порядка и мантиссы — нули, знак " + std::to_string(t.negative ? 1 : 0) + "."));
    } else if (t.farBelow) {
        out.push_back(step("Число меньше 10^" + std::to_string(kFarBelowDecimalExponent) +
                           ", то есть меньше половины наименьшего значения любого типа: при одном правильном округлении "
                           "хранится ноль, знак " + std::to_string(t.negative ? 1 : 0) + "."));
    } else {
        const std::string more = t.moreBits ? "…" : "";
        if (const std::optional<std::string> plain = plainBinary(t, point))
            out.push_back(step("Число в двоичной записи: " + sign + *plain + more + "₂"));
        // Relies on t.bits beginning with its leading 1, which is written here as a literal and
        // skipped by substr(1): bits "11" with exponent -1 read 1.1 × 2^-1, that is 0.75.
        out.push_back(step("Нормализуем: " + sign + "1" + point + t.bits.substr(1) + more + "₂ × 2^" + signed_(t.exponent)));
        if (!t.belowNormal) {
            std::string biased = "Порядок: " + signed_(t.exponent) + " + " + std::to_string(t.bias) + " (смещение) = " +
                                 std::to_string(t.exponent + t.bias);
            // The field's bits are appended only if the decoded result holds exactly the sum just
            // written. After a rounding carry the stored exponent is one higher, and after an
            // overflow it is not this number's, so the equation would be false.
            const Decoded stored = decode(type, t.correct);
            if (const std::optional<BitField> e = stored.field(FieldKind::Exponent);
                e && !t.overflow && static_cast<int64_t>(stored.biasedExponent) == t.exponent + t.bias)
                biased += " = " + fieldBits(*e) + "₂";
            out.push_back(step(biased));
        } else if (!t.kept.empty()) {
            // The shift is the distance to the smallest exponent: with a minimum of -126, an
            // exponent of -128 moves the mantissa right by 2 places.
            out.push_back(step("Порядок " + signed_(t.exponent) + " меньше наименьшего " + signed_(t.minExponent) +
                               ": число субнормальное, поле порядка 0, мантисса сдвигается вправо на " +
                               counted(t.minExponent - t.exponent, "разряд", "разряда", "разрядов") + "."));
        } else {
            out.push_back(step("Порядок " + signed_(t.exponent) + " меньше наименьшего " + signed_(t.minExponent) +
                               ", а субнормальных чисел у Real нет: остаются ноль и 2^" + signed_(t.minExponent) + "."));
        }
        // An empty kept string means there is no mantissa to show, and substr(1) on it would
        // throw. Otherwise the point goes after the first digit: "101" is written 1.01.
        if (!t.kept.empty())
            out.push_back(step("Мантисса: остаются " + bitCount(t.precision) + " " + t.kept.substr(0, 1) + point +
                               t.kept.substr(1) + "₂, отбрасываются " + t.dropped + (t.droppedMore ? "…" : "")));
        out.push_back(step(roundingStep(t)));
    }
    if (t.overflow)
        out.push_back(step("Число больше наибольшего значения типа: переполнение."));
    else
        out.push_back(step("Итог (старший байт слева): " + hexBytes(type, t.correct.data())));
    out.push_back(causeLine(type, t));
    return out;
}

Lines integerTextbookLines(TypeIndex type, const IntegerTextbook& t) {
    Lines out{{LineKind::Heading, "Из числа в биты", {}}};
    if (t.value < 0) {
        // The three steps form the two's complement: 5 is …0101, inverted …1010, plus one …1011,
        // which is -5.
        out.push_back(step("Модуль " + std::to_string(-t.value) + " в 32 битах: " + t.magnitude));
        out.push_back(step("Инвертируем все биты: " + t.inverted));
        out.push_back(step("Прибавляем 1 (дополнительный код): " + t.twos));
    } else {
        out.push_back(step(std::to_string(t.value) + " в двоичной записи, 32 бита: " + t.twos));
    }
    const std::string name(typeName(type));
    // Storing cuts from the top: 300 is 1 0010 1100, and its low 8 bits, 0010 1100, are 44.
    out.push_back(step(name + " хранит младшие " + bitCount(t.bits) + ": " + t.kept));
    if (!t.fits) out.push_back(step("Число не помещается в " + name + ": старшие биты отброшены."));
    return out;
}

Lines textbookLines(TypeIndex type, std::string_view typed, DecimalSeparator separator) {
    // The separator is used twice, with the typed text and for the point in the steps, so both
    // show the same mark. The integer path needs none.
    if (const std::optional<FloatTextbook> t = floatTextbook(type, typed, separator))
        return floatTextbookLines(type, *t, separator);
    if (const std::optional<IntegerTextbook> t = integerTextbook(type, typed)) return integerTextbookLines(type, *t);
    return {};
}

}  // namespace bitlayout::explain
