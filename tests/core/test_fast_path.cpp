// The short cuts of the floating syntax against its general path, text by
// text: ten million texts that take the fast path (at most 19 significant
// digits, scale between -31 and 31), then texts that go beyond it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/floating_syntax.h"
#include "core/pow10.h"

namespace bitlayout {
namespace {

const char* const kSeparators[] = {".", ",", "\xD9\xAB"};

std::string show(const std::optional<Ext80>& v) {
    if (!v) return "rejected";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04X:%016llX", v->signExp, static_cast<unsigned long long>(v->sig));
    return buf;
}

class Texts {
public:
    explicit Texts(uint64_t seed) : rng_(seed) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    // 1 to 19 significant digits, where the rounding is hardest: at random,
    // runs of 9s and 0s, and values whose product with 5^k has exactly 65
    // bits, so that it lies halfway between two extended values.
    std::string significand() {
        switch (pick(0, 3)) {
            case 0: return randomDigits(pick(1, 19));
            case 1: {
                std::string s = randomDigits(pick(1, 6));
                s.append(static_cast<size_t>(pick(0, 19 - static_cast<int>(s.size()))), chance(50) ? '9' : '0');
                return s;
            }
            case 2: return std::to_string(nearPowerOfTwo());
            default: return std::to_string(tie());
        }
    }

    // A text with the digits of `sig` split between the integer part and
    // the fraction and an exponent that makes the scale k (or, with
    // `exponentOnly`, that is k).
    std::string text(const std::string& sig, int k, std::string_view sep, bool exponentOnly = false) {
        std::string t;
        if (chance(10)) t.append(static_cast<size_t>(pick(1, 3)), ' ');
        if (chance(40)) t += chance(50) ? '-' : '+';
        const int intDigits = pick(0, static_cast<int>(sig.size()));
        int fraction = static_cast<int>(sig.size()) - intDigits;
        if (intDigits == 0) {
            if (chance(60)) t += '0';
            t += sep;
            const int zeros = chance(50) ? pick(1, 40) : 0;  // not significant
            t.append(static_cast<size_t>(zeros), '0');
            fraction += zeros;
            t += sig;
        } else {
            if (chance(20)) t.append(static_cast<size_t>(pick(1, 30)), '0');
            t.append(sig, 0, static_cast<size_t>(intDigits));
            if (fraction > 0 || chance(30)) t += sep;
            t.append(sig, static_cast<size_t>(intDigits));
        }
        const int exponent = exponentOnly ? k : k + fraction;
        if (exponent != 0 || chance(20)) {
            t += chance(50) ? 'e' : 'E';
            if (exponent < 0) t += '-';
            else if (chance(30)) t += '+';
            if (chance(10)) t.append(static_cast<size_t>(pick(1, 3)), '0');
            t += std::to_string(exponent < 0 ? -exponent : exponent);
        }
        if (chance(10)) t.append(static_cast<size_t>(pick(1, 3)), ' ');
        return t;
    }

    std::string randomDigits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + pick(i == 0 ? 1 : 0, 9));
        return s;
    }

private:
    uint64_t nearPowerOfTwo() {
        const uint64_t p = uint64_t{1} << pick(0, 63);
        const uint64_t v = p + static_cast<uint64_t>(pick(-3, 3));
        return v == 0 || v >= 10'000'000'000'000'000'000u ? 1 : v;
    }
    uint64_t tie() {
        // m odd with m * 5^j in [2^64, 2^65), shifted left while it stays
        // below 10^19: times 10^j, m * 5^j * 2^(s + j) has 65 significant
        // bits and lies halfway between two extended values.
        const int j = pick(1, 27);
        uint64_t five = 1;
        for (int i = 0; i < j; ++i) five *= 5;
        const uint64_t m = ((~uint64_t{0} / five) + 1 + static_cast<uint64_t>(pick(0, 1000)) * 2) | 1u;
        uint64_t w = m;
        while (w < 1'000'000'000'000'000'000u && chance(70)) w <<= 1;
        return w < 10'000'000'000'000'000'000u ? w : m;
    }

    std::mt19937_64 rng_;
};

TEST(FastPath, TenMillionTextsAgreeWithTheGeneralPath) {
    Texts gen(0xFA57u);
    constexpr int kTexts = 10'000'000;
    int failures = 0;
    for (int i = 0; i < kTexts && failures < 20; ++i) {
        const char* sepText = kSeparators[i % 3];
        const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);
        const std::string text = gen.text(gen.significand(), gen.pick(-31, 31), sepText);
        const std::optional<Ext80> fast = parseFloating(text, sep);
        const std::optional<Ext80> general = detail::parseFloatingGeneral(text, sep);
        if (!fast || fast != general) {
            ++failures;
            ADD_FAILURE() << "'" << text << "': fast " << show(fast) << ", general " << show(general);
        }
    }
}

// Past the fast path: more than 19 significant digits (the accumulator's
// wide steps), long fractions and scales beyond one table entry.
TEST(FastPath, LongerTextsAgreeWithTheGeneralPath) {
    Texts gen(0x10A6u);
    constexpr int kTexts = 300'000;
    int failures = 0;
    for (int i = 0; i < kTexts && failures < 20; ++i) {
        const char* sepText = kSeparators[i % 3];
        const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);
        const std::string sig = gen.randomDigits(gen.chance(90) ? gen.pick(1, 60) : gen.pick(100, 5000));
        const bool scaled = gen.chance(50);
        const std::string text = gen.text(sig, scaled ? gen.pick(-31, 31) : gen.pick(-499, 499), sepText, !scaled);
        const std::optional<Ext80> fast = parseFloating(text, sep);
        const std::optional<Ext80> general = detail::parseFloatingGeneral(text, sep);
        if (fast != general) {
            ++failures;
            ADD_FAILURE() << "'" << text.substr(0, 80) << "' (" << text.size()
                          << " characters): fast " << show(fast) << ", general " << show(general);
        }
    }
}

}  // namespace
}  // namespace bitlayout
