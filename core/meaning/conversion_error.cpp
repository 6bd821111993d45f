#include "core/meaning/conversion_error.h"

#include "core/text/exact_decimal.h"
#include "core/formats/integers.h"

namespace bitlayout {

std::optional<ConversionError> conversionError(std::string_view text, DecimalSeparator separator,
                                               const Dyadic& stored, int32_t ulpExp2) {
    const std::optional<BigDecimal> typed = BigDecimal::fromFloatingText(text, separator);
    if (!typed) return std::nullopt;
    const BigDecimal error = *typed - BigDecimal::fromDyadic(stored);
    ConversionError r;
    r.typed = typed->plainText(separator);
    r.exact = error.plainText(separator);
    r.shortForm = error.shortText(separator);
    if (!typed->isZero())
        r.relative = BigDecimal::ratio(error, *typed, kRatioDigits).roundedText(kRatioDigits, separator);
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
    r.error = r.typed - r.stored;
    return r;
}

}  // namespace bitlayout
