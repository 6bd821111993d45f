// What the companion prints: the window's picture of a value as text, hex
// bytes, JSON, the types table.
#pragma once

#include <string>
#include <string_view>

#include "core/program/grids.h"
#include "core/program/shown_bytes.h"
#include "core/program/state.h"
#include "core/text/separator.h"

namespace bitlayout::cli {

// The window's view: sign-bit caption over the sign bit, the bit rows, the
// significand line under the significand, the hex of each byte under it.
std::string picture(int type, const ByteGrids& grids, const ValueBuffer& bytes);

// The data types table, columns padded to a common width.
std::string typesTable();

// The decimal symbol of the user's locale (LC_NUMERIC).
DecimalSeparator localeSeparator();

// A message with every control character of a quoted input shown as an
// escape (\r, \n, \t, \xNN), so that none moves the cursor over it.
std::string visible(std::string_view message);

// A JSON string literal; invalid UTF-8 becomes U+FFFD.
std::string jsonString(std::string_view text);

}  // namespace bitlayout::cli
