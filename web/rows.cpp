#include "web/rows.h"

#include <string_view>

namespace bitlayout::web {

namespace {

std::string_view kindName(explain::LineKind kind) {
    using K = explain::LineKind;
    switch (kind) {
        case K::Value: return "value";
        case K::Class: return "class";
        case K::Field: return "field";
        case K::Error: return "error";
        case K::Answer: return "answer";
        case K::Note: return "note";
        case K::Question: return "question";
        case K::Verdict: return "verdict";
        case K::Status: return "status";
        case K::Refusal: return "refusal";
        case K::Heading: return "heading";
        case K::Step: return "step";
        case K::Cause: return "cause";
        case K::Accepted: return "accepted";
    }
    return "note";
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
}

}  // namespace

std::string rows(const explain::Lines& lines) {
    std::string out;
    for (const explain::Line& l : lines) {
        if (!out.empty()) out += '\n';
        out += kindName(l.kind);
        out += '\t';
        appendEscaped(out, l.text);
        if (l.whole.empty()) continue;
        out += '\t';
        appendEscaped(out, l.whole);
    }
    return out;
}

char fieldLetter(FieldKind field) {
    switch (field) {
        case FieldKind::Sign: return 's';
        case FieldKind::Exponent: return 'e';
        case FieldKind::IntegerBit: return 'i';
        case FieldKind::Fraction: return 'f';
        case FieldKind::Bits: break;
    }
    return 'v';
}

}  // namespace bitlayout::web
