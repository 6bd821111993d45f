// The words of control mode's score and of its list of exercises
// (core/program/score.h), shown and as a voice reads them.
#pragma once

#include <string>
#include <string_view>

#include "core/program/score.h"
#include "explain/line.h"

namespace bitlayout::explain {

// "Верно: 7 из 10".
Line scoreLine(int right, int exercises);

// One exercise of the list: its number, type and bits, each verdict with
// the text checked, where the answer was shown, and once revealed the
// answer: "1. Single 00111101 11001100 11001100 11001101: неверно «0.2»,
// верно «0.1»; ответ: 0.1".
Line exerciseEntry(int number, const ScoredExercise& e);
// The same as a voice reads it: the bytes in hex in place of the bits.
std::string spokenEntry(int number, const ScoredExercise& e);

struct ScoreLabels {
    std::string_view title;        // the list's window, "Упражнения"
    std::string_view menuItem;     // "&Упражнения и счёт"
    std::string_view list;         // the list's accessible name
    std::string_view opensList;    // the score button's description
};
const ScoreLabels& scoreLabels();

}  // namespace bitlayout::explain
