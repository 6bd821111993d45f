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
// "с 31 по 24"), subscripts ("в двоичной записи"), ∞, "=", a minus between
// blanks, "·", "—", quotes and brackets.
std::string spokenText(std::string_view written);

// What a voice says for a line: the layer's own spoken form where it made
// one, else spokenText of what the line shows.
std::string spoken(const Line& line);

// The lines one after another, each ending in a full stop, as one utterance.
std::string spoken(const Lines& lines);

}  // namespace bitlayout::explain
