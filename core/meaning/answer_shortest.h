// The answer's digits when there are at most 19 of them, decided without
// the search over scales: the bounds of digitBounds hold every text's
// value, so the multiples of the largest power of ten between them are the
// only texts that can have fewer digits, and push's own scaling says which
// of them give the target.
#pragma once

#include <cstdint>
#include <optional>

#include "core/meaning/answer_search.h"

namespace bitlayout::answer_detail {

struct Shortest {
    bool found = false;       // `best` holds the texts with the fewest digits
    bool noneUpTo19 = false;  // no text of up to 19 digits gives the target
    Candidate best;
};

// The first text the way below tries, which is usually its answer: at the
// scale of the fewest digits the bounds allow, k = k19 + j, the candidates
// are the digits lo to hi, and d is the one nearest the shown value. Nothing
// when the bounds reach over a power of ten.
struct FirstGuess {
    int j = 0, k = 0;
    uint64_t lo = 0, hi = 0, d = 0;
};
std::optional<FirstGuess> firstGuess(const Target& target, const DigitBounds& bounds);

// Neither found nor noneUpTo19 when the bounds reach over a power of ten
// (texts of two lengths can lie between them; the search decides).
Shortest shortestUpTo19Digits(const Target& target, const DigitBounds& bounds);

}  // namespace bitlayout::answer_detail
