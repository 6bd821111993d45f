/*
 * Writes explanation lines as tab-separated rows of text and reads such rows back. Both directions
 * take the kind's name from kindName(), and escaping leaves raw tabs and line breaks to serve as
 * delimiters only, so a text may contain either. The letters for bit fields are a separate lookup.
 */
#include "web/rows.h"

#include <algorithm>
#include <string_view>

namespace bitlayout::web {

namespace {

// parsedRows() finds a kind by its name, so two kinds sharing a name would both be read back as
// the first.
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

// The backslash is escaped too; otherwise a text holding a backslash and an n would come back as a
// line break.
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
        // The break goes between rows, so the last one has none after it.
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

// Rows as rows() writes them, back into lines: what the page shows, handed
// back for the voice to pick from. A row of a kind no line has is left out.
explain::Lines parsedRows(std::string_view text) {
    explain::Lines out;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view row = text.substr(0, end);
        // The last row has no break, and end + 1 would then run past the text; remove_prefix()
        // must not be given more than its size.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t tab = row.find('\t');
        if (tab == std::string_view::npos) continue;
        explain::Line line;
        bool known = false;
        // The search needs the kinds numbered from 0 without gaps and Accepted to be the last; a
        // kind placed after it would not be found.
        for (int k = 0; k <= static_cast<int>(explain::LineKind::Accepted) && !known; ++k) {
            line.kind = static_cast<explain::LineKind>(k);
            known = kindName(line.kind) == row.substr(0, tab);
        }
        if (!known) continue;
        std::string* into = &line.text;
        for (size_t i = tab + 1; i < row.size(); ++i) {
            // Only a raw tab switches to the whole text, since an escaped one is used up by the
            // next branch.
            if (row[i] == '\t') {
                into = &line.whole;
            } else if (row[i] == '\\' && i + 1 < row.size()) {
                // Stepping over the escaped character keeps it from being read again: two
                // backslashes and an n give one backslash and an n. A lone backslash at the row's
                // end is kept as it is.
                const char c = row[++i];
                *into += c == 't' ? '\t' : c == 'n' ? '\n' : c;
            } else {
                *into += row[i];
            }
        }
        out.push_back(std::move(line));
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
