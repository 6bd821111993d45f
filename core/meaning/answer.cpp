#include "core/meaning/answer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>
#include <string>

#include "core/formats/decode.h"
#include "core/formats/integers.h"
#include "core/meaning/answer_formats.h"
#include "core/meaning/answer_layout.h"
#include "core/meaning/answer_powers.h"
#include "core/meaning/answer_search.h"
#include "core/meaning/answer_shortest.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"

// The answer put together: zeros, NaNs and the other patterns no search is
// needed for come from the decoded class; a finite magnitude goes to the
// search (answer_search.cpp) through its type's store (answer_formats.cpp),
// and the digits it finds are laid out (answer_layout.cpp) and confirmed
// by push in the separator given.

namespace bitlayout {

namespace {

using namespace answer_detail;

struct Shown {
    int type;
    std::array<uint8_t, 10> bytes{};
    int size;
};

// The shown bytes copied and compared in the same pieces, a word of eight
// or four bytes and a tail of two: a wide load of bytes just stored in
// narrower pieces waits until they are written.
template <class F>
void inPieces(int size, F piece) {
    switch (size) {
        case 4: return piece(0, std::integral_constant<size_t, 4>{});
        case 6: piece(0, std::integral_constant<size_t, 4>{}); return piece(4, std::integral_constant<size_t, 2>{});
        case 8: return piece(0, std::integral_constant<size_t, 8>{});
        case 10: piece(0, std::integral_constant<size_t, 8>{}); return piece(8, std::integral_constant<size_t, 2>{});
        default:
            for (int i = 0; i < size; ++i) piece(static_cast<size_t>(i), std::integral_constant<size_t, 1>{});
    }
}

bool sameShown(const Conversion& c, const Shown& s) {
    if (c.status != ConversionStatus::Ok) return false;
    bool same = true;
    inPieces(s.size, [&](size_t at, auto width) {
        same = same && std::memcmp(c.bytes.data() + at, s.bytes.data() + at, width) == 0;
    });
    return same;
}

// Whether the syntax can read `sep` as nothing but the separator (not a
// digit, a sign, the exponent's letter or a blank).
bool readsOnlyAsSeparator(DecimalSeparator sep) {
    const std::string_view t = sep.text();
    if (t == "." || t == ",") return true;
    return DecimalSeparator::fromChoice(t).has_value();
}

// Whether push turns the text of the first guess, the digits d (n of them)
// at scale k written in the natural layout, into the shown bytes. The text
// reads as its digits and their scale (the separator reads as nothing
// else), and a text of at most nineteen digits is, to the conversion, the
// integer they make scaled by the scale: that value stored in the type is
// what push stores. The digits with the plain layout's zeros after them
// make a larger integer at scale 0; past nineteen digits the text itself
// is pushed.
bool pushGives(int type, const Target& target, uint64_t d, int n, int k, const Layout& natural, bool negative,
               std::string_view text, DecimalSeparator sep, const Shown& shown) {
    if (natural.zeros != 0 && n + natural.zeros > 19) return sameShown(convert({type, text, sep}), shown);
    Ext80 v;
    if (natural.zeros == 0) {
        // The scaled value inside the target's positions or outside them
        // is stored as the shown bytes or not; only near an end is the
        // scaling itself worked out.
        if (const std::optional<int> place = placeOfScaled(d, k, target.x.lo, target.x.hi)) return *place == 0;
        v = scaleBy(ext80FromUint(d), k);
    } else {
        uint64_t w = d;
        for (int i = 0; i < natural.zeros; ++i) w *= 10;
        v = ext80FromUint(w);
    }
    Conversion c;
    storeFloatingValue(storedForm(static_cast<TypeIndex>(type)), negative ? negate(v) : v, c);
    return sameShown(c, shown);
}

bool answerFromSearch(int type, const Target& target, const DigitBounds& bounds, bool negative, DecimalSeparator sep,
                      Answer& out, const Shown& shown);

// The answer for a finite non-zero magnitude, written into `out` (a fresh
// Answer); false when no text gives the magnitude. `shown`: the key's bytes
// with the sign (the caller's own: a copy, written in narrow stores, stalled
// the wide load that compares them). When the search found texts, `out`
// holds their digits in the first layout that push confirmed in the given
// separator (none for an odd separator that no layout survives).
bool answerMagnitude(int type, u128 key, bool negative, DecimalSeparator sep, Answer& out, const Shown& shown) {
    const Target target = targetOf(type, key);
    const DigitBounds bounds = digitBounds(target);
    // The first text the direct way would try, decided at once by what
    // push does with it (pushGives): when it gives the bytes, the way would
    // have stopped at it (push computes the same scaling of the same
    // digits), and the natural layout is the one the answer takes. The
    // separator must be one the syntax reads only as a separator, so that
    // the text means these digits and nothing else.
    // Not for Extended, most of whose values have no text of 19 digits:
    // there the way decides first, and only its answer is written.
    const bool direct = storedForm(static_cast<TypeIndex>(type)) != StoredForm::Extended80 && readsOnlyAsSeparator(sep);
    if (const std::optional<FirstGuess> g = direct ? firstGuess(target, bounds) : std::nullopt) {
        const int n = 19 - g->j;
        const Layout natural = renderNaturalInto(out.text, negative, g->d, n, g->k, sep);
        ++out.pushCalls;
        if (pushGives(type, target, g->d, n, g->k, natural, negative, out.text, sep, shown)) {
            out.found = true;
            out.digits = n + natural.zeros;
            return true;
        }
        out.text.clear();
    }
    return answerFromSearch(type, target, bounds, negative, sep, out, shown);
}

// The answer when the first guess is not it: the search's digits, laid out
// in the first layout push confirms. Apart from the first guess's way, so
// that the common way does not pay for this one's registers and stack.
[[gnu::noinline]] bool answerFromSearch(int type, const Target& target, const DigitBounds& bounds, bool negative,
                                        DecimalSeparator sep, Answer& out, const Shown& shown) {
    const Candidate c = searchFewestDigits(target, bounds);
    if (!c.ok) return false;
    // The digits on the stack unless zeros follow them.
    char buf[kDecimalChars];
    char* const end = buf + sizeof buf;
    const char* const first = decimalInto(c.head, end);
    std::string_view digits(first, static_cast<size_t>(end - first));
    std::string withZeros;
    if (c.zeros != 0) {
        withZeros.assign(digits).append(static_cast<size_t>(c.zeros), '0');
        digits = withZeros;
    }
    auto reads = [&](const Layout& l) {
        renderInto(out.text, negative, digits, l, sep);
        ++out.pushCalls;
        if (!sameShown(convert({type, out.text, sep}), shown)) return false;
        out.found = true;
        out.digits = c.digits + l.zeros;
        return true;
    };
    const Layout natural = naturalLayout(c.digits, c.k);
    if (!reads(natural)) {
        bool any = false;
        for (const Layout& l : preferredLayouts(c.digits, c.k))
            if (!(l == natural) && reads(l)) {
                any = true;
                break;
            }
        if (!any) out.text.clear();
    }
    return true;
}

void setZero(Answer& a, bool negative) {
    a.found = true;
    a.text = negative ? "-0" : "0";
    a.digits = 1;
}

// Nearest reached value from `key` stepping by `dir` over magnitudes.
ReachedNeighbour neighbour(int type, u128 key, bool negative, int dir, DecimalSeparator sep, int& pushes) {
    ReachedNeighbour n;
    for (u128 k = key;;) {
        if (dir < 0) {
            if (k == 0) return n;
            --k;
        } else {
            if (k >= largestFiniteKey(type)) return n;
            ++k;
        }
        if (k == 0) {
            n.exists = true;
            n.bytes = bytesOf(type, 0, false);
            n.text = "0";
            return n;
        }
        Answer a;
        const bool reached = answerMagnitude(type, k, negative, sep, a, Shown{type, bytesOf(type, k, negative), typeSize(type)});
        pushes += a.pushCalls;
        if (reached) {
            n.exists = true;  // its text may be missing for an odd separator, as in findAnswer
            n.bytes = bytesOf(type, k, negative);
            n.text = std::move(a.text);
            return n;
        }
    }
}

// The reason a pattern has no text, from its class; None for the values
// the search decides (zeros are answered before it).
NoAnswer classReason(const Decoded& d) {
    switch (d.valueClass) {
        case ValueClass::Infinity: return NoAnswer::Infinity;
        case ValueClass::QuietNaN: return NoAnswer::QuietNaN;
        case ValueClass::Indefinite: return NoAnswer::Indefinite;
        case ValueClass::SignallingNaN: return NoAnswer::SignallingNaN;
        case ValueClass::PseudoDenormal: return NoAnswer::PseudoDenormal;
        case ValueClass::Unnormal: return NoAnswer::Unnormal;
        case ValueClass::PseudoInfinity: return NoAnswer::PseudoInfinity;
        case ValueClass::PseudoNaN: return NoAnswer::PseudoNaN;
        case ValueClass::ZeroWithFraction: return NoAnswer::RealZeroFraction;
        case ValueClass::Zero:
            // Real's sign bit alone: every text of zero stores six zero bytes.
            return d.negative && storedForm(d.type) == StoredForm::Real6 ? NoAnswer::RealNegativeZero
                                                                         : NoAnswer::None;
        default: return NoAnswer::None;
    }
}

Answer floatingAnswer(const Shown& s, DecimalSeparator sep) {
    const int type = s.type;
    const std::span shown = std::span(s.bytes).first(static_cast<size_t>(s.size));
    const bool negative = (s.bytes[static_cast<size_t>(s.size - 1)] & 0x80) != 0;  // every form's sign is its top bit
    // One Answer, filled on every path and returned as itself (a second
    // one returned on another path made every return a move of it).
    Answer out;
    // The magnitude's key: the bits below the sign in the type's order. A
    // normal pattern needs no decoding (most do not).
    u128 key = normalKey(type, shown);
    if (key == kNotNormal) {
        const Decoded d = decode(static_cast<TypeIndex>(type), shown);
        if (const NoAnswer r = classReason(d); r != NoAnswer::None) {
            out.reason = r;
            return out;
        }
        if (d.valueClass == ValueClass::Zero) {
            setZero(out, negative);
            return out;
        }
        key = keyOf(d);
    }
    if (answerMagnitude(type, key, negative, sep, out, s)) return out;
    out.reason = NoAnswer::Unreachable;
    // In value order: for a negative value the larger magnitude lies below.
    ReachedNeighbour smaller = neighbour(type, key, negative, -1, sep, out.pushCalls);
    ReachedNeighbour larger = neighbour(type, key, negative, +1, sep, out.pushCalls);
    if (negative) std::swap(smaller, larger);
    out.below = std::move(smaller);
    out.above = std::move(larger);
    return out;
}

Answer integerAnswer(const Shown& s, DecimalSeparator sep) {
    // The type's reading of its bytes, as decode reads them, without the
    // rest of a decoding.
    const auto raw = static_cast<uint32_t>(littleEndian(s.bytes, 0, static_cast<size_t>(s.size)));
    const int64_t v = typeRow(static_cast<TypeIndex>(s.type)).signedRead ? int64_t{twosComplement(raw, 8 * s.size)}
                                                                         : int64_t{raw};
    Answer a;
    char buf[24];
    const char* const end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    a.text.assign(std::string_view(buf, static_cast<size_t>(end - buf)));
    a.digits = static_cast<int>(a.text.size()) - (v < 0 ? 1 : 0);
    ++a.pushCalls;
    a.found = sameShown(convert({s.type, a.text, sep}), s);
    if (!a.found) a.text.clear();
    return a;
}

}  // namespace

std::optional<StoredMagnitudes> storedMagnitudes(int typeIndex, std::span<const uint8_t> shown) {
    if (!isType(typeIndex) || typeKind(typeIndex) == TypeKind::Integer ||
        shown.size() < static_cast<size_t>(typeSize(typeIndex)))
        return std::nullopt;
    const Decoded d = decode(static_cast<TypeIndex>(typeIndex), shown.first(static_cast<size_t>(typeSize(typeIndex))));
    if (classReason(d) != NoAnswer::None) return std::nullopt;
    const Range r = targetOf(typeIndex, d.valueClass == ValueClass::Zero ? u128{0} : keyOf(d)).x;
    StoredMagnitudes out;
    out.negative = d.negative;
    out.lowest = atOrd(r.lo);
    out.highest = atOrd(r.hi);
    out.hasBelow = r.lo != 0;
    if (out.hasBelow) out.below = atOrd(r.lo - 1);
    out.above = atOrd(r.hi + 1);
    out.lowestEven = (r.lo & 1) == 0;
    out.highestEven = (r.hi & 1) == 0;
    return out;
}

Answer findAnswer(int typeIndex, std::span<const uint8_t> shown, DecimalSeparator separator) {
    if (!isType(typeIndex) || shown.size() < static_cast<size_t>(typeSize(typeIndex))) return {};
    Shown s{typeIndex, {}, typeSize(typeIndex)};
    inPieces(s.size, [&](size_t at, auto width) { std::memcpy(s.bytes.data() + at, shown.data() + at, width); });
    if (typeKind(typeIndex) == TypeKind::Integer) return integerAnswer(s, separator);
    return floatingAnswer(s, separator);
}

}  // namespace bitlayout
