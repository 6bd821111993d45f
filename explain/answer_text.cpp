/*
 * Words an answer, or the reason there is none, for a line or a table cell. Only an unreachable
 * value gets neighbouring texts added to its reason.
 */
#include "explain/answer_text.h"

#include "explain/no_answer_text.h"

namespace bitlayout::explain {

std::string noAnswerText(const Answer& a) {
    std::string out(noAnswerSentence(a.reason));
    if (a.reason != NoAnswer::Unreachable) return out;
    if (a.below.exists && a.above.exists)
        return out + " Соседние значения дают тексты " + a.below.text.str() + " и " + a.above.text.str() + ".";
    // When below is absent this picks above, which may be absent too, hence the exists test before
    // its text is used.
    const ReachedNeighbour& n = a.below.exists ? a.below : a.above;
    if (n.exists) out += " Соседнее значение даёт текст " + n.text.str() + ".";
    return out;
}

std::string answerCell(const Answer& a) { return a.found ? a.text.str() : "— " + noAnswerText(a); }

Line answerLine(const Answer& a) { return {LineKind::Answer, "ответ: " + answerCell(a), {}}; }

}  // namespace bitlayout::explain
