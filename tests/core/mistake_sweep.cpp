// How many misreadings of the patterns with exponent field 0 (zeros,
// subnormals, denormals, pseudo-denormals, Real's exponent byte 0) and of
// Extended's unnormals the mistake finder explains. Each misreading is
// planted by computing its value from the pattern's fields here, storing it
// as the type, and typing the answer the search gives for those bytes; it
// counts when the finder names any misreading for that text. Not part of
// ctest: it prints the counts, which only say how much is left unexplained.
//
//   mistake_sweep [PATTERNS_PER_FORM]      (default 200, fixed seed)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/meaning/mistake.h"
#include "core/program/catalogue.h"

using namespace bitlayout;

namespace {

struct Planted {
    const char* kind;
    Dyadic value;
};

constexpr int32_t kBiases[] = {127, 129, 1023, 16383};

// The misread values of one pattern, from its fields.
std::vector<Planted> plant(TypeIndex type, const Decoded& d, std::span<const uint8_t> shown) {
    std::vector<Planted> out;
    const int32_t F = d.fractionBits, B = d.bias;
    const auto e = static_cast<int32_t>(d.biasedExponent);
    const bool neg = d.negative;
    std::vector<uint8_t> r(shown.rbegin(), shown.rend());
    if (const auto v = decode(type, r).value) out.push_back({"bytes reversed", *v});
    if (type == TypeIndex::Real) {
        // Exponent byte 0 read as a number like any other.
        const uint64_t one = (uint64_t{1} << F) | d.fraction;
        out.push_back({"real zero: as exponent 1", {neg, one, 1 - B - F}});
        out.push_back({"real zero: 1.f, bias 127", {neg, one, -127 - F}});
        out.push_back({"real zero: 0.f * 2^-126", {neg, d.fraction, -126 - F}});
        out.push_back({"real zero: 1.f, no bias", {neg, one, -F}});
        out.push_back({"real zero: 0.f, no bias", {neg, d.fraction, -F}});
        return out;
    }
    const uint64_t sig = d.significand;  // 0.f, or Extended's i.f
    const int32_t power = e == 0 ? 1 - B : e - B;
    if (sig != 0) {
        out.push_back({"sign flipped", {!neg, sig, power - F}});
        out.push_back({"exponent + 1", {neg, sig, power + 1 - F}});
        out.push_back({"exponent - 1", {neg, sig, power - 1 - F}});
        out.push_back({"no bias", {neg, sig, e - F}});
        for (const int32_t other : kBiases)
            if (other != B) out.push_back({"another bias", {neg, sig, (e == 0 ? 1 : e) - other - F}});
    }
    if (type == TypeIndex::Extended) {
        // A 1 put before the 64 significand bits (planted where the 65 bits
        // fit 64 exactly), or the integer bit taken as 1.
        if ((sig & 1u) == 0) out.push_back({"hidden 1 before i.f", {neg, (uint64_t{1} << 63) | (sig >> 1), power - 63}});
        if ((sig >> 63) == 0) out.push_back({"integer bit as 1", {neg, sig | (uint64_t{1} << 63), power - 63}});
    } else {
        const uint64_t one = (uint64_t{1} << F) | d.fraction;
        out.push_back({"hidden 1, power 1 - bias", {neg, one, 1 - B - F}});
        out.push_back({"hidden 1, power -bias", {neg, one, -B - F}});
    }
    return out;
}

std::vector<uint8_t> pattern(TypeIndex type, std::mt19937_64& random, int i) {
    std::vector<uint8_t> b(static_cast<size_t>(typeSize(type)));
    for (uint8_t& x : b) x = static_cast<uint8_t>(random());
    if (i % 10 == 0) std::fill(b.begin(), b.end(), uint8_t{0});  // zeros
    const bool negative = (random() & 1u) != 0;
    switch (type) {
        case TypeIndex::Single:
            b[3] = static_cast<uint8_t>(negative ? 0x80 : 0);
            b[2] &= 0x7F;
            break;
        case TypeIndex::Double:
            b[7] = static_cast<uint8_t>(negative ? 0x80 : 0);
            b[6] &= 0x0F;
            break;
        case TypeIndex::Real: b[0] = 0; break;
        default:
            // Extended: every other pattern an unnormal (integer bit 0, a
            // random exponent), the rest with exponent 0.
            if (i % 2 == 1) {
                b[7] &= 0x7F;
                if (b[8] == 0 && (b[9] & 0x7F) == 0) b[8] = 1;
                if ((b[9] & 0x7F) == 0x7F) b[9] &= 0xBF;
            } else {
                b[8] = 0;
                b[9] = static_cast<uint8_t>(negative ? 0x80 : 0);
            }
            break;
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const int perForm = argc > 1 ? std::atoi(argv[1]) : 200;
    std::mt19937_64 random(20261225);
    int plantedTotal = 0, explainedTotal = 0;
    for (const TypeIndex type : {TypeIndex::Single, TypeIndex::Real, TypeIndex::Double, TypeIndex::Extended}) {
        std::map<std::string, std::pair<int, int>> byKind;  // planted, explained
        for (int i = 0; i < perForm; ++i) {
            const std::vector<uint8_t> shown = pattern(type, random, i);
            const Decoded d = decode(type, shown);
            const Conversion right = d.value ? encode(type, *d.value) : Conversion{};
            for (const Planted& p : plant(type, d, shown)) {
                const Conversion c = encode(type, p.value);
                if (c.status != ConversionStatus::Ok) continue;
                const std::span<const uint8_t> misread = std::span(c.bytes).first(shown.size());
                if (right.status == ConversionStatus::Ok &&
                    std::equal(misread.begin(), misread.end(), right.bytes.begin()))
                    continue;  // the misreading gives the right value
                const std::optional<Dyadic> v = decode(type, misread).value;
                if (!v || v->isZero()) continue;  // a typed 0 is no trace of a misreading
                const Answer a = findAnswer(toInt(type), misread, DecimalSeparator{});
                if (!a.found) continue;
                auto& [planted, explained] = byKind[p.kind];
                ++planted;
                if (findMistake({type, a.text, DecimalSeparator{}}, shown)) ++explained;
            }
        }
        int typePlanted = 0, typeExplained = 0;
        for (const auto& [kind, counts] : byKind) {
            std::printf("%-9s %-26s %5d of %5d explained\n", std::string(typeName(type)).c_str(), kind.c_str(),
                        counts.second, counts.first);
            typePlanted += counts.first;
            typeExplained += counts.second;
        }
        std::printf("%-9s %-26s %5d of %5d explained\n\n", std::string(typeName(type)).c_str(), "all",
                    typeExplained, typePlanted);
        plantedTotal += typePlanted;
        explainedTotal += typeExplained;
    }
    std::printf("all types: %d of %d planted misreadings explained\n", explainedTotal, plantedTotal);
    return 0;
}
