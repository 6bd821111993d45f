// The answer's digits when there are at most 19 of them, decided without
// the search over scales: the bounds of digitBounds hold every text's
// value, so the multiples of the largest power of ten between them are the
// only texts that can have fewer digits, and push's own scaling says which
// of them give the target.
#pragma once

#include "core/meaning/answer_search.h"

namespace bitlayout::answer_detail {

struct Shortest {
    bool found = false;       // `best` holds the texts with the fewest digits
    bool noneUpTo19 = false;  // no text of up to 19 digits gives the target
    Candidate best;
};

// Neither found nor noneUpTo19 when the bounds reach over a power of ten
// (texts of two lengths can lie between them; the search decides).
Shortest shortestUpTo19Digits(const Target& target, const DigitBounds& bounds);

}  // namespace bitlayout::answer_detail
