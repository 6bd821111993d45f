/*
 * Maps each reason why no text gives the shown bytes to a fixed Russian sentence. The views point
 * at string literals, so they stay valid for the whole run and need no owner.
 */
#include "explain/no_answer_text.h"

namespace bitlayout::explain {

std::string_view noAnswerSentence(NoAnswer reason) {
    switch (reason) {
        case NoAnswer::None: return {};
        case NoAnswer::QuietNaN:
            return "Это тихое нечисло (NaN): перевод текста никогда не даёт нечисел.";
        // The indefinite is itself a quiet NaN, so the sentence names both.
        case NoAnswer::Indefinite:
            return "Это неопределённость: тихое нечисло (NaN), которое даёт недопустимая операция; перевод текста "
                   "никогда не даёт нечисел.";
        case NoAnswer::SignallingNaN:
            return "Это сигнальное нечисло (NaN): перевод текста никогда не даёт нечисел.";
        case NoAnswer::Infinity:
            return "Это бесконечность: слишком большое число при вводе даёт ошибку переполнения, а не бесконечность.";
        case NoAnswer::Unnormal:
            return "Это ненормализованное число (порядок ненулевой, а целый бит равен 0): сопроцессор отвергает такой "
                   "операнд, и ни один текст его не даёт.";
        case NoAnswer::PseudoInfinity:
            return "Это псевдобесконечность (целый бит равен 0): сопроцессор отвергает такой операнд, и ни один текст "
                   "её не даёт.";
        case NoAnswer::PseudoNaN:
            return "Это псевдонечисло (целый бит равен 0): сопроцессор отвергает такой операнд, и ни один текст его не "
                   "даёт.";
        // This pattern does have a value, so the sentence points to another encoding of it.
        // Exponents 0 and 1 both stand for the power 1 - bias (-16382 in Extended), so with the
        // integer bit set the two patterns are equal.
        case NoAnswer::PseudoDenormal:
            return "Это псевдоденормализованное число (порядок 0, целый бит 1): то же значение перевод текста всегда "
                   "записывает с порядком 1.";
        // A zero exponent makes a Real zero whatever its fraction holds, so many patterns mean
        // zero but text produces just one.
        case NoAnswer::RealZeroFraction:
            return "Порядок Real равен 0, а дробная часть ненулевая: любой такой ноль перевод текста записывает шестью "
                   "нулевыми байтами.";
        case NoAnswer::RealNegativeZero:
            return "В Real нет отрицательного нуля: «-0» записывается шестью нулевыми байтами.";
        case NoAnswer::Unreachable:
            return "Перевод текста в число перескакивает через это значение: его не даёт ни один текст.";
    }
    // Reached only by a value that matches no case.
    return {};
}

}  // namespace bitlayout::explain
