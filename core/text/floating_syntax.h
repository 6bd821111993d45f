// The floating syntax: text to an extended value, with every step of the
// accumulation and scaling rounded to extended, as the x87 would do it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/arith/ext80.h"
#include "core/text/separator.h"

namespace bitlayout {

// Leading blanks, an optional sign, digits with at most one separator (at
// least one of them present), an optional exponent ("E" or "e", optional
// sign, digits read until the value reaches 500), trailing blanks. Nothing
// when the text does not match or when the arithmetic overflows.
std::optional<Ext80> parseFloating(std::string_view text, DecimalSeparator separator);

// The scaling step: v times 10^k (k > 0) or divided by 10^-k, through the
// table powers of core/pow10.h, each product or quotient rounded; zero at or
// below k = -5120. |k| < 5120. The answer search follows texts with it.
Ext80 scaleByPowerOfTen(Ext80 v, int64_t k, FpFlags& flags);

namespace detail {
// parseFloating's value, or kNoFloating for a rejected text: a pattern no
// accepted text gives (every overflow is rejected, so the values are
// finite), which push tests without an optional in between, whose value
// came back through memory.
inline constexpr Ext80 kNoFloating{0xFFFF, 0};
constexpr bool isNoFloating(Ext80 v) { return v.signExp == kNoFloating.signExp; }
Ext80 parseFloatingOrNone(std::string_view text, DecimalSeparator separator);

// The scaling step through mul and div alone, with none of the short cuts
// for values inside the range.
Ext80 scaleByPowerOfTenGeneral(Ext80 v, int64_t k, FpFlags& flags);

// The same syntax with every digit pushed through the extended accumulator
// and every scale taken through the tables, with none of the short cuts
// for short texts: the reference the tests hold the short cuts to.
std::optional<Ext80> parseFloatingGeneral(std::string_view text, DecimalSeparator separator);
}  // namespace detail

}  // namespace bitlayout
