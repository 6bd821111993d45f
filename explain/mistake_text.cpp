/*
 * Builds one Russian sentence for a misreading. The parts that several sentences share (the type's
 * name, its own bias, the decimal separator and the remark about a missing sign bit) are prepared
 * first; a switch on the kind then returns the finished sentence straight from its case. An index
 * that names no type, or a kind without a case, gives an empty string.
 */
#include "explain/mistake_text.h"

#include "core/formats/decode.h"
#include "core/program/catalogue.h"

namespace bitlayout::explain {

namespace {

// The separator named in a sentence: "перед запятой", "перед точкой".
std::string separatorName(DecimalSeparator s) {
    // The names stand in the instrumental case because the caller puts them after "перед". A
    // separator other than comma or point is quoted as the character itself.
    if (s.text() == ",") return "запятой";
    if (s.text() == ".") return "точкой";
    return "знаком «" + std::string(s.text()) + "»";
}

}  // namespace

std::string mistakeSentence(int typeIndex, const Mistake& m, DecimalSeparator separator) {
    const std::optional<TypeIndex> type = typeAt(typeIndex);
    if (!type) return {};
    const std::string name(typeName(*type));
    // Only the bias is read from this decode, so no bytes are passed: it is wanted for the type,
    // not for a value.
    const int32_t ownBias = decode(*type, {}).bias;
    const bool readsSigned = typeRow(*type).signedRead;
    // Starts in lower case and carries its own full stop, because both unsigned cases below append
    // it after "а " to finish their sentence.
    const std::string noSign = "у типа " + name + " знакового бита нет: все его биты значащие.";
    const std::string point(separator.text());
    switch (m.kind) {
        case Misreading::SignIgnored:
            return "Похоже, вы не учли знаковый бит: 1 в нём означает, что число отрицательное.";
        case Misreading::SignInverted:
            return "Похоже, вы прочитали знаковый бит наоборот: 0 в нём означает, что число положительное.";
        case Misreading::BytesReversed:
            return "Похоже, вы прочитали байты в обратном порядке: старший байт показан слева.";
        case Misreading::NoBias:
            return "Похоже, вы не вычли смещение порядка " + std::to_string(ownBias) + ".";
        // Both numbers come from the mistake itself: used is what the student subtracted, right is
        // what the type needs.
        case Misreading::WrongBias:
            return "Похоже, вы вычли смещение порядка " + std::to_string(m.used) + ", а у типа " + name +
                   " оно равно " + std::to_string(m.right) + ".";
        // With right = -4 and used = -3 the sentence says the power is -4, "а не -3".
        case Misreading::ExponentOffByOne:
            return "Похоже, вы ошиблись в порядке на единицу: показатель степени двойки равен " +
                   std::to_string(m.right) + ", а не " + std::to_string(m.used) + ".";
        case Misreading::NoHiddenBit:
            return "Похоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1" + point +
                   "f, хотя единица перед " + separatorName(separator) + " не хранится.";
        case Misreading::HiddenBitAdded:
            // Extended must be told apart first: it stores the integer bit, so the explanation by
            // a zero exponent below would not fit it.
            if (*type == TypeIndex::Extended)
                return "Похоже, вы добавили скрытую единицу, а у типа Extended её нет: старший бит мантиссы "
                       "хранится явно и сам является её целой частью.";
            // A subnormal number takes the power 1 - bias, not 0 - bias: with Single's bias of 127
            // the text ends in 2^-126.
            return "Похоже, вы добавили скрытую единицу, а при нулевом порядке её нет: это субнормальное "
                   "число 0" + point + "f * 2^" + std::to_string(1 - ownBias) + ".";
        case Misreading::RealAsIeee:
            return "Похоже, вы прочитали Real как число IEEE со смещением " + std::to_string(m.used) +
                   ": у Real порядок со смещением 129 хранится в младшем байте, а за знаковым битом сразу идёт "
                   "мантисса.";
        case Misreading::RealZeroExponent:
            return "Похоже, вы прочитали мантиссу как обычно, а у типа Real нулевой байт порядка означает ноль, "
                   "какие бы биты ни стояли в остальных байтах.";
        case Misreading::SignAndMagnitude:
            // For an unsigned type the top bit is an ordinary value bit, so the student is told
            // that there is no sign, not how negative numbers are stored.
            if (!readsSigned) return "Похоже, вы прочитали старший бит как знак, а " + noSign;
            return "Похоже, вы прочитали старший бит как знак, а остальные биты как модуль числа; отрицательные "
                   "числа хранятся в дополнительном коде.";
        case Misreading::OnesComplement:
            if (!readsSigned)
                return "Похоже, вы прочитали число как отрицательное в обратном коде, а " + noSign;
            return "Похоже, вы обратили биты, но не прибавили единицу: отрицательные числа хранятся в "
                   "дополнительном коде, а не в обратном.";
    }
    return {};
}

}  // namespace bitlayout::explain
