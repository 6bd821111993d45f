// What each stored bit of a type is: its field, and its weight within the
// field, for the cells' colours, tooltips and the page's field map.
#pragma once

#include "core/formats/decoded.h"

namespace bitlayout {

struct BitRole {
    FieldKind field = FieldKind::Bits;
    // The bit's weight as +-2^weightExp2 within its field: an exponent bit
    // counts 2^k in the biased exponent, a fraction bit 2^-k beside the
    // integer bit, an integer's bit 2^k (a signed integer's top bit -2^k,
    // and its field is the sign).
    int weightExp2 = 0;
    bool negativeWeight = false;
    // The floating sign bit has no weight, only a meaning.
    bool hasWeight = true;
    friend constexpr bool operator==(const BitRole&, const BitRole&) = default;
};

// Bit `bit` (0 = least significant of byte 0) of a type's shown bytes;
// the plain Bits role for no type or a bit past its end.
BitRole bitRole(int typeIndex, int bit);

}  // namespace bitlayout
