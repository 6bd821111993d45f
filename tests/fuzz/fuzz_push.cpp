// Number text -> push for every type. The first byte picks the decimal
// separator; the rest is the text. The floating syntax's short cuts must
// give the bits of its general path, and on hosts with an x87 unit the
// floating types must also agree with the FPU model byte for byte.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/core/fpu_model.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/errors.h"
#include "core/text/floating_syntax.h"

using namespace bitlayout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kSeparators[] = {".", ",", "\xD9\xAB"};
    const char* sepText = kSeparators[data[0] % 3];
    const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (parseFloating(text, sep) != detail::parseFloatingGeneral(text, sep)) std::abort();

    for (const TypeRow& row : kCatalogue) {
        const TypeIndex type = row.index;
        const Conversion c = convert({type, text, sep});
        ProgramState state;
        bool threw = false;
        try {
            push(state, {type, text, sep});
        } catch (const Error& e) {
            threw = true;
            if (e.message() != conversionMessage(c.status, text)) std::abort();
        }
        if (threw != (c.status != ConversionStatus::Ok)) std::abort();
        if (!threw && c.size != writtenSize(type)) std::abort();
        for (int i = 0; !threw && i < c.size; ++i)
            if (state.ValueBytes.byte(i) != c.bytes[static_cast<size_t>(i)]) std::abort();

        if (row.kind == TypeKind::Floating && test::fpuAvailable()) {
            const auto fpu = test::fpuConvert(type, text, sepText);
            if (fpu.has_value() != (c.status == ConversionStatus::Ok)) std::abort();
            if (fpu)
                for (size_t i = 0; i < fpu->size(); ++i)
                    if ((*fpu)[i] != c.bytes[i]) std::abort();
        }
    }
    return 0;
}
