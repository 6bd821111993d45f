/*
 * Runs one operation on two operands of a type and gathers the outcome in a Calculation. calculate
 * turns texts into stored bytes, and calculateBytes goes on from bytes to the floating or the
 * integer worker. The floating worker unpacks the operands, evaluates them in the type's own
 * format and, unless the type is Extended, again in the 80-bit format followed by a store, then
 * compares the bytes of both ways. Arithmetic that leaves nothing to store is recorded as a
 * CalcFailure, while a bad type index or a rejected text throws Error.
 */
#include "core/calc/calculation.h"

#include <string>

#include "core/formats/decode.h"
#include "core/formats/decoded.h"
#include "core/formats/ieee_binary.h"
#include "core/program/convert.h"
#include "core/program/errors.h"

namespace bitlayout {

namespace {

// Each form but Binary32 gets the Binary64 traits, so a caller has to pick out the two IEEE forms
// first, as packType does.
const IeeeTraits& ieeeTraits(StoredForm form) { return form == StoredForm::Binary32 ? kBinary32 : kBinary64; }

TypeBytes fromBits(uint64_t bits, int size) {
    TypeBytes t;
    t.size = size;
    putLittleEndian(bits, t.bytes, 0, static_cast<size_t>(size));
    return t;
}

// fromBits leaves the size at 8, so it is raised to the full size once the sign and exponent word
// stands behind the significand.
TypeBytes extendedBytes(Ext80 x) {
    TypeBytes t = fromBits(x.sig, 8);
    putLittleEndian(x.signExp, t.bytes, 8, 2);
    t.size = Ext80Traits::kBytes;
    return t;
}

// Expects v already rounded to f: the shifts cut the low bits off without rounding. The mask drops
// the explicit integer bit. For binary32, 1.5 has exp 0 and sig 0xC000000000000000; the biased
// exponent is 127, the fraction 0x400000, and the pattern 0x3FC00000.
uint64_t ieeeBits(const FloatValue& v, const IeeeTraits& f) {
    const int fracBits = f.fracBits();
    const uint64_t sign = uint64_t{v.negative ? 1u : 0u} << (8 * f.bytes - 1);
    const uint64_t fracMask = (uint64_t{1} << fracBits) - 1;
    switch (v.kind) {
        case FloatKind::Zero: return sign;
        case FloatKind::Infinity: return sign | (f.maxExp() << fracBits);
        case FloatKind::NaN: return sign | (f.maxExp() << fracBits) | ((v.sig >> (63 - fracBits)) & fracMask);
        case FloatKind::Finite: break;
    }
    const int32_t biased = v.exp + f.bias;
    if (biased >= 1) return sign | (static_cast<uint64_t>(biased) << fracBits) | ((v.sig >> (63 - fracBits)) & fracMask);
    // A subnormal: exponent field 0, the significand moved down past it.
    const int shift = 63 - fracBits + (1 - biased);
    // Shifting a 64-bit word by 64 or more is undefined, hence the test. In binary32, 2^-149 has a
    // biased exponent of -22, so the shift is 40 + 23 = 63 and leaves 1, the smallest subnormal.
    return sign | (shift >= 64 ? 0 : v.sig >> shift);
}

// Zero gives six zero bytes, but so do infinities and NaNs, so the caller must have turned those
// into a failure before packing. The exponent goes into the lowest byte, the fraction above it and
// the sign into bit 47.
uint64_t realBits(const FloatValue& v) {
    if (v.kind != FloatKind::Finite) return 0;
    const uint64_t sign = v.negative ? uint64_t{1} << 47 : 0;
    const uint64_t frac = (v.sig >> (63 - Real6Traits::kFracBits)) & ((uint64_t{1} << Real6Traits::kFracBits) - 1);
    return sign | (frac << 8) | static_cast<uint64_t>(v.exp + Real6Traits::kBias);
}

// The program's own store of the unit's register into the type: the
// conversion's rounding of an extended value. An overflow of Single or
// Double gives the infinity the unit stores with the exception masked.
std::optional<TypeBytes> programStore(StoredForm form, Ext80 x) {
    switch (form) {
        case StoredForm::Binary32: return fromBits(roundToBinary32(x).bits, 4);
        case StoredForm::Binary64: return fromBits(roundToBinary64(x).bits, 8);
        case StoredForm::Real6: {
            const uint64_t bits = real6Bits(x);
            // The overflow marker is no storable pattern; an empty result makes the caller record
            // a failure instead.
            if (bits == kReal6Overflow) return std::nullopt;
            return fromBits(bits, Real6Traits::kBytes);
        }
        case StoredForm::Extended80:
        case StoredForm::Integer: break;
    }
    return extendedBytes(x);
}

// Why a result has no place in a format without infinities or NaNs: a
// NaN, an infinity, or (stored from the unit) a finite value too large.
CalcFailure failureOf(const Evaluation& e, const FloatValue& result) {
    // The NaN test comes first, so 0 / 0 counts as Invalid. After it only the special case set by
    // evaluate tells x / 0 from a value that is too large.
    if (result.kind == FloatKind::NaN) return CalcFailure::Invalid;
    return e.special == SpecialCase::DivisionByZero ? CalcFailure::DivisionByZero : CalcFailure::Overflow;
}

FpFlags joined(FpFlags a, const FpFlags& b) {
    a.invalid = a.invalid || b.invalid;
    a.overflow = a.overflow || b.overflow;
    a.divByZero = a.divByZero || b.divByZero;
    a.underflow = a.underflow || b.underflow;
    a.inexact = a.inexact || b.inexact;
    return a;
}

// Called only when the two ways differ. Failures are compared first, since a failed way has no
// bytes to explain. A guard bit with nothing below it means the store met an exact midpoint;
// whether the unit's own rounding was inexact then tells Tie from ExactTie.
DoubleRounding causeOf(const FloatingCalculation& f) {
    if (f.inType.failure != f.viaUnit.failure) return DoubleRounding::Failure;
    if (f.direct.result.kind == FloatKind::NaN || f.unit.result.kind == FloatKind::NaN) return DoubleRounding::NaN;
    const RoundingStep& second = f.store.rounding;
    if (f.store.rounded && second.guard && !second.round && !second.sticky)
        return f.unit.rounded && !f.unit.rounding.exact() ? DoubleRounding::Tie : DoubleRounding::ExactTie;
    return DoubleRounding::Crossed;
}

void calculateFloating(Calculation& c) {
    const TypeRow& row = typeRow(c.type);
    const FloatFormat& format = typeFormat(c.type);
    const FloatValue a = unpackType(c.type, c.a.span());
    const FloatValue b = unpackType(c.type, c.b.span());
    FloatingCalculation& f = c.fp;
    f.twoWays = row.form != StoredForm::Extended80;
    // The last argument selects the x87's choice between two NaNs, which applies here only when
    // the type is Extended itself.
    f.direct = evaluate(c.op, a, b, format, !f.twoWays);
    f.inType.flags = f.direct.flags;
    const FloatKind kind = f.direct.result.kind;
    if (!format.specials && (kind == FloatKind::Infinity || kind == FloatKind::NaN))
        f.inType.failure = failureOf(f.direct, f.direct.result);
    if (f.inType.failure == CalcFailure::None) f.inType.bytes = packType(c.type, f.direct.result);
    if (!f.twoWays) {
        // For Extended both ways are the same computation, so the first is copied and differ stays
        // false.
        f.unit = f.direct;
        f.viaUnit = f.inType;
    } else {
        FpFlags load;
        const FloatValue ua = loadIntoUnit(a, load), ub = loadIntoUnit(b, load);
        f.unit = evaluate(c.op, ua, ub, kExtendedFormat, true);
        // Loading quiets a signalling NaN, so evaluate no longer sees it; the invalid flag raised
        // by the load has to be joined in.
        f.unit.flags = joined(f.unit.flags, load);
        const RoundingRule rule = format.specials ? RoundingRule::TiesToEven : RoundingRule::HalfUp;
        // This store supplies the rounding steps and flags; the bytes come from programStore,
        // which rounds the same unit result by the conversion's code.
        f.store = storeInto(f.unit.result, format, rule);
        f.viaUnit.flags = joined(f.unit.flags, f.store.flags);
        const std::optional<TypeBytes> stored = programStore(row.form, toExt80(f.unit.result));
        if (stored)
            f.viaUnit.bytes = *stored;
        else
            f.viaUnit.failure = failureOf(f.unit, f.unit.result);
        f.differ = f.inType.failure != f.viaUnit.failure || f.inType.bytes != f.viaUnit.bytes;
        if (f.differ) f.cause = causeOf(f);
    }
    c.result = f.inType.bytes;
    // A failure of one way alone stays in its own path and shows as a difference; only a failure
    // common to both marks the whole calculation.
    if (f.inType.failure != CalcFailure::None && f.inType.failure == f.viaUnit.failure) c.failure = f.inType.failure;
}

void calculateInteger(Calculation& c) {
    const TypeRow& row = typeRow(c.type);
    const int bits = 8 * row.shown;
    // Operands are passed as raw 32-bit patterns; signedRead tells evaluateInteger how to read
    // them.
    const auto pattern = [&](const TypeBytes& t) {
        return static_cast<uint32_t>(littleEndian(t.span(), 0, static_cast<size_t>(row.shown)));
    };
    c.integer = evaluateInteger(c.op, pattern(c.a), pattern(c.b), bits, row.signedRead);
    switch (c.integer.outcome) {
        // On either failure the function returns before the store, so c.result keeps its size of
        // 0.
        case IntegerOutcome::DivisionByZero: c.failure = CalcFailure::DivisionByZero; return;
        case IntegerOutcome::QuotientOverflow: c.failure = CalcFailure::QuotientOverflow; return;
        case IntegerOutcome::Ok: break;
    }
    c.result = fromBits(c.integer.pattern, row.shown);
}

TypeBytes shownBytesOf(TypeIndex type, std::span<const uint8_t> bytes) {
    TypeBytes t;
    t.size = typeSize(type);
    // Surplus input bytes are ignored, and missing ones stay zero.
    for (size_t i = 0; i < static_cast<size_t>(t.size) && i < bytes.size(); ++i) t.bytes[i] = bytes[i];
    return t;
}

TypeBytes converted(TypeIndex type, std::string_view text, DecimalSeparator separator) {
    const Conversion conv = convert(NumberInput{type, text, separator});
    if (conv.status != ConversionStatus::Ok) throw Error(conversionMessage(conv.status, text));
    return shownBytesOf(type, std::span(conv.bytes).first(static_cast<size_t>(conv.size)));
}

}  // namespace

// Integer types fall through to the extended format too, so the answer has meaning only for
// floating types.
const FloatFormat& typeFormat(TypeIndex type) {
    switch (storedForm(type)) {
        case StoredForm::Binary32: return kSingleFormat;
        case StoredForm::Real6: return kRealFormat;
        case StoredForm::Binary64: return kDoubleFormat;
        case StoredForm::Extended80:
        case StoredForm::Integer: break;
    }
    return kExtendedFormat;
}

FloatValue unpackType(TypeIndex type, std::span<const uint8_t> bytes) {
    if (storedForm(type) == StoredForm::Extended80) return fromExt80(loadExtended(bytes));
    const Decoded d = decode(type, bytes);
    switch (d.valueClass) {
        case ValueClass::Infinity: return {FloatKind::Infinity, d.negative, 0, Ext80Traits::kIntegerBit};
        case ValueClass::QuietNaN:
        case ValueClass::SignallingNaN:
            // The shift brings the fraction's top bit to bit 62, where the arithmetic looks for
            // the quiet bit.
            return {FloatKind::NaN, d.negative, 0, d.significand << (63 - d.fractionBits)};
        default: break;
    }
    // Real has no negative zero: a zero is six zero bytes, or any exponent byte 0.
    const bool realZero = storedForm(type) == StoredForm::Real6 && d.biasedExponent == 0;
    if (realZero) return {};
    return fromDyadic(d.value.value_or(Dyadic{}));
}

// Packs without rounding: v must already fit the type, as a result of evaluate in typeFormat(type)
// does.
TypeBytes packType(TypeIndex type, const FloatValue& v) {
    const StoredForm form = storedForm(type);
    switch (form) {
        case StoredForm::Binary32:
        case StoredForm::Binary64: {
            const IeeeTraits& t = ieeeTraits(form);
            return fromBits(ieeeBits(v, t), t.bytes);
        }
        case StoredForm::Real6: return fromBits(realBits(v), Real6Traits::kBytes);
        case StoredForm::Extended80:
        case StoredForm::Integer: break;
    }
    return extendedBytes(toExt80(v));
}

Calculation calculateBytes(TypeIndex type, std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b) {
    Calculation c;
    c.type = type;
    c.op = op;
    c.a = shownBytesOf(type, a);
    c.b = shownBytesOf(type, b);
    c.floating = typeKind(type) == TypeKind::Floating;
    if (c.floating)
        calculateFloating(c);
    else
        calculateInteger(c);
    return c;
}

// All texts, C included, are converted before anything is calculated, so a rejected C throws even
// when A and B are good.
Calculation calculate(const CalcInput& input) {
    const std::optional<TypeIndex> type = typeAt(input.typeIndex);
    if (!type) throw Error(std::string(kNoTypeMessage));
    const TypeBytes a = converted(*type, input.a, input.separator);
    const TypeBytes b = converted(*type, input.b, input.separator);
    std::optional<TypeBytes> compared;
    if (input.c) compared = converted(*type, *input.c, input.separator);
    Calculation c = calculateBytes(*type, a.span(), input.op, b.span());
    c.c = compared;
    return c;
}

}  // namespace bitlayout
