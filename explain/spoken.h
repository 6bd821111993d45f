// How a voice reads what the faces show: the same sentence with its
// symbols in words, so that a screen reader says "два в степени минус
// сорок шесть" for "2^-46" and never reads a sign, a dot in the middle or a
// dash as punctuation. The written form stays the one shown and copied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "explain/line.h"

namespace bitlayout::explain {

// A run of more digits than this is said as its first digits and how many follow.
inline constexpr int kSpokenDigits = 20;

// A whole number in words, as a count of masculine things: "минус сорок шесть", "ноль".
std::string numberWords(int64_t n);

// Bits a voice reads one by one: "0 1 1"; more than `most` of them, the
// first `most` and "и ещё 44 бита".
std::string spokenBits(std::string_view bits, int most = 16);

// The written text as it is read aloud: powers ("2^-52" as "два в степени
// минус пятьдесят два"), numbers with an exponent, long digit strings
// ("… и ещё 37 цифр"), a cut number ("и так далее"), ranges ("от 0 до 255",
// "с 31 по 24"), subscripts ("в двоичной записи"), ∞, "=", "≠", "÷", a minus between
// blanks, "·", "—", quotes and brackets.
std::string spokenText(std::string_view written);

// What a voice says for a line: the layer's own spoken form where it made
// one, else spokenText of what the line shows.
std::string spoken(const Line& line);

// What a person does that changes the lines a voice should say.
enum class Heard : uint8_t {
    Converted,  // "Перевод": the value, the error in words, the class
    Changed,    // a flip or a step: the value and the note (the gap, or why no text gives the bits)
    Drawn,      // a new exercise: the question, and that no text gives the bits where none does
    Verdict,    // after a verdict: the misreading, or the note on a right answer
    Answer,     // "Показать ответ": the answer, or why there is none
    Refused,    // a refused text: why
};

// The lines a voice says after `what`, in the order it says them, picked
// from the lines the window now shows.
Lines heard(Heard what, const Lines& shown);

// The lines one after another, each ending in a full stop (or its own colon, which
// leads into the next), as one utterance.
std::string spoken(const Lines& lines);

}  // namespace bitlayout::explain
