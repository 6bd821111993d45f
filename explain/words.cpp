/*
 * Maps field kinds, value classes, counts and raw bits to the short Russian phrases and digit
 * strings that sentences are built from. The functions keep no state and depend only on their
 * arguments and the type catalogue. Counting phrases go through one helper that picks the noun
 * form, so agreement is decided in a single place.
 */
#include "explain/words.h"

namespace bitlayout::explain {

// The views point at string literals, so they stay valid for the whole run.
std::string_view fieldName(FieldKind field) {
    switch (field) {
        case FieldKind::Sign: return "знак";
        case FieldKind::Exponent: return "порядок";
        case FieldKind::IntegerBit: return "целый бит";
        case FieldKind::Fraction: return "мантисса";
        case FieldKind::Bits: break;
    }
    return "биты";
}

std::string className(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Zero: return "ноль";
        case ValueClass::Subnormal: return "субнормальное число";
        case ValueClass::Normal: return "нормализованное число";
        case ValueClass::Infinity: return "бесконечность";
        case ValueClass::QuietNaN: return "тихое нечисло (NaN)";
        case ValueClass::SignallingNaN: return "сигнальное нечисло (NaN)";
        case ValueClass::Denormal: return "денормализованное число (порядок 0, целый бит 0)";
        case ValueClass::PseudoDenormal: return "псевдоденормализованное число (порядок 0, целый бит 1)";
        case ValueClass::Unnormal:
            // One class, two names: with an all-zero significand the value is zero whatever the
            // exponent says, so it is called a pseudo-zero.
            return d.significand == 0 ? "псевдоноль (порядок не 0, все биты мантиссы 0)"
                                      : "ненормализованное число (порядок не 0, целый бит 0)";
        case ValueClass::PseudoInfinity: return "псевдобесконечность (целый бит 0)";
        case ValueClass::PseudoNaN: return "псевдонечисло (целый бит 0)";
        case ValueClass::Indefinite: return "неопределённость: тихое нечисло (NaN), которое даёт недопустимая операция";
        case ValueClass::ZeroWithFraction: return "ноль: при порядке 0 остальные биты не учитываются";
        case ValueClass::Integer: break;
    }
    return "целое число";
}

std::string counted(int64_t n, std::string_view one, std::string_view few, std::string_view many) {
    const int64_t m = n < 0 ? -n : n;
    const int64_t last = m % 10;
    const int64_t tens = m % 100;
    // The last two digits are tested before the last one, because 11 to 14 take the "many" form
    // although they end in 1 to 4: 21 and 101 take "one", 22 takes "few", while 11, 112, 5 and 0
    // take "many".
    const std::string_view noun = tens >= 11 && tens <= 14 ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
    return std::to_string(n) + " " + std::string(noun);
}

std::string bitCount(int64_t n) { return counted(n, "бит", "бита", "бит"); }
std::string digitCount(int64_t n) { return counted(n, "цифра", "цифры", "цифр"); }

std::string fieldBits(const BitField& f) {
    std::string out;
    // Counts down over the full width, so leading zeros stay: raw 5 in an 8-bit field is 00000101.
    for (int b = f.width() - 1; b >= 0; --b) out += ((f.raw >> b) & 1u) != 0 ? '1' : '0';
    return out;
}

std::string typeRange(TypeIndex type) {
    const TypeRow& row = typeRow(type);
    // One signed byte gives -128…127, one unsigned byte 0…255. The shifts are done in 64 bits, so
    // a type passed here must be at most seven bytes wide.
    const int bits = 8 * row.shown;
    const int64_t low = row.signedRead ? -(int64_t{1} << (bits - 1)) : 0;
    const int64_t high = (row.signedRead ? int64_t{1} << (bits - 1) : int64_t{1} << bits) - 1;
    return std::to_string(low) + "…" + std::to_string(high);
}

std::string power(int64_t exp2) { return "2^" + std::to_string(exp2); }

std::string hexBytes(TypeIndex type, const uint8_t* bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Goes from the highest index to 0, because the most significant byte is stored last: bytes 00
    // 80 in memory read "80 00". The pointer must give access to typeSize(type) bytes.
    for (int i = typeSize(type) - 1; i >= 0; --i) {
        if (!out.empty()) out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

}  // namespace bitlayout::explain
