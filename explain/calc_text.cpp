/*
 * Retells a finished Calculation as lines of Russian text, one step at a time, from the
 * intermediate values stored in it. calcText is the centre: an integer calculation gets operands,
 * steps and a comparison, while a floating one is told once in its type and, where two ways exist,
 * again through the coprocessor, followed by why the two agree or differ. calcLines joins those
 * parts in reading order, and calcHeard picks a short selection from the same CalcText, so both
 * arguments must come from one calculation. Failures are carried in the Calculation and checked
 * before result bytes are shown.
 */
#include "explain/calc_text.h"

#include "core/calc/operation_error.h"
#include "core/formats/decode.h"
#include "core/program/convert.h"
#include "core/text/exact_decimal.h"
#include "explain/failure.h"
#include "explain/lesson_text.h"
#include "explain/meaning.h"
#include "explain/words.h"

namespace bitlayout::explain {

namespace {

Line step(std::string text) { return {LineKind::Step, std::move(text), {}}; }

std::string bit(bool b) { return b ? "1" : "0"; }

// `w`'s bits, most significant first, a point after the first `whole`.
std::string wideText(const WideBits& w, int whole, DecimalSeparator sep) {
    std::string out;
    for (int i = w.width - 1; i >= 0; --i) {
        out += w.bit(i) ? '1' : '0';
        // w.width - i is the number of digits written so far. With width 4, bits 1100 and whole 1,
        // the point follows the first digit and gives "1.100"; the test on i keeps a point from
        // ending the text.
        if (w.width - i == whole && i != 0) out += sep.text();
    }
    return out;
}

// A finite value's significand to `precision` bits: "1.1001…".
std::string significandText(const FloatValue& v, int precision, DecimalSeparator sep) {
    // The significand is left-aligned in 64 bits with its leading one at bit 63, so the shift
    // leaves the top `precision` bits: by 40 for 24 bits, by 0 for 64. The precision must be at
    // least 1, since shifting a 64-bit value by 64 is undefined.
    return wideText({0, v.sig >> (64 - precision), precision}, 1, sep);
}

std::string scientific(const FloatValue& v, int precision, DecimalSeparator sep) {
    // The exponent belongs to the leading digit, which is why the point stands right after it.
    return std::string(v.negative ? "-" : "") + significandText(v, precision, sep) + " × " + power(v.exp);
}

// "до 53 бит", "до 21 бита": the count after "до".
std::string upTo(int n) { return "до " + counted(n, "бита", "бит", "бит"); }

// G is the first bit beyond the kept ones, R the next, and S tells whether anything below them is
// nonzero. Together they are enough to tell less than half, exactly half and more than half apart.
std::string grs(bool g, bool r, bool s) { return "G = " + bit(g) + ", R = " + bit(r) + ", S = " + bit(s); }

// A negative number in second place gets parentheses, so a difference reads "3 - (-2)" and not "3
// - -2".
std::string signedNumber(int64_t v) { return v < 0 ? "(" + std::to_string(v) + ")" : std::to_string(v); }

std::string typeWord(TypeIndex t) { return std::string(typeName(t)); }

// What a value is, for a line that names it: its exact value or its kind.
std::string valueWords(const FloatValue& v, DecimalSeparator sep) {
    switch (v.kind) {
        case FloatKind::Infinity: return v.negative ? "-∞" : "+∞";
        case FloatKind::NaN:
            // Bit 63 is the explicit leading bit, so the bit that tells a quiet NaN from a
            // signalling one is bit 62, the highest of the fraction. Zero and finite values leave
            // the switch and are written as exact decimals.
            return (v.sig & 0x4000000000000000u) != 0 ? "тихое нечисло (NaN)" : "сигнальное нечисло (NaN)";
        default: break;
    }
    return exactDecimal(toDyadic(v), sep);
}

Lines operandLines(const Calculation& c, std::string_view name, const TypeBytes& bytes, DecimalSeparator sep) {
    Lines out;
    const FloatFormat& f = typeFormat(c.type);
    {
        const std::string head = std::string(name) + " = ";
        const FloatValue v = unpackType(c.type, bytes.span());
        // Zero, infinity and NaN have no significand to write in scientific form, so one line with
        // the value or its kind is all they get.
        if (v.kind != FloatKind::Finite) {
            out.push_back({LineKind::Value, head + valueWords(v, sep), {}});
            return out;
        }
        out.push_back(numberLine(LineKind::Value, head, exactDecimal(toDyadic(v), sep), shortForm(toDyadic(v), sep)));
        std::string form = head + scientific(v, f.precision, sep);
        // The significand is shown normalised even for a subnormal, so only the exponent gives it
        // away: in Single, 2^-149 is written with a leading 1 and lies below the minimum exponent
        // -126.
        if (v.exp < f.minExp) form += " (субнормальное число)";
        out.push_back({LineKind::Value, form, {}});
    }
    return out;
}

// Words for cases settled by the kinds of the operands or by full cancellation, with no digits to
// align or round. `x87` changes only the NaN sentence, because the coprocessor and SSE choose
// differently between two NaNs. None gives an empty string, and stepsOf tests for it first.
std::string specialText(const Evaluation& e, Operation op, bool x87) {
    switch (e.special) {
        case SpecialCase::NaNOperand:
            return x87 ? "операнд — нечисло (NaN): результат — нечисло, тихое; из двух нечисел сопроцессор берёт "
                         "тихое, затем с большей мантиссой"
                       : "операнд — нечисло (NaN): результат — нечисло, тихое; из двух берётся первое";
        case SpecialCase::Invalid:
            return "у этой операции нет значения (∞ - ∞, 0 × ∞, 0 ÷ 0 или ∞ ÷ ∞): недопустимая операция, "
                   "результат — неопределённость, тихое нечисло (NaN)";
        case SpecialCase::DivisionByZero: return "деление числа, не равного нулю, на ноль: результат — бесконечность";
        case SpecialCase::Infinity:
            // With an infinite operand the result can be zero only when the infinity is the
            // divisor, so the kind of the result is enough to choose the sentence.
            return e.result.kind == FloatKind::Zero ? "деление на бесконечность: результат — ноль"
                                                    : "операнд бесконечен: результат — бесконечность";
        case SpecialCase::Zero:
            // For addition and subtraction a zero operand does not force a zero result, so the
            // result's kind separates two zeros from one. For the other operations the zero
            // sentence after this branch applies.
            if (op == Operation::Add || op == Operation::Subtract)
                return e.result.kind == FloatKind::Zero
                           ? "оба операнда — нули: сумма равна -0, только если оба слагаемых -0"
                           : "один операнд — ноль: результат — другой операнд, без округления";
            return "операнд — ноль: результат — ноль со знаком, равным произведению знаков";
        case SpecialCase::Cancellation: return "A и B равны по модулю и вычитаются: результат — точный ноль, +0";
        case SpecialCase::None: break;
    }
    return {};
}

// Retraces addition and subtraction: compare signs, shift the smaller mantissa, add or subtract,
// normalise. `s.subtract` describes the mantissas and not the operation asked for, so 5 + (-3) is
// told as a subtraction and 5 - (-3) as an addition.
void alignLines(const Evaluation& e, Lines& out, DecimalSeparator sep) {
    const AlignSteps& s = e.align;
    const int p = e.format.precision;
    out.push_back(step(s.subtract ? "знаки разные: мантиссы вычитаются, знак результата — знак большего по модулю"
                                  : "знаки одинаковые: мантиссы складываются"));
    // The operands are taken by magnitude, so the exponent difference is not negative and is also
    // the right shift of the smaller mantissa. The exponents printed below follow the larger
    // operand, which need not be A.
    const FloatValue& big = s.swapped ? e.b : e.a;
    const FloatValue& small = s.swapped ? e.a : e.b;
    out.push_back(step("разность порядков: " + std::to_string(big.exp) + " - " + signedNumber(small.exp) + " = " +
                       std::to_string(s.expDiff) + (s.swapped ? " (B по модулю больше A)" : "")));
    out.push_back(step("большая мантисса:  " + significandText(big, p, sep)));
    out.push_back(step("меньшая, сдвинутая вправо на " + std::to_string(s.expDiff) + ": " + wideText(s.shifted, 1, sep) +
                       " | " + grs(s.guard, s.round, s.sticky)));
    const std::string sum = s.subtract ? "разность мантисс: " : "сумма мантисс: ";
    // Two mantissas below 2 can add up to almost 4, so a sum has two digits before the point: 1.1
    // + 1.1 = 11.0. A difference stays below 2 and needs one.
    out.push_back(step(sum + wideText(s.sum, s.subtract ? 1 : 2, sep) + " | " + grs(s.sumGuard, s.sumRound, s.sumSticky)));
    // The sign of the shift tells its direction. A carry moves right by one, as 11.0 becomes 1.10
    // with the exponent raised by 1. Cancellation moves left: 1.000 - 0.111 = 0.001 needs three
    // places, and the exponent drops by 3. Zero means the leading one is already in place.
    if (s.normaliseShift > 0)
        out.push_back(step("нормализация: перенос в старший разряд, сдвиг вправо на 1, порядок " +
                           std::to_string(big.exp) + " + 1 = " + std::to_string(big.exp + 1)));
    else if (s.normaliseShift < 0)
        out.push_back(step("нормализация: после вычитания старшие разряды обнулились, сдвиг влево на " +
                           std::to_string(-s.normaliseShift) + ", порядок " + std::to_string(big.exp) + " - " +
                           std::to_string(-s.normaliseShift) + " = " + std::to_string(big.exp + s.normaliseShift)));
    else
        out.push_back(step("нормализация не нужна: старший бит — единица"));
}

void multiplyLines(const Evaluation& e, Lines& out, DecimalSeparator sep) {
    const MultiplySteps& s = e.multiply;
    out.push_back(step("знак: " + std::string(e.a.negative != e.b.negative ? "минус" : "плюс") +
                       " (произведение знаков)"));
    // Each mantissa is at least 1 and below 2, so the product is at least 1 and below 4 and takes
    // two digits before the point.
    out.push_back(step("произведение мантисс (" + bitCount(s.product.width) + "): " + wideText(s.product, 2, sep)));
    out.push_back(step("порядки складываются: " + std::to_string(e.a.exp) + " + " + signedNumber(e.b.exp) + " = " +
                       std::to_string(s.expSum)));
    // A product of 2 or more has its leading one a place too high: 1.1 × 1.1 = 10.01, that is
    // 2.25, becomes 1.001 with the exponent raised by 1.
    if (s.carry)
        out.push_back(step("произведение не меньше 2: сдвиг вправо на 1, порядок " + std::to_string(s.expSum) +
                           " + 1 = " + std::to_string(s.expSum + 1)));
    else
        out.push_back(step("произведение меньше 2: нормализация не нужна"));
}

void divideLines(const Evaluation& e, Lines& out, DecimalSeparator sep) {
    const DivideSteps& s = e.divide;
    out.push_back(step("знак: " + std::string(e.a.negative != e.b.negative ? "минус" : "плюс") + " (частное знаков)"));
    out.push_back(step("порядки вычитаются: " + std::to_string(e.a.exp) + " - " + signedNumber(e.b.exp) + " = " +
                       std::to_string(s.expDiff)));
    // The quotient of two mantissas lies between one half and 2, so one step of correction is
    // enough. 1.0 ÷ 1.1 in binary is about 0.67; it is written as about 1.33 with the exponent
    // lowered by 1.
    if (s.belowOne)
        out.push_back(step("мантисса A меньше мантиссы B: частное меньше 1, порядок " + std::to_string(s.expDiff) +
                           " - 1 = " + std::to_string(s.expDiff - 1)));
    out.push_back(step("частное мантисс делением столбиком (" + bitCount(s.quotient.width) +
                       ", последние два — G и R): " + wideText(s.quotient, 1, sep)));
    // The remainder's size does not matter for rounding. That it is nonzero already proves the
    // quotient has more digits below G and R, which is what S records.
    out.push_back(step(s.remainder != 0 ? "остаток не равен нулю: S = 1" : "остаток равен нулю: S = 0"));
}

// The tests run from the clearest case to the tie, and each relies on those before it: once
// nothing-dropped and G = 0 are gone, R or S set means more than half, and what remains is exactly
// half. At a tie to even, a last kept bit of 1 goes up and 0 goes down; HalfUp goes up for both.
std::string ruleWords(const RoundingStep& r) {
    if (r.exact()) return "G = R = S = 0: отбрасывать нечего, округление точное";
    std::string out = grs(r.guard, r.round, r.sticky) + ", последний сохраняемый бит " + bit(r.lastKept()) + ": ";
    if (!r.guard) return out + "меньше половины — вниз";
    if (r.round || r.sticky) return out + "больше половины — вверх";
    if (r.rule == RoundingRule::HalfUp) return out + "ровно половина — запись в Real округляет её вверх";
    return out + (r.up ? "ровно половина — к чётному, вверх" : "ровно половина — к чётному, вниз");
}

// The sentences speak of Real because it has neither infinities nor NaNs to store in place of a
// number. QuotientOverflow has no words here, since calcFailureMessage writes that one itself.
std::string failureWords(CalcFailure f) {
    switch (f) {
        case CalcFailure::Overflow: return "переполнение: результат больше наибольшего числа Real, а бесконечности в Real нет";
        case CalcFailure::DivisionByZero: return "деление на ноль: в Real нет бесконечности";
        case CalcFailure::Invalid: return "у операции нет значения, а нечисел (NaN) в Real нет";
        default: break;
    }
    return {};
}

void roundingLines(const RoundingStep& r, const FloatFormat& f, std::string_view what, Lines& out) {
    // Below the minimum exponent each step down costs a bit of the mantissa: a Single result at
    // 2^-130 keeps 24 - 4 = 20 bits. Further down the count can fall to zero or below, so it is
    // shown as no less than 0.
    if (r.subnormal)
        out.push_back(step("результат меньше наименьшего нормализованного числа (" + power(f.minExp) +
                           "): остаётся " + bitCount(r.kept > 0 ? r.kept : 0) + " мантиссы"));
    out.push_back(step(std::string(what) + " " + upTo(r.kept > 0 ? r.kept : 0) + ": " + ruleWords(r)));
    // Rounding up a mantissa of all ones carries through every digit: 1.11 becomes 10.00, and the
    // exponent grows by 1. This line precedes the overflow line because such a carry can itself
    // push a result over the top.
    if (r.carry) out.push_back(step("округление вверх дало перенос: мантисса 10.00…0, порядок + 1"));
    // A format with special values turns overflow into infinity and still has a result. One
    // without them has nothing to store, so the failure's own words are used.
    if (r.overflow)
        out.push_back(step(f.specials ? "переполнение: результат больше наибольшего конечного числа, получается "
                                        "бесконечность"
                                      : failureWords(CalcFailure::Overflow)));
    if (r.flushed)
        out.push_back(step("результат меньше наименьшего числа Real (" + power(f.minExp) +
                           "): субнормальных чисел в Real нет, получается 0"));
}

// Compares the stored result with the exact one. The stored bytes are a parameter and are not
// taken from `c.result`, so the in-type and the coprocessor results can each be measured against
// the same exact value.
void errorLines(const Calculation& c, const TypeBytes& stored, Lines& out, DecimalSeparator sep) {
    const FloatValue a = unpackType(c.type, c.a.span()), b = unpackType(c.type, c.b.span());
    const FloatValue r = unpackType(c.type, stored.span());
    // An exact result needs numbers on both sides: infinities and NaNs have no dyadic value, and a
    // zero divisor has no quotient. In those cases no line is added at all.
    const bool finite = [](const FloatValue& v) { return v.kind == FloatKind::Finite || v.kind == FloatKind::Zero; }(a) &&
                        (b.kind == FloatKind::Finite || (b.kind == FloatKind::Zero && c.op != Operation::Divide));
    if (!finite) return;
    const ExactResult x = exactResult(c.op, toDyadic(a), toDyadic(b), sep);
    const std::string head = "точный результат: ";
    // Sums, differences and products of binary fractions end, so only a division can lack a full
    // expansion, as 1 ÷ 3 does. Then the short form stands alone, with a note in place of the
    // complete digits.
    if (x.every)
        out.push_back(numberLine(LineKind::Value, head, *x.every, x.shortForm));
    else
        out.push_back({LineKind::Value, head + x.shortForm + " (двоичная дробь не конечна)", {}});
    // A result that overflowed to infinity leaves no finite difference to measure, so the exact
    // value above is kept and the error is left out.
    if (r.kind != FloatKind::Finite && r.kind != FloatKind::Zero) return;
    const Decoded d = decode(c.type, stored.span());
    const OperationError e = operationError(c.op, toDyadic(a), toDyadic(b), toDyadic(r), d.ulpExp2, sep);
    if (e.zero) {
        out.push_back({LineKind::Error, "ошибка операции: 0 — результат точный", {}});
        return;
    }
    const std::string errorHead = "ошибка операции (хранится - точно): ";
    std::string tail;
    if (e.relative) tail += "; относительная " + *e.relative;
    tail += "; " + e.ulps + " ед. последнего разряда";
    Line line{LineKind::Error, errorHead + e.shortForm + tail, {}};
    // The full digits go into `whole` only when they differ from the short form, so a line that is
    // already complete does not carry a second copy of itself.
    if (e.every && *e.every != e.shortForm) line.whole = errorHead + *e.every + tail;
    out.push_back(line);
}

void resultLines(const Calculation& c, const TypeBytes& bytes, Lines& out, DecimalSeparator sep) {
    const Decoded d = decode(c.type, bytes.span());
    for (Line& l : meaningLines(d, sep)) out.push_back(std::move(l));
}

// Shared by both ways of computing. A special case is told in one sentence and ends here;
// otherwise the steps of the operation come first and the rounding after them, since its G, R and
// S refer to the normalised mantissa.
void stepsOf(const Evaluation& e, Operation op, bool x87, Lines& out, DecimalSeparator sep) {
    if (e.special != SpecialCase::None) {
        out.push_back(step(specialText(e, op, x87)));
        return;
    }
    switch (op) {
        case Operation::Add:
        case Operation::Subtract: alignLines(e, out, sep); break;
        case Operation::Multiply: multiplyLines(e, out, sep); break;
        case Operation::Divide: divideLines(e, out, sep); break;
    }
    if (e.rounded) roundingLines(e.rounding, e.format, "округление", out);
}

Lines inTypeFloating(const Calculation& c, DecimalSeparator sep) {
    const FloatingCalculation& f = c.fp;
    const std::string type = typeWord(c.type);
    Lines out{{LineKind::Heading,
               f.twoWays ? "В типе " + type + ": одно округление " + upTo(f.direct.format.precision) +
                               " мантиссы, как операция SSE"
                         : "В типе " + type + ": операция сопроцессора, одно округление до 64 бит мантиссы",
               {}}};
    // Without two ways the type is Extended and the coprocessor itself does the work, so its NaN
    // rule is the one to quote.
    stepsOf(f.direct, c.op, !f.twoWays, out, sep);
    // The steps stay visible, so the reader sees where the result was lost, but there are no valid
    // bytes to decode and the remaining lines are skipped.
    if (f.inType.failure != CalcFailure::None) {
        out.push_back({LineKind::Refusal, "результата нет — " + failureWords(f.inType.failure), {}});
        return out;
    }
    // The steps above add only Step lines, and the result goes before errorLines, which adds a
    // Value line of its own. calcHeard takes the first Value of this part, so swapping the two
    // calls would make it read out the exact result instead.
    resultLines(c, f.inType.bytes, out, sep);
    errorLines(c, f.inType.bytes, out, sep);
    out.push_back({LineKind::Note, "исключения: " + flagsText(f.inType.flags), {}});
    return out;
}

Lines viaUnitFloating(const Calculation& c, DecimalSeparator sep) {
    const FloatingCalculation& f = c.fp;
    // An empty part tells callers that there is no second way; calcLines then simply adds nothing
    // for it.
    if (!f.twoWays) return {};
    const std::string type = typeWord(c.type);
    Lines out{{LineKind::Heading, "В 80-битном сопроцессоре, затем запись в " + type + ": два округления", {}}};
    const auto loaded = [&](std::string_view name, const FloatValue& v) {
        // Loading widens the mantissa to 64 bits by adding zeros, so the digits are the operand's
        // own. Zero, infinity and NaN have no such digits and get no line.
        if (v.kind == FloatKind::Finite)
            out.push_back(step(std::string(name) + " в регистре (64 бита, без потерь): " + scientific(v, 64, sep)));
    };
    loaded("A", f.unit.a);
    loaded("B", f.unit.b);
    stepsOf(f.unit, c.op, true, out, sep);
    out.push_back({LineKind::Value, "в регистре: " + valueWords(f.unit.result, sep), {}});
    if (f.store.rounded) {
        // The second rounding starts from the register's value, not from the exact result, and
        // uses the limits of the narrower type. Subnormal, overflow and flush lines can therefore
        // appear here though the first rounding had none.
        roundingLines(f.store.rounding, typeFormat(c.type), "запись в " + type + ", второе округление", out);
    } else {
        out.push_back(step("запись в " + type + ": значение не округляется"));
    }
    if (f.viaUnit.failure != CalcFailure::None) {
        out.push_back({LineKind::Refusal, "результата нет — " + failureWords(f.viaUnit.failure), {}});
        return out;
    }
    resultLines(c, f.viaUnit.bytes, out, sep);
    errorLines(c, f.viaUnit.bytes, out, sep);
    out.push_back({LineKind::Note, "исключения: " + flagsText(f.viaUnit.flags), {}});
    return out;
}

// One way's outcome for the sentence that sets both side by side. The hex bytes are given as well,
// since two NaNs can have the same words and different bits.
std::string resultWords(const Calculation& c, const FloatingPath& p, DecimalSeparator sep) {
    if (p.failure != CalcFailure::None) return "результата нет";
    return valueWords(unpackType(c.type, p.bytes.span()), sep) + " (" + hexBytes(c.type, p.bytes.bytes.data()) + ")";
}

Lines differenceFloating(const Calculation& c, DecimalSeparator sep) {
    const FloatingCalculation& f = c.fp;
    const std::string type = typeWord(c.type);
    if (!f.twoWays) return {{LineKind::Cause, "В Extended оба способа — одно и то же: сопроцессор считает в этом типе.", {}}};
    // Equal bits need no cause, only the statement and, where one exists, the note on why the type
    // behaves like this in general.
    if (!f.differ) {
        Lines out{{LineKind::Cause, "Оба способа дают одни и те же биты.", {}}};
        if (const std::string note = waysNote(c.type); !note.empty()) out.push_back({LineKind::Cause, note, {}});
        return out;
    }
    Lines out{{LineKind::Cause,
               "Способы дают разные биты: в типе " + resultWords(c, f.inType, sep) + ", через сопроцессор " +
                   resultWords(c, f.viaUnit, sep) + ".",
               {}}};
    std::string why;
    switch (f.cause) {
        // In small numbers, with a register of four digits and a type of two: 1.01001 lies above
        // the middle 1.01 and rounds once to 1.1. The register first makes it 1.010, exactly the
        // middle, and rounding that to even gives 1.0.
        case DoubleRounding::Tie:
            why = "Двойное округление: первое округление (до 64 бит) попало ровно в середину между двумя соседними "
                  "числами " + type + ", и второе округлило эту середину к чётному — не туда, куда одно округление "
                  "точного результата.";
            break;
        // Here the first rounding is not to blame, only the different tie rules: with two digits
        // kept, 1.01 goes to 1.0 by the even rule and to 1.1 when halves go up.
        case DoubleRounding::ExactTie:
            why = "Точный результат — ровно середина между двумя соседними числами Real: операция в типе округляет "
                  "её к чётному, а запись в Real — вверх.";
            break;
        case DoubleRounding::Crossed:
            why = "Двойное округление: первое округление перенесло значение через середину между двумя соседними "
                  "числами " + type + ", и второе округлило его в другую сторону.";
            break;
        case DoubleRounding::Failure:
            why = "Одним способом результат помещается в Real, другим — нет: первое округление изменило значение у "
                  "самой границы.";
            break;
        case DoubleRounding::NaN:
            why = "Оба операнда — нечисла: SSE выдаёт первое, сопроцессор — тихое или с большей мантиссой.";
            break;
        case DoubleRounding::None: break;
    }
    out.push_back({LineKind::Cause, why, {}});
    return out;
}

std::string bitsOf(const TypeBytes& t) {
    std::string out;
    // The least significant byte is first in memory, so the walk goes from the last byte to the
    // first and yields the usual reading order: bytes 00 3C are written "00111100 00000000".
    for (int i = t.size - 1; i >= 0; --i) {
        for (int b = 7; b >= 0; --b) out += ((t.bytes[static_cast<size_t>(i)] >> b) & 1u) != 0 ? '1' : '0';
        if (i != 0) out += ' ';
    }
    return out;
}

// Needs both the bytes of C and its text, and a calculation that did not fail; otherwise there is
// no verdict. An integer calculation gets one line.
Lines comparisonLines(const Calculation& c, const CalcTexts& texts) {
    if (!c.c || !texts.c || c.failure != CalcFailure::None) return {};
    const std::string expr = std::string(texts.a) + " " + std::string(operationSign(c.op)) + " " + std::string(texts.b);
    const auto compare = [&](const TypeBytes& r, std::string_view way) {
        // The verdict is about stored bits. In Double, 0.1 + 0.2 ends in 0100 and 0.3 ends in
        // 0011, so the answer is "≠" although the printed decimals look alike.
        const bool same = r == *c.c;
        return Line{LineKind::Verdict,
                    expr + std::string(way) + (same ? " = " : " ≠ ") + std::string(*texts.c) + ": биты результата " + bitsOf(r) +
                        (same ? ", и " : ", а ") + std::string(*texts.c) + " хранится как " + bitsOf(*c.c),
                    {}};
    };
    if (!c.floating) return {compare(c.result, "")};
    Lines out;
    // Two verdicts are worth giving only when the ways differ; otherwise one speaks for both and
    // names no way. A way that failed has no bytes to compare and is passed over.
    const bool both = c.fp.twoWays && c.fp.differ;
    if (c.fp.inType.failure == CalcFailure::None) out.push_back(compare(c.fp.inType.bytes, both ? " в типе" : ""));
    if (both && c.fp.viaUnit.failure == CalcFailure::None)
        out.push_back(compare(c.fp.viaUnit.bytes, " через сопроцессор"));
    return out;
}

// The integer way.

std::string patternText(uint64_t v, int bits) {
    // Takes 64 bits because a sum is shown with one bit more than the type, 33 for a 32-bit type.
    // Bits above the requested width are dropped.
    std::string out;
    for (int i = bits - 1; i >= 0; --i) out += ((v >> i) & 1u) != 0 ? '1' : '0';
    return out;
}

Lines integerOperand(std::string_view name, int64_t v, uint32_t bits, int width) {
    return {{LineKind::Value, std::string(name) + " = " + std::to_string(v) + ": " + patternText(bits, width), {}}};
}

// Tells an integer operation the way a processor sees it: the bits first, then the flags, then
// what the type makes of them. calcText calls it only after a success, so the divisor is not zero
// and the stored value exists.
Lines integerSteps(const Calculation& c) {
    const IntegerEvaluation& e = c.integer;
    const std::string type = typeWord(c.type);
    const std::string width = bitCount(e.bits);
    Lines out{{LineKind::Heading, "В типе " + type + ": " + width + ", дополнительный код", {}}};
    const std::string expr = std::to_string(e.a) + " " + std::string(operationSign(c.op)) + " " + signedNumber(e.b);
    // Kept in 64 bits, because 2^32 does not fit in 32. The operands are also widened as unsigned
    // patterns, so their sum is exact and can be compared with the largest value of the type.
    const int64_t span = int64_t{1} << e.bits;
    const int64_t ua = e.aBits, ub = e.bBits;
    switch (c.op) {
        // In eight bits 200 + 100 = 300, which is 100101100 in nine digits. The leading one is the
        // carry, and 300 is greater than 255, so CF = 1.
        case Operation::Add: {
            const int64_t sum = ua + ub;
            out.push_back(step("сложение битов: " + patternText(e.aBits, e.bits) + " + " + patternText(e.bBits, e.bits) +
                               " = " + patternText(static_cast<uint64_t>(sum), e.bits + 1) + " (" +
                               bitCount(e.bits + 1) + ", старший — перенос)"));
            out.push_back(step("флаг переноса CF = " + bit(e.carry) + ": сумма без знака " + std::to_string(ua) +
                               " + " + std::to_string(ub) + " = " + std::to_string(sum) +
                               (e.carry ? " больше " : " не больше ") + std::to_string(span - 1)));
            break;
        }
        case Operation::Subtract:
            // The difference may be negative; turning it into an unsigned number and keeping the
            // low bits gives it modulo 2^bits. In eight bits 3 - 5 = -2 becomes 11111110, and CF =
            // 1 because 3 is less than 5.
            out.push_back(step("вычитание битов: " + patternText(e.aBits, e.bits) + " - " + patternText(e.bBits, e.bits) +
                               " = " + patternText(static_cast<uint64_t>(ua - ub), e.bits) + " (по модулю 2^" +
                               std::to_string(e.bits) + ")"));
            out.push_back(step("флаг переноса CF = " + bit(e.carry) + ": без знака " + std::to_string(ua) +
                               (e.carry ? " меньше " : " не меньше ") + std::to_string(ub) +
                               (e.carry ? ", нужен заём" : ", заём не нужен")));
            break;
        case Operation::Multiply:
            out.push_back(step("произведение: " + expr + " = " + std::to_string(e.exact)));
            out.push_back(step("флаги CF = OF = " + bit(e.carry) + ": произведение " +
                               (e.carry ? "не помещается" : "помещается") + " в " + type + " (" + typeRange(c.type) +
                               ")"));
            break;
        // The quotient is cut towards zero, so the remainder takes the sign of the dividend: -7
        // div 2 = -3 with remainder -1. The check line puts them back together: (-3) × 2 + (-1) =
        // -7.
        case Operation::Divide:
            out.push_back(step("деление нацело с отбрасыванием дробной части (к нулю): " + std::to_string(e.a) +
                               " div " + signedNumber(e.b) + " = " + std::to_string(e.exact) + ", остаток " +
                               std::to_string(e.a) + " mod " + signedNumber(e.b) + " = " + std::to_string(e.remainder)));
            out.push_back(step("проверка: " + signedNumber(e.exact) + " × " + signedNumber(e.b) + " + " +
                               signedNumber(e.remainder) + " = " + std::to_string(e.a) +
                               "; флаги переноса и переполнения деление не определяет"));
            break;
    }
    // OF is explained by reading the same bits as signed numbers, whatever the type. In eight bits
    // 100 + 100 = 200 sets no carry but does not fit in -128…127, so OF = 1. Multiplication and
    // division do not need this second reading.
    if (c.op == Operation::Add || c.op == Operation::Subtract) {
        const int64_t top = int64_t{1} << (e.bits - 1);
        // A pattern with its top bit set stands for itself minus 2^bits: in eight bits 200 is read
        // as 200 - 256 = -56.
        const auto readSigned = [&](uint32_t v) { return (v & top) != 0 ? int64_t{v} - span : int64_t{v}; };
        const int64_t sa = readSigned(e.aBits), sb = readSigned(e.bBits);
        const int64_t exact = c.op == Operation::Add ? sa + sb : sa - sb;
        out.push_back(step("флаг переполнения OF = " + bit(e.overflow) + ": со знаком " + std::to_string(sa) + " " +
                           std::string(operationSign(c.op)) + " " + signedNumber(sb) + " = " + std::to_string(exact) +
                           (e.overflow ? " не помещается" : " помещается") + " в " + std::to_string(-top) + "…" +
                           std::to_string(top - 1)));
        out.push_back(step(e.signedType ? "для " + type + " (со знаком) важен OF" : "для " + type + " (без знака) важен CF"));
    }
    out.push_back({LineKind::Value, "точный результат: " + std::to_string(e.exact), {}});
    if (e.stored == e.exact) {
        out.push_back({LineKind::Value, "хранится: " + std::to_string(e.stored) + " = " + patternText(e.pattern, e.bits), {}});
    } else {
        // Wrapping changes a value by a multiple of 2^bits, and the line shows that amount: 300 in
        // an unsigned byte is stored as 300 - 256 = 44. The sign is written apart from the
        // magnitude so that the text does not read "+ -256".
        const int64_t wrap = e.stored - e.exact;
        out.push_back({LineKind::Error,
                       std::to_string(e.exact) + " не помещается в " + type + " (" + typeRange(c.type) + "): хранится " +
                           std::to_string(e.exact) + (wrap < 0 ? " - " : " + ") +
                           std::to_string(wrap < 0 ? -wrap : wrap) + " = " + std::to_string(e.stored) + " = " +
                           patternText(e.pattern, e.bits),
                       {}});
    }
    return out;
}

}  // namespace

std::string_view operationSign(Operation op) {
    switch (op) {
        case Operation::Add: return "+";
        case Operation::Subtract: return "-";
        case Operation::Multiply: return "×";
        case Operation::Divide: break;
    }
    return "÷";
}

std::string_view operationName(Operation op) {
    switch (op) {
        case Operation::Add: return "сложение";
        case Operation::Subtract: return "вычитание";
        case Operation::Multiply: return "умножение";
        case Operation::Divide: break;
    }
    return "деление";
}

// Names the raised flags in a fixed order, with a comma before each but the first. With none
// raised it says "нет", so the line that quotes it does not end in nothing.
std::string flagsText(const FpFlags& f) {
    std::string out;
    const auto add = [&](bool on, std::string_view word) {
        if (!on) return;
        if (!out.empty()) out += ", ";
        out += word;
    };
    add(f.invalid, "недопустимая операция");
    add(f.divByZero, "деление на ноль");
    add(f.overflow, "переполнение");
    add(f.underflow, "антипереполнение");
    add(f.inexact, "неточный результат");
    return out.empty() ? "нет" : out;
}

std::string waysNote(TypeIndex type) {
    // A second rounding is harmless when the first keeps at least 2p + 2 bits. For Single that is
    // 50, and 64 is enough; Double would need 2 × 53 + 2 = 108, so no such promise is made there.
    // Callers must expect an empty string.
    if (type != TypeIndex::Single) return {};
    return "Для Single так всегда: 64 бита первого округления — не меньше 2 × 24 + 2, и для + - × ÷ второе округление "
           "даёт те же биты, что одно.";
}

CalcText calcText(const Calculation& c, const CalcTexts& texts, DecimalSeparator separator) {
    CalcText t;
    // The integer branch leaves viaUnit and difference empty. Its steps are skipped after a
    // failure, while the floating functions below are called regardless, because they write the
    // refusal into their own part.
    if (!c.floating) {
        t.a = integerOperand("A", c.integer.a, c.integer.aBits, c.integer.bits);
        t.b = integerOperand("B", c.integer.b, c.integer.bBits, c.integer.bits);
        if (c.failure == CalcFailure::None) t.inType = integerSteps(c);
        t.comparison = comparisonLines(c, texts);
        return t;
    }
    t.a = operandLines(c, "A", c.a, separator);
    t.b = operandLines(c, "B", c.b, separator);
    t.inType = inTypeFloating(c, separator);
    t.viaUnit = viaUnitFloating(c, separator);
    t.difference = differenceFloating(c, separator);
    t.comparison = comparisonLines(c, texts);
    return t;
}

Lines calcLines(const CalcText& t) {
    Lines out;
    // Pointers spare a copy of each part. The order in this list is the order on the page, and
    // empty parts leave no trace.
    for (const Lines* part : {&t.a, &t.b, &t.inType, &t.viaUnit, &t.difference, &t.comparison})
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

// The short version for listening: outcome, error and verdict, without the steps and bit patterns.
// A failed calculation is reduced to its message.
Lines calcHeard(const Calculation& c, const CalcText& t, const CalcTexts& texts) {
    if (c.failure != CalcFailure::None) return {{LineKind::Refusal, calcFailureMessage(c, texts), {}}};
    Lines out;
    // Copies the first line of a kind and does nothing when there is none. That lets the floating
    // branch ask for both a value and a refusal without checking which of the two the way
    // produced.
    const auto first = [&out](const Lines& from, LineKind kind) {
        for (const Line& l : from)
            if (l.kind == kind) {
                out.push_back(l);
                return;
            }
    };
    if (c.floating) {
        // The result's own value comes before the exact result's among the values.
        first(t.inType, LineKind::Value);
        first(t.inType, LineKind::Refusal);
        first(t.inType, LineKind::Error);
        if (c.fp.differ) out.insert(out.end(), t.difference.begin(), t.difference.end());
    } else {
        // Integer lines are written anew and not picked from `t`, because those carry bit patterns
        // that are long to listen to.
        const IntegerEvaluation& e = c.integer;
        const std::string type = typeWord(c.type);
        out.push_back({LineKind::Value, "точный результат: " + std::to_string(e.exact), {}});
        if (c.op == Operation::Divide) out.push_back({LineKind::Value, "остаток: " + std::to_string(e.remainder), {}});
        if (e.stored != e.exact)
            out.push_back({LineKind::Error,
                           "не помещается в " + type + " (" + typeRange(c.type) + "): хранится " + std::to_string(e.stored),
                           {}});
    }
    if (c.c && texts.c) {
        const std::string expr = std::string(texts.a) + " " + std::string(operationSign(c.op)) + " " + std::string(texts.b);
        const auto compare = [&](const TypeBytes& r, std::string_view way) {
            const bool same = r == *c.c;
            out.push_back({LineKind::Verdict,
                           expr + std::string(way) + (same ? " = " : " ≠ ") + std::string(*texts.c) +
                               (same ? ": те же биты" : ": другие биты"),
                           {}});
        };
        // The same choice of ways as in comparisonLines, so the spoken verdicts agree with the
        // written ones; change the two together.
        const bool both = c.floating && c.fp.twoWays && c.fp.differ;
        if (!c.floating) {
            compare(c.result, "");
        } else {
            if (c.fp.inType.failure == CalcFailure::None) compare(c.fp.inType.bytes, both ? " в типе" : "");
            if (both && c.fp.viaUnit.failure == CalcFailure::None) compare(c.fp.viaUnit.bytes, " через сопроцессор");
        }
    }
    return out;
}

// The one-sentence form of a failure, or an empty string when there was none. Breaking out of the
// switch leads to the sentence built from failureWords.
std::string calcFailureMessage(const Calculation& c, const CalcTexts& texts) {
    const std::string type = typeWord(c.type);
    switch (c.failure) {
        case CalcFailure::DivisionByZero:
            // Division by zero is worded by kind: a floating failure uses the sentence about Real,
            // an integer one names the dividend as the user typed it.
            if (c.floating) break;
            return "Деление на ноль: у " + std::string(texts.a) + " div 0 нет частного.";
        // Two's complement has one more negative value than positive ones, so only the lowest
        // value divided by -1 gets here: in 16 bits -32768 div -1 = 32768, above the maximum
        // 32767. That is why the divisor is fixed in the text.
        case CalcFailure::QuotientOverflow:
            return std::to_string(c.integer.a) + " div -1 = " + std::to_string(c.integer.exact) + " не помещается в " +
                   type + " (" + typeRange(c.type) +
                   "): такое деление переполняет тип, и процессор прерывает его, как деление на ноль.";
        case CalcFailure::Overflow:
        case CalcFailure::Invalid: break;
        case CalcFailure::None: return {};
    }
    return "Результата нет — " + failureWords(c.failure) + ".";
}

// Rows of bytes in display order: operands, result or results, then C. A and B, and C when given,
// stay even after a failure, so the operands can still be inspected.
std::vector<CalcRow> calcRows(const Calculation& c) {
    const CalcLabels& words = calcLabels();
    std::vector<CalcRow> out{{words.a, c.a}, {words.b, c.b}};
    if (c.failure == CalcFailure::None) {
        // Two result rows appear only when the ways disagree, and a way that failed is left out,
        // so a single labelled row is possible here. When they agree, one row stands for both.
        if (c.floating && c.fp.differ) {
            if (c.fp.inType.failure == CalcFailure::None) out.push_back({words.inType, c.fp.inType.bytes});
            if (c.fp.viaUnit.failure == CalcFailure::None) out.push_back({words.viaUnit, c.fp.viaUnit.bytes});
        } else if (!c.floating || c.fp.inType.failure == CalcFailure::None) {
            out.push_back({words.result, c.result});
        }
    }
    if (c.c) out.push_back({words.c, *c.c});
    return out;
}

// Finds which operand caused a failure by converting the texts again, in the order A, B, C, and
// stopping at the first that does not convert. The position in `fields` is what goes into `which`,
// so the order of the list matters.
CalcRefusal calcRefusal(int type, const CalcTexts& texts, DecimalSeparator separator, std::exception_ptr failure) {
    CalcRefusal out;
    const CalcLabels& words = calcLabels();
    const std::optional<TypeIndex> t = typeAt(type);
    const std::pair<std::optional<std::string_view>, std::string_view> fields[] = {
        {texts.a, words.a}, {texts.b, words.b}, {texts.c, words.c}};
    // Without a valid type nothing can be converted; the test on `t` skips the loop and leaves
    // only the general message.
    for (int i = 0; t && i < 3; ++i) {
        const auto& [text, caption] = fields[i];
        // C is optional, and an absent text is not an error.
        if (!text) continue;
        const Conversion conv = convert({type, *text, separator});
        if (conv.status == ConversionStatus::Ok) continue;
        out.which = i;
        // The three lines belong together: the caption line ends in a colon, and the failure
        // message and the reason for this type follow it.
        out.lines.push_back(operandRefused(*t, caption));
        out.lines.push_back({LineKind::Refusal, failureMessage(failure), {}});
        out.lines.push_back(refusalLine(*t, conv.status, separator));
        return out;
    }
    // Reached when each given text converts or the type is invalid, so the cause is not pinned on
    // an operand and `which` keeps its initial value.
    out.lines.push_back({LineKind::Refusal, failureMessage(failure), {}});
    return out;
}

// An index that matches no type gets the "nothing selected" text, so the line is never left with a
// caption and no name.
std::string calcTypeLine(int type) {
    const std::optional<TypeIndex> t = typeAt(type);
    if (!t) return noTypeSelected().text;
    return std::string(calcLabels().type) + ": " + typeWord(*t);
}

const CalcLabels& calcLabels() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Designated initialisers must follow the order in which the struct declares its members.
    static const CalcLabels labels{
        .title = "Арифметика",
        .menuItem = "&Арифметика",
        .type = "тип",
        .a = "A",
        .b = "B",
        .c = "C",
        .compare = "сравнить с C",
        .aName = "число A",
        .bName = "число B",
        .cName = "сравнить результат с числом C, необязательно",
        .operation = "операция",
        .compute = "&Вычислить",
        .bits = "биты и ход вычисления",
        .result = "результат",
        .inType = "результат в типе",
        .viaUnit = "результат через сопроцессор",
    };
    return labels;
}

Line operandRefused(TypeIndex type, std::string_view caption) {
    return {LineKind::Refusal, std::string(caption) + " не переводится в " + typeWord(type) + ":", {}};
}

}  // namespace bitlayout::explain
