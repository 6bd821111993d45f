#include "core/meaning/conversion_error.h"

#include "core/formats/integers.h"

namespace bitlayout {

std::optional<ConversionError> conversionError(std::string_view text, DecimalSeparator separator,
                                               const Dyadic& stored, int32_t ulpExp2) {
    const std::optional<BigDecimal> typed = BigDecimal::fromFloatingText(text, separator);
    if (!typed) return std::nullopt;
    const BigDecimal error = BigDecimal::fromDyadic(stored) - *typed;
    ConversionError r;
    r.typed = *typed;
    r.exact = error.plainText(separator);
    r.shortForm = error.shortText(separator);
    // Relative to the typed value's magnitude, so that it has the error's
    // sign, as the units in the last place do.
    if (!r.typed.isZero()) {
        const BigDecimal magnitude = r.typed.negative() ? BigDecimal() - r.typed : r.typed;
        r.relative = BigDecimal::ratio(error, magnitude, kRatioDigits).roundedText(kRatioDigits, separator);
    }
    r.ulps = error.timesPow2(-static_cast<int64_t>(ulpExp2)).roundedText(kRatioDigits, separator);
    return r;
}

std::optional<IntegerWrap> integerWrap(std::string_view text, TypeIndex type) {
    const TypeRow& row = typeRow(type);
    if (row.kind != TypeKind::Integer) return std::nullopt;
    const std::optional<int32_t> typed = parseInteger(text);
    if (!typed) return std::nullopt;
    const int bits = 8 * row.shown;
    // The shown bits are the low `bits` of the 32-bit pattern.
    const uint32_t pattern = static_cast<uint32_t>(*typed);
    const uint32_t mask = bits >= 32 ? ~uint32_t{0} : (uint32_t{1} << bits) - 1;
    const int64_t low = pattern & mask;
    const int64_t span = int64_t{1} << bits;
    const bool signBit = (low >> (bits - 1)) != 0;
    IntegerWrap r;
    r.typed = *typed;
    r.stored = row.signedRead && signBit ? low - span : low;
    r.error = r.stored - r.typed;
    return r;
}

}  // namespace bitlayout
