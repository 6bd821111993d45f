// Arbitrary shown bytes of every type: decode must give fields that cover
// the shown bits exactly as they stand in the bytes, a value that agrees
// with its significand and ulp, and a value that encode stores back into
// the same bytes (or, for the patterns that are not the usual way of writing
// their value, into bytes of the same value). Byte 0 picks the type.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/formats/decode.h"

using namespace bitlayout;

namespace {

// Bit b of the shown bits, read straight from the bytes.
uint64_t bitsAt(const std::vector<uint8_t>& bytes, int low, int high) {
    uint64_t v = 0;
    for (int b = high; b >= low; --b) v = (v << 1) | ((bytes[static_cast<size_t>(b / 8)] >> (b % 8)) & 1u);
    return v;
}

// The same number: zeros of either sign, or equal after trailing zero bits.
bool sameValue(Dyadic a, Dyadic b, bool signedZero) {
    if (a.sig == 0 || b.sig == 0) return a.sig == b.sig && (!signedZero || a.negative == b.negative);
    const int za = std::countr_zero(a.sig), zb = std::countr_zero(b.sig);
    return a.negative == b.negative && (a.sig >> za) == (b.sig >> zb) && a.exp2 + za == b.exp2 + zb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TypeRow& row = kCatalogue[data[0] % kTypeCount];
    std::vector<uint8_t> bytes(static_cast<size_t>(row.shown), 0);
    for (size_t i = 0; i < bytes.size() && i + 1 < size; ++i) bytes[i] = data[i + 1];

    const Decoded d = decode(row.index, bytes);
    if (d.type != row.index) std::abort();
    int next = 8 * row.shown - 1;
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        if (f.highBit != next || f.lowBit > f.highBit || f.raw != bitsAt(bytes, f.lowBit, f.highBit)) std::abort();
        next = f.lowBit - 1;
    }
    if (next != -1) std::abort();
    if (!d.value) {
        if (row.kind == TypeKind::Integer) std::abort();
        return 0;
    }
    if (row.kind == TypeKind::Floating &&
        (d.value->sig != d.significand || d.value->exp2 != d.ulpExp2 || d.value->negative != d.negative))
        std::abort();

    const Conversion c = encode(row.index, *d.value);
    if (c.status != ConversionStatus::Ok || c.size != row.written) std::abort();
    const std::vector<uint8_t> back(c.bytes.begin(), c.bytes.begin() + row.shown);
    const bool canonical = d.valueClass != ValueClass::PseudoDenormal && d.valueClass != ValueClass::Unnormal &&
                           d.valueClass != ValueClass::ZeroWithFraction &&
                           !(row.form == StoredForm::Real6 && d.valueClass == ValueClass::Zero);
    if (canonical && back != bytes) std::abort();
    const Decoded again = decode(row.index, back);
    if (!again.value || !sameValue(*again.value, *d.value, row.form != StoredForm::Real6)) std::abort();
    return 0;
}
