// The answer over arbitrary shown bytes: byte 0 picks the type, byte 1 the
// decimal separator, the rest are the shown bytes (missing ones are 0).
// Every answer must convert back to the same shown bytes; every missing
// answer must carry the reason the fields give, and an unreachable value's
// neighbours must be reached by their texts.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "tests/core/answer_classes.h"
#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"

using namespace bitlayout;

namespace {

bool gives(int type, std::string_view text, std::span<const uint8_t> shown, DecimalSeparator sep) {
    const Conversion c = convert({type, text, sep});
    if (c.status != ConversionStatus::Ok) return false;
    for (size_t i = 0; i < shown.size(); ++i)
        if (c.bytes[i] != shown[i]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int type = data[0] % kTypeCount;
    static constexpr std::string_view kSeparators[] = {".", ",", "\xD9\xAB", "\xE2\x8E\x96"};  // . , U+066B U+2396
    const DecimalSeparator sep = *DecimalSeparator::fromCharacter(kSeparators[data[1] % 4]);
    uint8_t bytes[10] = {};
    for (size_t i = 0; i < 10 && i + 2 < size; ++i) bytes[i] = data[i + 2];
    const std::span<const uint8_t> shown(bytes, static_cast<size_t>(typeSize(type)));

    const Answer a = findAnswer(type, shown, sep);
    if (a.found) {
        if (!gives(type, a.text, shown, sep)) abort();
        return 0;
    }
    const NoAnswer expected = test::expectedClass(type, shown);
    if (a.reason == NoAnswer::None) abort();
    if (a.reason != expected) abort();
    if (a.reason == NoAnswer::Unreachable) {
        for (const ReachedNeighbour* n : {&a.below, &a.above})
            if (n->exists && !gives(type, n->text, std::span(n->bytes).first(shown.size()), sep)) abort();
    }
    return 0;
}
