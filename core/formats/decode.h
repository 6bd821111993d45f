// Reading a type's shown bytes back, and the way in again for a value that
// is not a text: each through the type's own stored format (see
// core/decoded.h for what a decoding holds).
#pragma once

#include <cstdint>
#include <span>

#include "core/program/catalogue.h"
#include "core/formats/conversion.h"
#include "core/formats/decoded.h"
#include "core/arith/dyadic.h"
#include "core/arith/ext80.h"

namespace bitlayout {

// The first typeSize(type) bytes of `shownBytes`, memory order (byte 0 is
// grid 1); bytes missing from a shorter span count as zero. "Integer"
// decodes its two shown bytes.
Decoded decode(TypeIndex type, std::span<const uint8_t> shownBytes);

// The bytes the type's store makes of an exact value, as push would store
// a text of that value: the written size in bytes, or Overflow.
//   Floating types: the value rounded to extended (only values below the
//   extended range need it), then stored with the type's rounding.
//   Integer types: an integer from -2^31 to 2^32 - 1 (a signed or unsigned
//   reading of 32 bits), stored as the low bytes of its 32-bit pattern;
//   Overflow beyond, InvalidInteger for a value with a fraction.
Conversion encode(TypeIndex type, const Dyadic& value);

// The same for an extended value, as the floating syntax hands it to the
// store; for the Extended type its bits unchanged. Integer types take its
// exact value (InvalidInteger for infinities and NaNs).
Conversion encode(TypeIndex type, Ext80 value);

}  // namespace bitlayout
