#include "core/ieee_binary.h"

#include <bit>

namespace bitlayout {

namespace {

constexpr uint64_t kHalf = 0x8000000000000000u;

// sig >> n as the kept bits and the shifted-out bits aligned at the top of
// `extra`, with anything beyond 64 shifted-out bits folded into bit 0.
void splitAt(uint64_t sig, int n, uint64_t& kept, uint64_t& extra) {
    if (n < 64) {
        kept = sig >> n;
        extra = sig << (64 - n);
    } else if (n == 64) {
        kept = 0;
        extra = sig;
    } else {
        kept = 0;
        extra = sig != 0 ? 1u : 0u;  // below half: rounds to zero
    }
}

}  // namespace

IeeeRounding roundToIeee(Ext80 x, const IeeeTraits& f) {
    const uint64_t signBit = uint64_t{x.sign() ? 1u : 0u} << (f.bytes * 8 - 1);
    const uint64_t fracMask = (uint64_t{1} << f.fracBits()) - 1;
    const uint64_t infBits = signBit | (f.maxExp() << f.fracBits());
    if (x.exp() == Ext80Traits::kMaxExp) {
        if (x.isNaN() || (x.sig & Ext80Traits::kIntegerBit) == 0) {
            // Quiet NaN carrying the top fraction bits of the source.
            const uint64_t payload = (x.sig << 1) >> (64 - f.fracBits());
            return {infBits | payload | (uint64_t{1} << (f.fracBits() - 1)), false};
        }
        return {infBits, false};
    }
    if (x.sig == 0) return {signBit, false};

    int32_t exp = x.exp();
    uint64_t sig = x.sig;
    if (exp == 0) {  // extended subnormal: normalise
        const int shift = std::countl_zero(sig);
        sig <<= shift;
        exp = 1 - shift;
    } else if ((sig & Ext80Traits::kIntegerBit) == 0) {
        const int shift = std::countl_zero(sig);  // unnormal: read its value
        sig <<= shift;
        exp -= shift;
    }
    int64_t target = int64_t{exp} - Ext80Traits::kBias + f.bias;
    const int dropped = 64 - f.sigBits;
    uint64_t kept;
    uint64_t extra;
    if (target >= 1) {
        splitAt(sig, dropped, kept, extra);
    } else {
        const int64_t n = dropped + (1 - target);
        splitAt(sig, n > 200 ? 200 : static_cast<int>(n), kept, extra);
        target = 0;
    }
    if (extra > kHalf || (extra == kHalf && (kept & 1u) != 0)) ++kept;
    if (target == 0) {
        // A subnormal that rounded up to the smallest normal carries into the
        // exponent field by itself.
        return {signBit | kept, false};
    }
    if (kept >> f.sigBits) {
        kept >>= 1;
        ++target;
    }
    if (static_cast<uint64_t>(target) >= f.maxExp()) return {infBits, true};
    return {signBit | (static_cast<uint64_t>(target) << f.fracBits()) | (kept & fracMask), false};
}

}  // namespace bitlayout
