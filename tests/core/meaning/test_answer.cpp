#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/meaning/answer_formats.h"
#include "core/meaning/answer_layout.h"
#include "core/meaning/answer_search.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/exercise.h"
#include "core/arith/ext80.h"
#include "core/text/floating_syntax.h"
#include "core/program/grids.h"
#include "tests/core/answer_classes.h"

#include "tests/core/hex.h"
#include "tests/core/type_indices.h"

namespace bitlayout {
namespace {

using namespace test;  // kSingle ... kLongInt

const DecimalSeparator kDot{};
const DecimalSeparator kComma = *DecimalSeparator::fromCharacter(",");
const DecimalSeparator kArabic = *DecimalSeparator::fromCharacter("\xD9\xAB");  // U+066B
// Separators that are part of the syntax: the shortest layout can read back
// as something else, and the next one that does not is taken.
const DecimalSeparator kLetterE = *DecimalSeparator::fromCharacter("e");
const DecimalSeparator kDigitFive = *DecimalSeparator::fromCharacter("5");

using Bytes = std::vector<uint8_t>;


std::optional<Bytes> shownAfterPush(int type, std::string_view text, DecimalSeparator sep = kDot) {
    const Conversion c = convert({type, text, sep});
    if (c.status != ConversionStatus::Ok) return std::nullopt;
    return Bytes(c.bytes.begin(), c.bytes.begin() + typeSize(type));
}

bool gives(int type, std::string_view text, const Bytes& shown, DecimalSeparator sep = kDot) {
    return shownAfterPush(type, text, sep) == shown;
}

struct Known {
    const char* what;
    int type;
    const char* hex;
    const char* text;  // the answer; empty when there is none
    NoAnswer reason;
    DecimalSeparator separator = kDot;
};

// Texts nearest the value win among equally short ones (5e-324, not 4e-324).
// The digits are written plainly while the leading one lies in [1e-4, 1e15),
// otherwise one before the separator and an exponent; an odd separator
// takes the first layout of preferredLayouts' order that reads back.
const Known kKnown[] = {
    {"single one", kSingle, "3F80 0000", "1", NoAnswer::None},
    {"single tenth takes one digit and a leading zero", kSingle, "3DCC CCCD", "0.1", NoAnswer::None},
    {"single ten is written out", kSingle, "4120 0000", "10", NoAnswer::None},
    {"single hundred is written out", kSingle, "42C8 0000", "100", NoAnswer::None},
    {"single thousand is written out", kSingle, "447A 0000", "1000", NoAnswer::None},
    {"single 2^24 is written out", kSingle, "4B80 0000", "16777216", NoAnswer::None},
    {"single 1.5e15 takes the exponent", kSingle, "58AA 87BF", "1.5e15", NoAnswer::None},
    {"single 1e-5 takes the exponent", kSingle, "3727 C5AC", "1e-5", NoAnswer::None},
    {"single negative zero", kSingle, "8000 0000", "-0", NoAnswer::None},
    {"single smallest subnormal", kSingle, "0000 0001", "1e-45", NoAnswer::None},
    {"single largest finite: nearest of the 8-digit texts", kSingle, "7F7F FFFF", "3.4028235e38", NoAnswer::None},
    {"single with a comma", kSingle, "3FC0 0000", "1,5", NoAnswer::None, kComma},
    {"single negative half with a comma and a leading zero", kSingle, "BF00 0000", "-0,5", NoAnswer::None, kComma},
    {"single with a non-ASCII separator", kSingle, "BFC0 0000", "-1\xD9\xAB" "5", NoAnswer::None, kArabic},
    {"single: separator e, 1e5 reads as 1.5", kSingle, "3FC0 0000", "1e5", NoAnswer::None, kLetterE},
    {"single: separator e, ten billion is written out", kSingle, "5015 02F9", "10000000000", NoAnswer::None, kLetterE},
    {"single: separator e, 1e-5 falls back to the plain layout", kSingle, "3727 C5AC", "0e00001", NoAnswer::None,
     kLetterE},
    {"single: separator 5, the tenth takes the exponent", kSingle, "3DCC CCCD", "1e-1", NoAnswer::None, kDigitFive},
    {"single: separator 5, 1.5 takes its digits as an integer", kSingle, "3FC0 0000", "15e-1", NoAnswer::None,
     kDigitFive},
    {"single infinity", kSingle, "7F80 0000", "", NoAnswer::Infinity},
    {"single quiet NaN", kSingle, "FFC0 0000", "", NoAnswer::QuietNaN},
    {"single signalling NaN", kSingle, "7F80 0001", "", NoAnswer::SignallingNaN},
    {"real zero", kReal, "0000 0000 0000", "0", NoAnswer::None},
    {"real tenth", kReal, "4CCC CCCC CD7D", "0.1", NoAnswer::None},
    {"real sign alone: no negative zero", kReal, "8000 0000 0000", "", NoAnswer::RealNegativeZero},
    {"real exponent byte 0 with a fraction", kReal, "0000 0000 0100", "", NoAnswer::RealZeroFraction},
    // 1.701411834604e38 would round up out of the format: Real rounds half up.
    {"real largest", kReal, "7FFF FFFF FFFF", "1.701411834603e38", NoAnswer::None},
    {"double tenth", kDouble, "3FB9 9999 9999 999A", "0.1", NoAnswer::None},
    // The ends of the plain range: leading digits at 10^-4 and 10^14 are
    // plain, at 10^-5 and 10^15 they take the exponent.
    {"double 1e-4 is plain", kDouble, "3F1A 36E2 EB1C 432D", "0.0001", NoAnswer::None},
    {"double 1e-5 takes the exponent", kDouble, "3EE4 F8B5 88E3 68F1", "1e-5", NoAnswer::None},
    {"double 1.5e-5 takes the exponent", kDouble, "3EEF 7510 4D55 1D69", "1.5e-5", NoAnswer::None},
    {"double 1e14 is written out", kDouble, "42D6 BCC4 1E90 0000", "100000000000000", NoAnswer::None},
    {"double below 1e14 is plain with a fraction", kDouble, "42D6 BCC4 1E8F FFFF", "99999999999999.98", NoAnswer::None},
    {"double 1e15 takes the exponent", kDouble, "430C 6BF5 2634 0000", "1e15", NoAnswer::None},
    {"double negative zero", kDouble, "8000 0000 0000 0000", "-0", NoAnswer::None},
    {"double smallest subnormal", kDouble, "0000 0000 0000 0001", "5e-324", NoAnswer::None},
    {"double largest finite", kDouble, "7FEF FFFF FFFF FFFF", "1.7976931348623157e308", NoAnswer::None},
    {"double infinity", kDouble, "FFF0 0000 0000 0000", "", NoAnswer::Infinity},
    {"extended one", kExtended, "3FFF 8000 0000 0000 0000", "1", NoAnswer::None},
    {"extended negative zero", kExtended, "8000 0000 0000 0000 0000", "-0", NoAnswer::None},
    {"extended smallest denormal", kExtended, "0000 0000 0000 0000 0001", "4e-4951", NoAnswer::None},
    {"extended: a trailing zero the accumulation needs", kExtended, "4599 C272 0EF6 1379 67C0",
     "7.221074081015455760e431", NoAnswer::None},
    {"extended infinity", kExtended, "7FFF 8000 0000 0000 0000", "", NoAnswer::Infinity},
    {"extended indefinite: its own reason", kExtended, "FFFF C000 0000 0000 0000", "", NoAnswer::Indefinite},
    {"extended signalling NaN", kExtended, "7FFF 8000 0000 0000 0001", "", NoAnswer::SignallingNaN},
    {"extended pseudo-infinity", kExtended, "7FFF 0000 0000 0000 0000", "", NoAnswer::PseudoInfinity},
    {"extended pseudo-NaN", kExtended, "7FFF 4000 0000 0000 0000", "", NoAnswer::PseudoNaN},
    {"extended unnormal", kExtended, "3FFF 4000 0000 0000 0000", "", NoAnswer::Unnormal},
    {"extended pseudo-denormal", kExtended, "0000 8000 0000 0000 0000", "", NoAnswer::PseudoDenormal},
    {"byte reads unsigned", kByte, "FF", "255", NoAnswer::None},
    {"shortint reads signed", kShortInt, "FF", "-1", NoAnswer::None},
    {"word reads unsigned", kWord, "FFFF", "65535", NoAnswer::None},
    {"integer: two shown bytes, signed", kInteger, "8000", "-32768", NoAnswer::None},
    {"longint: the most negative", kLongInt, "8000 0000", "-2147483648", NoAnswer::None},
};

// What the search assumes of the conversion, held against push's own parser
// on random texts of 1 to 80 digits at every kind of scale: the value is
// the digits folded as v * 10 + d in extended, then the scaling step; 20
// digits land within 8 of their integer and 21 within 144; and from the
// 22nd digit on the digits do not matter, only their number.
TEST(Answer, SearchPremisesHoldForPush) {
    std::mt19937_64 rng(77);
    const Ext80 ten{0x4002, 0xA000000000000000u};
    auto fold = [&](const std::string& digits) {
        FpFlags f;
        Ext80 v{};
        for (char c : digits) v = add(mul(v, ten, f), ext80FromUint(static_cast<uint64_t>(c - '0')), f);
        return v;
    };
    __extension__ typedef unsigned __int128 u128;
    auto integerOf = [](Ext80 v) {  // v >= 1, below 2^127
        const int e = static_cast<int>(v.exp()) - 16383;
        return e <= 63 ? static_cast<u128>(v.sig >> (63 - e)) : static_cast<u128>(v.sig) << (e - 63);
    };
    for (int i = 0; i < 20000; ++i) {
        const int n = 1 + static_cast<int>(rng() % 80);
        std::string digits(1, static_cast<char>('1' + rng() % 9));
        while (static_cast<int>(digits.size()) < n) digits += static_cast<char>('0' + rng() % 10);
        const int k = static_cast<int>(rng() % 10119) - 5119;
        // A scale below -4999 needs fraction digits: leading zeros after the point.
        const int fraction = k < -4999 ? -4999 - k : 0;
        const std::string text =
            "." + std::string(static_cast<size_t>(fraction > n ? fraction - n : 0), '0') + digits + "e" +
            std::to_string(k + std::max(fraction, n));
        SCOPED_TRACE(text);
        const std::optional<Ext80> pushed = parseFloating(text, {});
        FpFlags flags;
        const Ext80 model = scaleByPowerOfTen(fold(digits), k, flags);
        if (!pushed) {
            EXPECT_TRUE(flags.overflow || fold(digits).isInf());
            continue;
        }
        EXPECT_EQ(*pushed, model);
        if (n == 20 || n == 21) {
            u128 d = 0;
            for (char c : digits) d = d * 10 + static_cast<unsigned>(c - '0');
            const u128 a = integerOf(fold(digits));
            EXPECT_LE(a > d ? a - d : d - a, n == 20 ? 8u : 144u);
        }
        if (n > 21) {
            std::string zeros = digits;
            std::fill(zeros.begin() + 21, zeros.end(), '0');
            EXPECT_EQ(fold(zeros), fold(digits));
        }
    }
}

TEST(Answer, KnownCases) {
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.what);
        const Bytes shown = test::bytesFromBits(k.hex);
        const Answer a = findAnswer(k.type, shown, k.separator);
        EXPECT_EQ(a.text, k.text);
        EXPECT_EQ(a.found, *k.text != '\0');
        EXPECT_EQ(a.reason, k.reason);
        if (a.found) {
            EXPECT_TRUE(gives(k.type, a.text, shown, k.separator));
        }
    }
}

// The text kept in place or on the heap: either side of the inline length,
// copied, moved (the source left empty, the target terminated), assigned
// over a longer or shorter one, cut short.
TEST(Answer, TextKeptInPlaceOrOnTheHeap) {
    for (const size_t n : {size_t{0}, size_t{1}, AnswerText::kInline, AnswerText::kInline + 1, size_t{4300}}) {
        SCOPED_TRACE(n);
        std::string s(n, '7');
        for (size_t i = 0; i < n; i += 5) s[i] = static_cast<char>('0' + i % 10);
        AnswerText t(s);
        EXPECT_EQ(t, s);
        EXPECT_EQ(std::string_view(t.c_str()), s);
        const AnswerText copy = t;
        AnswerText moved = std::move(t);
        EXPECT_TRUE(t.empty());
        EXPECT_STREQ(t.c_str(), "");
        EXPECT_EQ(copy, s);
        EXPECT_EQ(moved, s);
        EXPECT_STREQ(moved.c_str(), s.c_str());
        for (const size_t m : {size_t{3}, AnswerText::kInline + 9}) {
            AnswerText over = moved;
            over = std::string(m, '1');
            EXPECT_EQ(over.str(), std::string(m, '1'));
            over = copy;
            EXPECT_EQ(over, s);
            AnswerText other(std::string(m, '1'));  // moved over, in place or on the heap either way
            other = std::move(over);
            EXPECT_EQ(other, s);
            EXPECT_STREQ(other.c_str(), s.c_str());
        }
        AnswerText self = copy;
        self = *&self;
        EXPECT_EQ(self, s);
        if (n > 2) {
            self = self.view().substr(1);  // a piece of itself: read before its buffer goes
            EXPECT_EQ(self, s.substr(1));
            moved.truncate(2);
            EXPECT_STREQ(moved.c_str(), s.substr(0, 2).c_str());
        }
    }
}

// The natural layout written in place, in pieces of a fixed width, against
// the general writer: every digit count, the layouts of every kind (plain
// with zeros after the digits, a separator inside them, zeros after it;
// exponents of one to four digits either way), both signs, separators of
// one to four bytes, over a text that was on the heap. Under the sanitizers
// a piece written past the text's buffer shows.
TEST(Answer, NaturalLayoutWrittenInPlaceIsTheGeneralWritersOwn) {
    using namespace answer_detail;
    const DecimalSeparator separators[] = {kDot, kArabic, *DecimalSeparator::fromCharacter("\xE2\x8E\x96"),
                                           *DecimalSeparator::fromCharacter("\xF0\x9F\x98\x80")};
    for (int n = 1; n <= 19; ++n) {
        uint64_t least = 1;
        for (int i = 1; i < n; ++i) least *= 10;
        const uint64_t most = least * 10 - 1, between = least + most / 7;
        std::vector<int> scales;
        for (int k = -n - 6; k <= 16 - n; ++k) scales.push_back(k);
        for (const int k : {-n - 98, -n - 998, -4950 - n, 99, 999, 4930}) scales.push_back(k);
        for (const uint64_t d : {least, between, most})
            for (const int k : scales)
                for (const bool negative : {false, true})
                    for (const DecimalSeparator& sep : separators) {
                        SCOPED_TRACE(::testing::Message() << d << " e" << k << " " << sep.text());
                        AnswerText out(std::string(100, 'x'));
                        const Layout l = renderNaturalInto(out, negative, d, n, k, sep);
                        EXPECT_EQ(l, naturalLayout(n, k));
                        EXPECT_EQ(out, render(negative, std::to_string(d), naturalLayout(n, k), sep));
                        EXPECT_EQ(std::strlen(out.c_str()), out.size());
                    }
    }
}

TEST(Answer, UnreachableNamesItsNeighbours) {
    struct Case {
        const char* hex;
        const char* below;
        const char* above;
    };
    const Case cases[] = {
        {"4578 DB4F A3BE A17A 99EE", "9.481445510714632131e421", "9.481445510714632132e421"},
        {"C578 DB4F A3BE A17A 99EE", "-9.481445510714632132e421", "-9.481445510714632131e421"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const Answer a = findAnswer(kExtended, test::bytesFromBits(c.hex), kDot);
        EXPECT_FALSE(a.found);
        EXPECT_EQ(a.reason, NoAnswer::Unreachable);
        ASSERT_TRUE(a.below.exists && a.above.exists);
        EXPECT_EQ(a.below.text, c.below);
        EXPECT_EQ(a.above.text, c.above);
        EXPECT_TRUE(gives(kExtended, a.below.text, Bytes(a.below.bytes.begin(), a.below.bytes.end())));
        EXPECT_TRUE(gives(kExtended, a.above.text, Bytes(a.above.bytes.begin(), a.above.bytes.end())));
    }
}

// --- an independent search through push alone -------------------------------

// The pushed value's magnitude in the type's order; overflow above everything.
std::optional<std::array<uint64_t, 2>> orderKey(int type, std::string_view text) {
    const Conversion c = convert({type, text, kDot});
    if (c.status == ConversionStatus::Overflow) return std::array<uint64_t, 2>{~0ull, ~0ull};
    if (c.status != ConversionStatus::Ok) return std::nullopt;
    uint64_t lo = 0;
    const int n = std::min(typeSize(type), 8);
    for (int i = n - 1; i >= 0; --i) lo = (lo << 8) | c.bytes[static_cast<size_t>(i)];
    switch (type) {
        case kSingle: return std::array<uint64_t, 2>{0, lo & 0x7FFFFFFFu};
        case kDouble: return std::array<uint64_t, 2>{0, lo & 0x7FFFFFFFFFFFFFFFu};
        case kReal: {
            const uint64_t raw = (uint64_t{c.bytes[5]} << 40) | (lo & 0xFFFFFFFFFFu);
            return std::array<uint64_t, 2>{raw & 0xFF, (raw >> 8) & ((uint64_t{1} << 39) - 1)};
        }
        default: return std::array<uint64_t, 2>{(uint64_t{c.bytes[9]} << 8 | c.bytes[8]) & 0x7FFF, lo};
    }
}

std::string digitsText(uint64_t head, std::string_view tail, int zeros, int k) {
    return std::to_string(head) + std::string(tail) + std::string(static_cast<size_t>(zeros), '0') + "e" +
           std::to_string(k);
}

// Whether some text of `n` digits at scale k gives the target. Its first 19
// digits (or all n) are bisected on push's order with zeros after them
// (push is monotone in them), then every head near the crossing is tried
// with every one or two following digits (the 20th and 21st are the last
// that can matter), and zeros to the length.
bool someTextGives(int type, const Bytes& shown, const std::array<uint64_t, 2>& target, int n, int k) {
    const int h = std::min(n, 19), rest = n - h, tailDigits = std::min(rest, 2);
    uint64_t lo = 1;
    for (int i = 1; i < h; ++i) lo *= 10;
    const uint64_t hi = h == 19 ? 9999999999999999999u : lo * 10 - 1;
    uint64_t a = lo, b = hi;  // the first head whose value reaches the target
    while (a < b) {
        const uint64_t mid = a + (b - a) / 2;
        if (*orderKey(type, digitsText(mid, "", rest, k)) >= target) b = mid;
        else a = mid + 1;
    }
    const int tails = tailDigits == 0 ? 1 : tailDigits == 1 ? 10 : 100;
    for (uint64_t d = a > lo + 12 ? a - 12 : lo; d <= hi && d <= a + 12; ++d)
        for (int t = 0; t < tails; ++t) {
            std::string tail = tailDigits == 0 ? "" : std::to_string(t);
            tail.insert(0, static_cast<size_t>(tailDigits) - tail.size(), '0');
            if (gives(type, digitsText(d, tail, rest - tailDigits, k), shown)) return true;
        }
    return false;
}

int decimalExponent(int type, const std::array<uint64_t, 2>& target) {
    int lo = -5000, hi = 5000;  // largest e with 1e<e> at or below the target
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (*orderKey(type, "1e" + std::to_string(mid)) <= target) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

std::array<uint64_t, 2> keyOfShown(int type, const Bytes& shown) {
    uint64_t lo = 0;
    const int n = std::min(typeSize(type), 8);
    for (int i = n - 1; i >= 0; --i) lo = (lo << 8) | shown[static_cast<size_t>(i)];
    switch (type) {
        case kSingle: return {0, lo & 0x7FFFFFFFu};
        case kDouble: return {0, lo & 0x7FFFFFFFFFFFFFFFu};
        case kReal: {
            const uint64_t raw = (uint64_t{shown[5]} << 40) | (lo & 0xFFFFFFFFFFu);
            return {raw & 0xFF, (raw >> 8) & ((uint64_t{1} << 39) - 1)};
        }
        default: return {(uint64_t{shown[9]} << 8 | shown[8]) & 0x7FFF, lo};
    }
}

// Whether a text of exactly `n` digits gives the positive value `shown`.
bool textOfLengthExists(int type, const Bytes& shown, int n) {
    const auto target = keyOfShown(type, shown);
    const int e = decimalExponent(type, target);
    for (int k = e - n; k <= e - n + 2; ++k)
        if (someTextGives(type, shown, target, n, k)) return true;
    return false;
}

// The digits the search decided: a plain integer ("10") is written out on
// purpose, and its trailing zeros are not the search's.
int searchedDigits(const Answer& a) {
    int digits = a.digits;
    const std::string_view text = a.text;
    if (text.find_first_of("e.,") == std::string_view::npos)
        for (size_t p = text.size(); p > 1 && text[p - 1] == '0' && text[p - 2] != '-'; --p) --digits;
    return digits;
}

TEST(Answer, NoShorterTextThroughPushAlone) {
    std::mt19937_64 rng(2026);
    struct Sample {
        int type;
        int count;
    };
    for (const Sample s : {Sample{kSingle, 60}, Sample{kReal, 40}, Sample{kDouble, 40}, Sample{kExtended, 20}}) {
        for (int i = 0; i < s.count; ++i) {
            Bytes shown(static_cast<size_t>(typeSize(s.type)));
            uint64_t r = rng();
            for (size_t j = 0; j < shown.size(); ++j) shown[j] = static_cast<uint8_t>(j < 8 ? r >> (8 * j) : rng());
            shown.back() &= 0x7F;  // positive
            if (s.type == kReal && shown[0] == 0) shown[0] = 1;
            if (s.type == kExtended) shown[7] |= 0x80;
            const Answer a = findAnswer(s.type, shown, kDot);
            if (!a.found) continue;  // infinities and NaNs
            SCOPED_TRACE(a.text);
            const int digits = searchedDigits(a);
            for (int n = 1; n < std::min(digits, 22); ++n) EXPECT_FALSE(textOfLengthExists(s.type, shown, n)) << n;
            if (digits <= 21) {
                EXPECT_TRUE(textOfLengthExists(s.type, shown, digits)) << "the check finds the answer";
            }
        }
    }
}

// Texts of every length up to 32 digits near an unreachable value, through
// push alone, and none of them gives it: the three known values and the
// first three the search calls unreachable among random ones.
TEST(Answer, UnreachableConfirmedByNearbyTexts) {
    std::vector<Bytes> sample;
    for (const char* hex : {"4578 DB4F A3BE A17A 99EE", "39FF CBAF 4226 4216 1B23", "37E2 B52F C516 9422 B1B5"})
        sample.push_back(test::bytesFromBits(hex));
    std::mt19937_64 rng(10);
    for (int found = 0; found < 3;) {
        Bytes b(10);
        const uint64_t sig = rng() | (uint64_t{1} << 63);
        const auto e = static_cast<uint16_t>(1 + rng() % 0x7FFD);
        for (size_t j = 0; j < 8; ++j) b[j] = static_cast<uint8_t>(sig >> (8 * j));
        b[8] = static_cast<uint8_t>(e);
        b[9] = static_cast<uint8_t>(e >> 8);
        if (findAnswer(kExtended, b, kDot).reason != NoAnswer::Unreachable) continue;
        sample.push_back(b);
        ++found;
    }
    for (const Bytes& shown : sample) {
        SCOPED_TRACE(testing::PrintToString(shown));
        EXPECT_EQ(findAnswer(kExtended, shown, kDot).reason, NoAnswer::Unreachable);
        for (int n = 1; n <= 32; ++n) EXPECT_FALSE(textOfLengthExists(kExtended, shown, n)) << n;
    }
}

// The pull-back's own times ten against the scaling's: ties (the low three
// or four bits of ten times the significand exactly half), the significands
// whose product carries into a new binade, both ends of the exponents
// (denormals, the largest values, infinity), and random positions; and the
// first position times ten reaches, for the same positions.
TEST(Answer, TimesTenOnPositionsIsTheScalingsOwn) {
    using namespace answer_detail;
    const uint64_t mask = Ext80Traits::kIntegerBit - 1;
    std::mt19937_64 rng(23);
    std::vector<Ord> at;
    for (uint64_t e : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{9}, uint64_t{16383}, uint64_t{32750},
                       uint64_t{32758}, uint64_t{32759}, uint64_t{32766}})
        for (uint64_t frac : {uint64_t{0}, uint64_t{1}, mask, mask - 1, mask / 10 * 8, uint64_t{3} << 60,
                              // 1.25 * 2^63, where a tenth of the midpoint moves to another binade
                              (uint64_t{1} << 61) - 1, uint64_t{1} << 61, (uint64_t{1} << 61) + 1, (uint64_t{1} << 61) + 2})
            at.push_back((static_cast<Ord>(e) << 63) | frac);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t e = 1 + rng() % 32766;
        uint64_t frac = rng() & mask;
        if (i % 4 == 1) frac = (frac & ~uint64_t{7}) | 4;   // ten times it ends in a half of 2^3 or 2^4
        if (i % 4 == 2) frac = (frac & ~uint64_t{15}) | 8;
        if (i % 4 == 3) frac = mask - (frac & 63);          // the product rounds up into the next binade
        at.push_back((static_cast<Ord>(i % 8 == 0 ? e % 40 : e) << 63) | frac);
    }
    for (const Ord w : at) {
        SCOPED_TRACE(testing::PrintToString(static_cast<uint64_t>(w >> 63)) + " " +
                     testing::PrintToString(static_cast<uint64_t>(w)));
        ASSERT_EQ(decimal(timesTenAt(w)), decimal(ordOf(timesTen(atOrd(w)))));
        // The pull-back's end for the same positions taken as targets: the
        // first position whose tenfold reaches them, and nothing before it.
        if (w >= kInfOrd) continue;
        const Ord first = firstTenfoldAtLeast(w);
        ASSERT_GE(timesTenAt(first), w);
        if (first != 0) {
            ASSERT_LT(timesTenAt(first - 1), w);
        }
    }
}

// The last two digits' accumulation in integers against the conversion's own
// steps in extended arithmetic (times ten, then the digit added, each
// rounded): prefixes whose tenfold or tenfold plus a digit ends exactly in a
// half of the bits cut off (ties both ways), prefixes near 2^64 / 10 and
// 10^19, and random ones; and the position of the integer against ordOf.
TEST(Answer, TheLastTwoDigitsAccumulateInIntegersAsInExtended) {
    using namespace answer_detail;
    std::mt19937_64 rng(37);
    std::vector<uint64_t> prefixes = {1, 9, 1844674407370955161u, 1844674407370955162u, 9999999999999999999u,
                                      999999999999999999u, 1000000000000000000u};
    for (int i = 0; i < 3000; ++i) {
        uint64_t p = rng() % 10000000000000000000u;
        // 10p + d below 2^68 cuts up to four bits: make them 1000 or 0100 for some digit.
        if (i % 3 == 1) p = (p & ~uint64_t{7}) | (rng() % 8);
        if (i % 3 == 2) p = p / 16 * 16 + (rng() % 16);
        prefixes.push_back(p);
    }
    auto step = [](Ext80 v, unsigned digit) {
        FpFlags flags;
        return add(timesTen(v), ext80FromUint(digit), flags);
    };
    for (const uint64_t p : prefixes)
        for (unsigned t = 0; t < 100; ++t) {
            const Ext80 ext = step(step(ext80FromUint(p), t / 10), t % 10);
            const u128 acc = accumulatedTwoDigits(p, t);
            SCOPED_TRACE(testing::Message() << "prefix " << p << ", last digits " << t);
            ASSERT_EQ(decimal(acc), decimal(floorOf(ext)));
            ASSERT_EQ(decimal(positionOfInteger(acc)), decimal(ordOf(ext)));
        }
}

// The digit count at every power of ten and either side of it, up to 2^128.
TEST(Answer, DigitCountsAtThePowersOfTen) {
    using namespace answer_detail;
    EXPECT_EQ(digitCount(0), 1);
    u128 p = 1;
    for (int n = 1; n <= 39; ++n) {
        EXPECT_EQ(digitCount(p), n) << n;
        if (p > 1) {
            EXPECT_EQ(digitCount(p - 1), n - 1) << n;
        }
        EXPECT_EQ(digitCount(p + 1), n) << n;
        if (n < 39) p *= 10;
    }
    EXPECT_EQ(digitCount(~u128{0}), 39);
}

// V_k undone a table entry at a time against the bisection over the whole
// scaling: single positions (Extended's targets) and wider ranges, every
// kind of scale (one, two and three entries, either way), and targets whose
// midpoint divided by a small power of ten lies exactly on the grid (a tie
// in the multiplication that gives them, settled by the significand's last
// bit).
TEST(Answer, ScalingPreimagesInClosedFormAreTheBisections) {
    using namespace answer_detail;
    std::mt19937_64 rng(29);
    const uint64_t mask = Ext80Traits::kIntegerBit - 1;
    int decided = 0;
    for (int i = 0; i < 60000; ++i) {
        const int k = i % 3 == 0 ? static_cast<int>(rng() % 63) - 31
                                 : static_cast<int>(rng() % 10239) - 5119;
        uint64_t frac = rng() & mask;
        if (i % 5 == 1 && k > 0 && k <= 27) {
            // 2t - 1 a multiple of 5^k: t = (5^k j + 1) / 2 for an odd j.
            uint64_t p = 1;
            for (int n = 0; n < k; ++n) p *= 5;
            const uint64_t j = ((Ext80Traits::kIntegerBit / p) + (rng() % 1000) * 2) | 1;
            frac = ((p * j + 1) / 2) & mask;
        }
        const auto e = static_cast<uint64_t>(100 + rng() % 32560);
        const Ord lo = (static_cast<Ord>(e) << 63) | frac;
        const Ord width = i % 4 == 0 ? rng() % 5000 : 0;
        const Range x{lo, lo + width};
        const std::optional<Range> stepwise = scalingPreimage(k, x);
        if (!stepwise) continue;
        ++decided;
        const Range searched = scalingPreimageBySearch(k, x);
        SCOPED_TRACE(testing::Message() << "k " << k << ", x from " << decimal(x.lo) << " to " << decimal(x.hi));
        ASSERT_EQ(stepwise->empty(), searched.empty());
        if (!searched.empty()) {
            ASSERT_EQ(decimal(stepwise->lo), decimal(searched.lo));
            ASSERT_EQ(decimal(stepwise->hi), decimal(searched.hi));
        }
    }
    EXPECT_GT(decided, 40000);  // the rest reach out of the range
}

// One x walked over every scale from the top down, as the search walks it,
// and then to each scale and its negative in turn, keeping the steps a group
// of 32 scales shares: the same V_k as each scale undone on its own, across
// the groups' edges, the sign's change and the scales where the shared steps
// leave the closed form or find nothing.
TEST(Answer, ScalingPreimagesKeptOverAGroupAreEachScalesOwn) {
    using namespace answer_detail;
    std::mt19937_64 rng(31);
    const uint64_t mask = Ext80Traits::kIntegerBit - 1;
    for (const uint64_t e : {uint64_t{3}, uint64_t{40}, uint64_t{9000}, uint64_t{16383}, uint64_t{16450},
                             uint64_t{24000}, uint64_t{32700}}) {
        const Ord lo = (static_cast<Ord>(e) << 63) | (rng() & mask);
        for (const Ord width : {Ord{0}, Ord{3}}) {
            const Range x{lo, lo + width};
            ScalingPreimages kept(x);
            // Walked down, then each scale beside its negative.
            for (int i = 0; i < 2 * 10239; ++i) {
                const int k = i < 10239 ? 5119 - i : ((i - 10239) % 2 == 0 ? 1 : -1) * (1 + (i - 10239) / 2);
                if (k < -5119 || k > 5119) continue;
                const std::optional<Range> walked = kept.at(k), own = scalingPreimage(k, x);
                SCOPED_TRACE(testing::Message() << "k " << k << ", x from " << decimal(x.lo));
                ASSERT_EQ(walked.has_value(), own.has_value());
                if (!own) continue;
                ASSERT_EQ(walked->empty(), own->empty());
                if (!own->empty()) {
                    ASSERT_EQ(decimal(walked->lo), decimal(own->lo));
                    ASSERT_EQ(decimal(walked->hi), decimal(own->hi));
                }
            }
        }
    }
}

// --- the direct way against the search alone --------------------------------

// The digits, scale and zeros the answer takes (the direct way for up to 19
// digits, the search beyond) and those of the search over every scale alone.
void expectSearchsOwn(int type, const Bytes& shown) {
    using namespace answer_detail;
    const Decoded d = decode(static_cast<TypeIndex>(type), shown);
    if (d.valueClass != ValueClass::Normal && d.valueClass != ValueClass::Subnormal) return;
    const Target t = targetOf(type, keyOf(d));
    const Candidate now = searchFewestDigits(t), alone = searchEveryScale(t);
    SCOPED_TRACE(typeName(type));
    ASSERT_EQ(now.ok, alone.ok);
    if (!now.ok) return;
    EXPECT_EQ(decimal(now.head), decimal(alone.head));
    EXPECT_EQ(now.zeros, alone.zeros);
    EXPECT_EQ(now.k, alone.k);
    EXPECT_EQ(now.digits, alone.digits);
}

// Where the direct way could go wrong: the values at and beside powers of
// ten (the bounds reach over a decade; one digit is enough), the ends of
// each type's range and of its normals, powers of two (the lower neighbour
// is nearer), and random patterns of every floating type.
TEST(Answer, TheDirectDigitsAreTheSearchsOwn) {
    for (int type : {kSingle, kReal, kDouble, kExtended}) {
        const auto size = static_cast<size_t>(typeSize(type));
        std::vector<Bytes> around;
        auto pushed = [&](const std::string& text) {
            if (const auto b = shownAfterPush(type, text)) around.push_back(*b);
        };
        for (int e = -330; e <= 330; e += type == kExtended ? 11 : 1) pushed("1e" + std::to_string(e));
        for (const char* text : {"3.4028235e38", "1.7976931348623157e308", "1.7e38", "1e-45", "1.17549435e-38",
                                 "5e-324", "2.2250738585072014e-308", "2.9387358771e-39", "4e-4951", "1.18e4932"})
            pushed(text);
        // Powers of two: fraction zero, every exponent field (Extended's every 61st).
        const int shift = decode(static_cast<TypeIndex>(type), *shownAfterPush(type, "1")).fractionBits;
        for (answer_detail::u128 e = 1; (e << shift) <= answer_detail::largestFiniteKey(type);
             e += type == kExtended ? 61 : 1) {
            const auto b = answer_detail::bytesOf(type, e << shift, false);
            around.emplace_back(b.begin(), b.begin() + static_cast<long>(size));
        }
        // Each pushed value and its neighbours one key either side.
        const size_t n = around.size();
        for (size_t i = 0; i < n; ++i) {
            const Bytes b = around[i];
            const Decoded d = decode(static_cast<TypeIndex>(type), b);
            if (d.valueClass != ValueClass::Normal && d.valueClass != ValueClass::Subnormal) continue;
            const answer_detail::u128 key = answer_detail::keyOf(d);
            for (int step : {-1, 1}) {
                const answer_detail::u128 k = step < 0 ? key - 1 : key + 1;  // key 0 wraps past the largest
                if (k == 0 || k > answer_detail::largestFiniteKey(type)) continue;
                const auto nb = answer_detail::bytesOf(type, k, false);
                around.emplace_back(nb.begin(), nb.begin() + static_cast<long>(size));
            }
        }
        std::mt19937_64 rng(0xD1EC7u + static_cast<uint64_t>(type));
        for (int i = 0; i < (type == kExtended ? 300 : 5000); ++i) {
            Bytes b(size);
            for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
            if (type == kExtended) b[7] |= 0x80;
            around.push_back(b);
        }
        for (const Bytes& b : around) {
            expectSearchsOwn(type, b);
            if (HasFailure()) return;
        }
    }
}

// The first text of the direct way, pushed at once and kept when it gives
// the bytes, where it could differ from the search: ties (a text exactly
// between two values, kept by the even one), the ends of the range push's
// double rounding allows (the shortest correctly rounded text gives other
// bits, or a shorter one outside that range gives these), first texts that
// fall just outside the target (a written-out integer, the bounds' margin),
// subnormals, the largest values, Real's half-up rounding, and the
// Extended values the direct way leaves to the search (20 digits, classes
// without a text, a stepped-over value). Each answer is the one the search
// over every scale alone gives, reads back, and no text of one or two
// digits fewer gives the value through push alone.
TEST(Answer, TheFirstTextPushedAtOnceIsTheSearchsOwn) {
    struct Edge {
        const char* what;
        int type;
        const char* hex;
        const char* text;  // empty: no text
        bool firstTextIsTheAnswer;
    };
    const Edge edges[] = {
        {"single: 134217800 lies between two values, the even one keeps it", kSingle, "4D00 0004", "134217800", true},
        {"single: ... and the odd one takes the next text", kSingle, "4D00 0005", "134217810", false},
        {"single 2^24", kSingle, "4B80 0000", "16777216", true},
        {"single 2^24 + 2", kSingle, "4B80 0001", "16777218", true},
        {"single: the first text near the end of the target", kSingle, "8DBB 84CC", "-1.15567345e-30", true},
        {"single: a written-out integer's zeros give other bits", kSingle, "CC7D FD6B", "-66581932", false},
        {"single: another written-out integer", kSingle, "4CF0 6097", "126026936", false},
        {"single: a first text in the margin", kSingle, "40D1 7CD7", "6.5464892", false},
        {"single smallest subnormal", kSingle, "0000 0001", "1e-45", true},
        {"single second subnormal", kSingle, "0000 0002", "3e-45", true},
        {"single third subnormal", kSingle, "0000 0003", "4e-45", true},
        {"single largest subnormal", kSingle, "007F FFFF", "1.1754942e-38", true},
        {"single smallest normal", kSingle, "0080 0000", "1.1754944e-38", true},
        {"single largest", kSingle, "7F7F FFFF", "3.4028235e38", true},
        {"single below the largest", kSingle, "7F7F FFFE", "3.4028233e38", true},
        {"double: the shortest correctly rounded text gives other bits", kDouble, "1963 2503 8F59 824F",
         "2.1999796426736872e-186", false},
        {"double: the same at a negative exponent", kDouble, "3908 7CF9 1FEA 8D4D", "5.8953140122802884e-34", false},
        {"double: a text shorter than the correctly rounded ones", kDouble, "FBA7 1952 16C6 5EFE",
         "-4.396603903348287e287", true},
        {"double: another shorter one", kDouble, "637E 3675 27C6 632A", "1.824347031426151e171", true},
        {"double: the first text just outside the target", kDouble, "FA28 CE5A 7509 9A6D", "-2.8142579805272882e280",
         false},
        {"double smallest subnormal", kDouble, "0000 0000 0000 0001", "5e-324", true},
        {"double second subnormal", kDouble, "0000 0000 0000 0002", "1e-323", true},
        {"double largest subnormal", kDouble, "000F FFFF FFFF FFFF", "2.225073858507201e-308", true},
        {"double smallest normal", kDouble, "0010 0000 0000 0000", "2.2250738585072014e-308", false},
        {"double largest", kDouble, "7FEF FFFF FFFF FFFF", "1.7976931348623157e308", true},
        {"double below the largest", kDouble, "7FEF FFFF FFFF FFFE", "1.7976931348623155e308", true},
        {"real largest: half up, so ...604e38 would leave the format", kReal, "7FFF FFFF FFFF", "1.701411834603e38",
         true},
        {"real below the largest", kReal, "7FFF FFFF FFFE", "8.507059173016e37", true},
        {"real smallest", kReal, "0000 0000 0001", "2.938735877056e-39", true},
        {"real one", kReal, "0000 0000 0081", "1", true},
        {"extended largest: 20 digits, the search's", kExtended, "7FFE FFFF FFFF FFFF FFFF",
         "1.1897314953572317651e4932", true},
        {"extended smallest normal", kExtended, "0001 8000 0000 0000 0000", "3.3621031431120935062e-4932", true},
        {"extended smallest denormal", kExtended, "0000 0000 0000 0000 0001", "4e-4951", true},
        {"extended tenth", kExtended, "3FFB CCCC CCCC CCCC CCCD", "0.1", true},
        {"extended pseudo-denormal", kExtended, "0000 FFFF FFFF FFFF FFFF", "", true},
        {"extended unnormal: integer bit clear", kExtended, "3FFF 4000 0000 0000 0000", "", true},
        {"extended stepped over", kExtended, "4578 DB4F A3BE A17A 99EE", "", true},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.what);
        const Bytes shown = test::bytesFromBits(e.hex);
        const Answer a = findAnswer(e.type, shown, kDot);
        EXPECT_EQ(a.text, e.text);
        const Decoded d = decode(static_cast<TypeIndex>(e.type), shown);
        if (d.valueClass == ValueClass::Normal || d.valueClass == ValueClass::Subnormal) {
            using namespace answer_detail;
            const Candidate alone = searchEveryScale(targetOf(e.type, keyOf(d)));
            ASSERT_EQ(alone.ok, a.found);
            if (a.found) {
                const std::string digits = decimal(alone.head) + std::string(static_cast<size_t>(alone.zeros), '0');
                EXPECT_EQ(a.text, render(d.negative, digits, naturalLayout(alone.digits, alone.k), kDot));
            }
        }
        if (!a.found) continue;
        // Only the types the direct way serves push it first.
        if (e.type != kExtended) {
            EXPECT_EQ(a.pushCalls == 1, e.firstTextIsTheAnswer) << a.pushCalls;
        }
        EXPECT_TRUE(gives(e.type, a.text, shown));
        std::string comma = a.text.str();
        std::replace(comma.begin(), comma.end(), '.', ',');
        EXPECT_EQ(findAnswer(e.type, shown, kComma).text, comma);
        Bytes magnitude = shown;
        magnitude.back() &= 0x7F;
        const int digits = searchedDigits(a);
        for (int n = std::max(1, digits - 2); n < digits; ++n)
            EXPECT_FALSE(textOfLengthExists(e.type, magnitude, n)) << n << " digits";
    }
}

// The extended values each key of a type is stored from, edge by edge:
// both edges store as the key and the positions just outside do not. Keys
// at random, powers of two, the lowest exponents and the largest values.
TEST(Answer, TheTargetHoldsExactlyTheValuesStoredAsTheKey) {
    using namespace answer_detail;
    for (int type : {kSingle, kReal, kDouble}) {
        SCOPED_TRACE(typeName(type));
        const int fracBits = decode(static_cast<TypeIndex>(type), *shownAfterPush(type, "1")).fractionBits;
        const u128 top = largestFiniteKey(type);
        std::vector<u128> keys = {1, 2, 3, top, top - 1, top - 2};
        for (u128 e = 1; (e << fracBits) <= top; e += 1)
            for (const u128 k : {e << fracBits, (e << fracBits) + 1, (e << fracBits) - 1, (e << fracBits) | 6})
                if (k != 0 && k <= top) keys.push_back(k);
        std::mt19937_64 rng(0x7A4637u);
        for (int i = 0; i < 3000; ++i) keys.push_back(1 + rng() % static_cast<uint64_t>(top));
        auto stores = [&](Ord o, u128 key) {
            const auto k = storedKey(type, atOrd(o));
            return k && *k == key;
        };
        for (const u128 key : keys) {
            if (type == kReal && key >> fracBits == 0) continue;  // exponent byte 0: zero, not a value
            const Range x = targetOf(type, key).x;
            ASSERT_TRUE(stores(x.lo, key) && stores(x.hi, key)) << static_cast<uint64_t>(key);
            ASSERT_FALSE(stores(x.lo - 1, key)) << static_cast<uint64_t>(key);
            ASSERT_FALSE(stores(x.hi + 1, key)) << static_cast<uint64_t>(key);
        }
    }
}

// --- every answer through push ----------------------------------------------

// The layout read back from the text alone: plain while the leading digit
// lies in [1e-4, 1e15), otherwise one digit before the point and an
// exponent; a zero before a point that no other digit precedes; and
// `digits` counts from the first non-zero digit to the last one written.
void expectNatural(std::string_view text, int digits) {
    SCOPED_TRACE(std::string(text));
    if (text.starts_with('-')) text.remove_prefix(1);
    const size_t e = text.find('e');
    const std::string_view mantissa = text.substr(0, e);
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    ASSERT_FALSE(whole.empty());
    if (whole.size() > 1) {
        EXPECT_NE(whole[0], '0');
    }
    std::string all(whole);
    if (point != std::string_view::npos) all += mantissa.substr(point + 1);
    const size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        EXPECT_EQ(text, "0");
        return;
    }
    EXPECT_EQ(digits, static_cast<int>(all.size() - first));
    int lead = static_cast<int>(whole.size()) - 1 - static_cast<int>(first);
    if (e == std::string_view::npos) {
        EXPECT_TRUE(lead >= -4 && lead < 15) << lead;
        return;
    }
    EXPECT_EQ(whole.size(), 1u);
    lead += std::stoi(std::string(text.substr(e + 1)));
    EXPECT_TRUE(lead < -4 || lead >= 15) << lead;
}

void expectSound(int type, const Bytes& shown) {
    const Answer a = findAnswer(type, shown, kDot);
    const NoAnswer cls = test::expectedClass(type, shown);
    if (a.found) {
        EXPECT_TRUE(cls == NoAnswer::None || cls == NoAnswer::Unreachable);
        EXPECT_TRUE(gives(type, a.text, shown)) << a.text;
        if (typeKind(type) == TypeKind::Floating) expectNatural(a.text, a.digits);
        return;
    }
    if (a.reason == NoAnswer::Unreachable) {
        EXPECT_EQ(cls, NoAnswer::Unreachable) << "only Extended values are stepped over";
        for (const ReachedNeighbour* n : {&a.below, &a.above}) {
            if (n->exists) {
                EXPECT_TRUE(gives(type, n->text, Bytes(n->bytes.begin(), n->bytes.begin() + typeSize(type))));
                expectNatural(n->text, findAnswer(type, n->bytes, kDot).digits);
            }
        }
        return;
    }
    EXPECT_EQ(a.reason, cls);
    EXPECT_NE(a.reason, NoAnswer::None);
}

Bytes shownBytes(const MemoryGrids& grids, int type) {
    Bytes b(static_cast<size_t>(typeSize(type)));
    for (int k = 1; k <= typeSize(type); ++k) {
        uint8_t v = 0;
        for (int c = 0; c < kGridColumns; ++c) v = static_cast<uint8_t>((v << 1) | (grids.cellText(k, c) == "1"));
        b[static_cast<size_t>(k - 1)] = v;
    }
    return b;
}

// The exercise sequence (fixed seed, as the program draws it) until every
// type has `perType` exercises; Extended answers take far longer than the
// others, so it gets its own count. BITLAYOUT_ANSWER_EXERCISES raises both.
TEST(Answer, EveryExerciseAnswerGivesItsBits) {
    int perType = 20000, extended = 300;
    if (const char* env = std::getenv("BITLAYOUT_ANSWER_EXERCISES")) perType = extended = std::atoi(env);
    std::vector<int> seen(kTypeCount);
    ProgramState state;
    MemoryGrids grids;
    auto done = [&] {
        for (int t = 0; t < kTypeCount; ++t)
            if (seen[static_cast<size_t>(t)] < (t == kExtended ? extended : perType)) return false;
        return true;
    };
    while (!done()) {
        const int type = drawExerciseType(state);
        fillRandomBits(state, typeSize(type), grids);
        int& n = seen[static_cast<size_t>(type)];
        if (n >= (type == kExtended ? extended : perType)) continue;
        ++n;
        expectSound(type, shownBytes(grids, type));
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace bitlayout
