/*
 * Works out one operation through calculate() and prints it, either as rows of explanation with
 * drawings of the bytes or as one JSON object. calc() first checks the calculation's own failure,
 * which ends the run with a message on err; otherwise it builds the explanation once and hands it
 * to json() or text(). Both of these bring raw bytes into printable form through shown(), so a
 * value's picture, hex and bits come from the same data.
 */
#include "cli/calc.h"

#include <iostream>
#include <optional>
#include <sstream>

#include "cli/meaning.h"
#include "cli/render.h"
#include "cli/run.h"
#include "core/calc/calculation.h"
#include "core/program/catalogue.h"
#include "core/program/errors.h"
#include "core/program/shown_bytes.h"
#include "explain/calc_text.h"
#include "explain/failure.h"

namespace bitlayout::cli {

namespace {

// A type's bytes as show draws and names them.
struct Shown {
    ValueBuffer buffer;
    MemoryGrids grids;
    int size = 0;
};

// Writes the same bytes to two places because the renderers read different ones: hexBytes() takes
// the buffer, screenBits() the grids, and picture() both.
Shown shown(const TypeBytes& t) {
    Shown s;
    s.size = t.size;
    s.buffer.write(t.span());
    writeShownBytes(s.grids, t.span(), t.size);
    return s;
}

std::string pictureOf(TypeIndex type, const TypeBytes& t) {
    const Shown s = shown(t);
    return picture(toInt(type), s.grids, s.buffer);
}

std::string bytesJson(const TypeBytes& t) {
    const Shown s = shown(t);
    // Gives two members without braces, so that a caller can set them beside others in its own
    // object, as json() does after "text".
    return "\"bytes\": " + jsonString(hexBytes(s.buffer, s.size)) + ", \"bits\": " + jsonString(screenBits(s.grids, s.size));
}

std::string linesJson(const explain::Lines& lines) {
    std::string out = "[";
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? ", " : "") + jsonString(lines[i].full());
    return out + "]";
}

std::string flagsJson(const FpFlags& f) {
    std::string out = "[";
    const auto add = [&](bool on, std::string_view name) {
        if (!on) return;
        // A length above 1 means a name already follows the bracket: overflow with inexact gives
        // ["overflow", "inexact"], and no flag at all gives [].
        if (out.size() > 1) out += ", ";
        out += jsonString(name);
    };
    add(f.invalid, "invalid");
    add(f.divByZero, "division_by_zero");
    add(f.overflow, "overflow");
    add(f.underflow, "underflow");
    add(f.inexact, "inexact");
    return out + "]";
}

std::string_view causeName(DoubleRounding c) {
    switch (c) {
        case DoubleRounding::Tie: return "tie";
        case DoubleRounding::ExactTie: return "exact_tie";
        case DoubleRounding::Crossed: return "crossed";
        case DoubleRounding::Failure: return "failure";
        case DoubleRounding::NaN: return "nan";
        case DoubleRounding::None: break;
    }
    return "none";
}

std::string_view failureName(CalcFailure f) {
    switch (f) {
        case CalcFailure::Overflow: return "overflow";
        case CalcFailure::DivisionByZero: return "division_by_zero";
        case CalcFailure::Invalid: return "invalid";
        case CalcFailure::QuotientOverflow: return "quotient_overflow";
        case CalcFailure::None: break;
    }
    return "none";
}

std::string floatingResultJson(const FloatingPath& p) {
    // The failure case closes the value with null and goes on with a sibling member, so this text
    // fits only straight after a key inside an open object.
    if (p.failure != CalcFailure::None)
        return "null, \"no_result\": " + jsonString(failureName(p.failure));
    return "{" + bytesJson(p.bytes) + ", \"flags\": " + flagsJson(p.flags) + "}";
}

std::string json(const Calculation& c, const explain::CalcTexts& texts, const explain::CalcText& t) {
    std::ostringstream out;
    out << "{\"type\": " << jsonString(typeName(c.type)) << ", \"operation\": " << jsonString(explain::operationSign(c.op))
        << ", \"a\": {\"text\": " << jsonString(texts.a) << ", " << bytesJson(c.a) << "}"
        << ", \"b\": {\"text\": " << jsonString(texts.b) << ", " << bytesJson(c.b) << "}";
    if (c.floating) {
        out << ", \"result\": " << floatingResultJson(c.fp.inType);
        if (c.fp.differ)
            out << ", \"unit_result\": " << floatingResultJson(c.fp.viaUnit) << ", \"cause\": " << jsonString(causeName(c.fp.cause));
        out << ", \"differ\": " << (c.fp.differ ? "true" : "false");
    } else {
        // The integer values go out as strings, which keeps their digits exact for a JSON reader
        // that holds numbers as doubles.
        const IntegerEvaluation& e = c.integer;
        out << ", \"result\": {" << bytesJson(c.result) << ", \"value\": " << jsonString(std::to_string(e.stored))
            << ", \"exact\": " << jsonString(std::to_string(e.exact));
        if (c.op == Operation::Divide) out << ", \"remainder\": " << jsonString(std::to_string(e.remainder));
        out << ", \"carry\": " << (e.carry ? "true" : "false") << ", \"overflow\": " << (e.overflow ? "true" : "false")
            << "}";
    }
    // A result of size 0 counts as unequal whatever C is, since there are no bytes to compare.
    if (c.c && texts.c)
        out << ", \"c\": {\"text\": " << jsonString(*texts.c) << ", " << bytesJson(*c.c)
            << ", \"equal\": " << (c.result == *c.c && c.result.size != 0 ? "true" : "false") << "}";
    out << ", \"steps\": " << linesJson(explain::calcLines(t)) << "}\n";
    return out.str();
}

std::string text(const Calculation& c, const explain::CalcText& t) {
    std::string out = rows(t.a) + pictureOf(c.type, c.a) + rows(t.b) + pictureOf(c.type, c.b) + rows(t.inType);
    // An operation without result bytes gets its explanation rows but no picture; the same holds
    // below for the path through the unit, which is drawn only if it differs and has bytes.
    if (c.result.size != 0) out += pictureOf(c.type, c.result);
    if (!t.viaUnit.empty()) {
        out += rows(t.viaUnit);
        if (c.fp.differ && c.fp.viaUnit.failure == CalcFailure::None) out += pictureOf(c.type, c.fp.viaUnit.bytes);
    }
    return out + rows(t.difference) + rows(t.comparison);
}

}  // namespace

// Compares the whole argument and not one char, because × and ÷ take two bytes in UTF-8. Any other
// text, the empty one included, gives nullopt.
std::optional<Operation> operationFrom(std::string_view s) {
    if (s == "+") return Operation::Add;
    if (s == "-") return Operation::Subtract;
    if (s == "*" || s == "x" || s == "×") return Operation::Multiply;
    if (s == "/" || s == ":" || s == "÷") return Operation::Divide;
    return std::nullopt;
}

int calc(const CalcRequest& r, std::ostream& out, std::ostream& err) {
    explain::CalcTexts texts{r.a, r.b, std::nullopt};
    if (r.c) texts.c = *r.c;
    const Calculation c = calculate({r.type, texts.a, r.op, texts.b, texts.c, r.separator});
    // This covers the failure of the calculation as a whole. One recorded in a floating path does
    // not stop here: json() writes it as "no_result".
    if (c.failure != CalcFailure::None) {
        err << visible(explain::calcFailureMessage(c, texts)) << "\n";
        return kExitRejected;
    }
    const explain::CalcText t = explain::calcText(c, texts, r.separator);
    out << (r.json ? json(c, texts, t) : text(c, t));
    return kExitDone;
}

}  // namespace bitlayout::cli
