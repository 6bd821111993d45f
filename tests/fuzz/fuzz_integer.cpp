// The integer syntax against a plain reference: every accepted text's value
// equals its arithmetic reading, every rejection matches the rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/formats/integers.h"
#include "reference_integer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (bitlayout::parseInteger(text) != bitlayout::test::referenceInteger(text)) std::abort();
    return 0;
}
