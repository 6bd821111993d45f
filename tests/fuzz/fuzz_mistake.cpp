// The mistake finder over arbitrary shown bytes and answers. Byte 0 picks the
// type (or none), the next ten bytes are the shown bytes (the type's first
// ones count), the rest is the answer. A misreading may only be named for an
// answer push accepts and CheckAnswer would call wrong, and it must come with
// its sentence.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/program/catalogue.h"
#include "core/meaning/mistake.h"
#include "explain/mistake_text.h"

using namespace bitlayout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 11) return 0;
    const int type = data[0] % 10 - 1;
    const std::span<const uint8_t> shown(data + 1, static_cast<size_t>(typeSize(type)));
    const std::string answer(reinterpret_cast<const char*>(data + 11), size - 11);
    const NumberInput input{type, answer, {}};
    const std::optional<Mistake> m = findMistake(input, shown);
    if (!m) return 0;
    const Conversion c = convert(input);
    if (c.status != ConversionStatus::Ok) std::abort();
    if (std::equal(shown.begin(), shown.end(), c.bytes.begin())) std::abort();
    const std::string sentence = explain::mistakeSentence(type, *m, input.separator);
    if (sentence.empty() || sentence.back() != '.') std::abort();
    if (findMistake(input, shown) != m) std::abort();
    return 0;
}
