/*
 * Words the score and the list of exercises in control mode. The shown and the spoken entry share
 * the same story of verdicts and answer, and differ in how they give the bytes: bits for the eye,
 * hex for the voice.
 */
#include "explain/score_text.h"

#include <span>

#include "core/program/catalogue.h"
#include "core/text/byte_forms.h"
#include "explain/answer_text.h"
#include "explain/grade_text.h"
#include "explain/spoken.h"
#include "explain/words.h"

namespace bitlayout::explain {

namespace {

// The view is cut to the type's size, so that bytes of the array beyond the type are not printed.
std::string bitsOf(const ScoredExercise& e) {
    return writeByteForm(ByteForm::Bits, std::span(e.bytes).first(static_cast<size_t>(typeSize(e.type))));
}

// What happened to the exercise, and its answer once revealed.
std::string story(const ScoredExercise& e) {
    // Events keep their order, joined by commas: a wrong "0.2" and then a right "0.1" give
    // "неверно «0.2», верно «0.1»". The answer follows a semicolon and appears only once it is
    // set.
    std::string out;
    for (const ScoreEvent& v : e.events) {
        if (!out.empty()) out += ", ";
        if (v.kind == ScoreEvent::Kind::Shown) out += "ответ показан";
        else out += std::string(verdictWord(v.right ? AnswerVerdict::Right : AnswerVerdict::Wrong)) + " «" + v.text + "»";
    }
    if (e.answer) out += "; ответ: " + answerCell(*e.answer);
    return out;
}

}  // namespace

Line scoreLine(int right, int exercises) { return {LineKind::Status, "Верно: " + ofCount(right, exercises), {}}; }

Line exerciseEntry(int number, const ScoredExercise& e) {
    const std::string type(typeName(e.type));
    return {LineKind::Verdict, std::to_string(number) + ". " + type + " " + bitsOf(e) + ": " + story(e), {}};
}

std::string spokenEntry(int number, const ScoredExercise& e) {
    const std::string type(typeName(e.type));
    // The whole entry goes through spokenText, which drops the quotes round the typed text and
    // puts symbols into words.
    return spokenText(std::to_string(number) + ". " + type + ", байты " + hexBytes(*typeAt(e.type), e.bytes.data()) + ": " + story(e));
}

const ScoreLabels& scoreLabels() {
    static const ScoreLabels labels{
        .title = "Упражнения",
        .menuItem = "&Упражнения и счёт",
        .list = "упражнения с начала контроля",
        .opensList = "открыть список упражнений",
    };
    return labels;
}

}  // namespace bitlayout::explain
