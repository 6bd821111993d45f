// Operand pairs for the operations' tests and sweep, from a fixed-seed
// generator: random patterns, and the pairs where rounding goes wrong when
// it goes wrong at all: ties (significands with few bits set), cancellation
// (B close to A), results among the subnormals and past the largest value,
// zeros of both signs, infinities and NaNs.
#pragma once

#include <cstdint>
#include <utility>

#include "core/calc/calculation.h"

namespace bitlayout::test {

class PairGenerator {
public:
    explicit PairGenerator(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

    std::pair<TypeBytes, TypeBytes> pair(TypeIndex type) {
        const FloatFormat& f = typeFormat(type);
        const FloatValue a = value(f, nullptr);
        FloatValue b = value(f, &a);
        if (below(8) == 0 && a.kind == FloatKind::Finite) {
            // B = A with a few low bits changed: cancellation, or a sum of equals.
            b = a;
            b.negative = below(2) == 0;
            b.sig ^= (next() & 7u) << (64 - f.precision);
            b.sig |= Ext80Traits::kIntegerBit;
        }
        return {packType(type, a), packType(type, b)};
    }

private:
    uint64_t significand(int precision) {
        uint64_t s;
        switch (below(4)) {
            case 0: s = 0; for (int i = below(3); i >= 0; --i) s |= uint64_t{1} << below(precision); break;
            case 1: s = ~uint64_t{0} >> below(64); break;
            default: s = next(); break;
        }
        return s << (64 - precision) | Ext80Traits::kIntegerBit;
    }

    FloatValue value(const FloatFormat& f, const FloatValue* other) {
        const bool negative = below(2) == 0;
        const int kind = below(40);
        if (f.specials && kind == 0) return {FloatKind::Infinity, negative, 0, Ext80Traits::kIntegerBit};
        if (f.specials && kind == 1) return {FloatKind::NaN, negative, 0, significand(f.precision) | (next() & kHalf >> 1)};
        if (kind <= 3) return {FloatKind::Zero, negative && f.specials, 0, 0};
        const int32_t lowest = f.subnormals ? f.minExp - f.precision + 1 : f.minExp;
        int64_t exp;
        switch (below(6)) {
            case 0: exp = lowest + below(f.precision + 4); break;
            case 1: exp = f.maxExp - below(4); break;
            case 2: exp = below(11) - 5; break;
            case 3:
                if (other && other->kind == FloatKind::Finite) {
                    exp = other->exp + below(2 * f.precision + 7) - f.precision - 3;
                    if (below(2) == 0) exp = -exp;  // a product or quotient near 1
                    break;
                }
                [[fallthrough]];
            default: exp = lowest + static_cast<int64_t>(next() % static_cast<uint64_t>(f.maxExp - lowest + 1));
        }
        if (exp < lowest) exp = lowest;
        if (exp > f.maxExp) exp = f.maxExp;
        return {FloatKind::Finite, negative, static_cast<int32_t>(exp), significand(f.precision)};
    }

    uint64_t state_;
};

}  // namespace bitlayout::test
