// The page's "Арифметика": one operation A op B in the selected type, as
// `bitlayout-cli calc` does it, over a small C API called from calc.js. A
// module of its own, fetched when the part is first opened, so that the
// page's first load carries none of it.
//
// Texts cross as UTF-8 with their byte counts; each call that produces text
// leaves it in the session (blc_out, blc_out_size). Lines cross as
// web/rows.h writes them.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "core/calc/calculation.h"
#include "core/formats/bit_role.h"
#include "core/program/catalogue.h"
#include "core/program/errors.h"
#include "core/text/separator.h"
#include "explain/calc_text.h"
#include "explain/failure.h"
#include "explain/spoken.h"
#include "web/rows.h"

namespace bitlayout::web {

// One operation and what is said of it.
struct CalcSession {
    std::optional<Calculation> calc;
    explain::CalcText text;
    std::string heard;  // what a voice says of the last blc_calc
    int refused = -1;   // the text the last blc_calc refused: 0 A, 1 B, 2 C
    std::string out;
};

namespace {

// The companion's exit codes; 1 and 3 are the page's own (see blc_calc).
constexpr int kDone = 0;
constexpr int kNoResult = 1;
constexpr int kRefused = 2;
constexpr int kNoType = 3;
constexpr int kUsage = 64;

constexpr Operation kOperations[] = {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide};

std::string_view view(const char* data, size_t size) { return size == 0 ? std::string_view() : std::string_view(data, size); }

// A caption without its mnemonic's "&": the page has none.
std::string plain(std::string_view caption) {
    std::string out;
    for (const char c : caption)
        if (c != '&') out += c;
    return out;
}

// A row of bits, most significant byte first: its name, the bits a blank
// between bytes, each byte's hex, and each bit's field letter.
std::string bitsRow(TypeIndex type, const explain::CalcRow& row) {
    std::string bits, hex, fields;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = row.bytes.size - 1; i >= 0; --i) {
        const uint8_t byte = row.bytes.bytes[static_cast<size_t>(i)];
        if (i != row.bytes.size - 1) {
            bits += ' ';
            hex += ' ';
        }
        for (int k = 7; k >= 0; --k) {
            bits += ((byte >> k) & 1u) != 0 ? '1' : '0';
            fields += fieldLetter(bitRole(toInt(type), 8 * i + k).field);
        }
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15u];
    }
    return std::string(row.name) + '\t' + bits + '\t' + hex + '\t' + fields;
}

}  // namespace
}  // namespace bitlayout::web

using bitlayout::web::CalcSession;

extern "C" {

CalcSession* blc_new() { return new (std::nothrow) CalcSession; }
void blc_delete(CalcSession* s) { delete s; }

const char* blc_out(const CalcSession* s) { return s->out.data(); }
size_t blc_out_size(const CalcSession* s) { return s->out.size(); }

// The part's words, one a row: the title, the captions of A, B and C, the
// accessible names of the three fields and of the operation, the button,
// the name of the bits and steps; then each operation's sign and name,
// tab-separated, in the order blc_calc numbers them.
void blc_words(CalcSession* s) {
    using namespace bitlayout;
    const explain::CalcLabels& w = explain::calcLabels();
    s->out.clear();
    for (const std::string_view word : {w.title, w.a, w.b, w.compare, w.aName, w.bName, w.cName, w.operation, w.compute,
                                        w.bits}) {
        s->out += web::plain(word);
        s->out += '\n';
    }
    for (const Operation op : web::kOperations) {
        s->out += explain::operationSign(op);
        s->out += '\t';
        s->out += explain::operationName(op);
        s->out += '\n';
    }
    s->out.pop_back();
}

// The line over the fields: the type the operation is done in, or that
// none is selected.
void blc_type_line(CalcSession* s, int type) { s->out = bitlayout::explain::calcTypeLine(type); }

// A op B in the type (op 0 +, 1 -, 2 ×, 3 ÷), compared with C where
// withC != 0. 0: done; 1: done, but the operation leaves nothing to store
// (the message's line is the result text); 2: a text refused (the lines said
// under the fields are the result text, blc_refused names the text); 3: no
// type (its line is the result text); 64: a separator that is not one
// character (the usage hint).
int blc_calc(CalcSession* s, int type, const char* a, size_t aSize, int op, const char* b, size_t bSize, const char* c,
             size_t cSize, int withC, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    s->calc.reset();
    s->text = {};
    s->heard.clear();
    s->refused = -1;
    const std::optional<DecimalSeparator> separator = DecimalSeparator::fromChoice(web::view(sep, sepSize));
    if (!separator) {
        s->out = kChosenSeparatorHint;
        return web::kUsage;
    }
    const auto said = [s](const explain::Lines& lines) {
        s->out = web::rows(lines);
        s->heard = explain::spoken(lines);
    };
    if (!typeAt(type) || op < 0 || op > 3) {
        said({{explain::LineKind::Status, explain::calcTypeLine(type), {}}});
        return web::kNoType;
    }
    const explain::CalcTexts texts{web::view(a, aSize), web::view(b, bSize),
                                   withC != 0 ? std::optional(web::view(c, cSize)) : std::nullopt};
    const Operation operation = web::kOperations[op];
    try {
        s->calc = calculate({type, texts.a, operation, texts.b, texts.c, *separator});
    } catch (...) {
        const explain::CalcRefusal r = explain::calcRefusal(type, texts, *separator, std::current_exception());
        s->refused = r.which;
        said(r.lines);
        return web::kRefused;
    }
    try {
        s->text = explain::calcText(*s->calc, texts, *separator);
        // What the window hears: the result or why there is none.
        s->heard = explain::spoken(explain::calcHeard(*s->calc, s->text, texts));
        if (s->calc->failure != CalcFailure::None) {
            s->out = web::rows({{explain::LineKind::Refusal, explain::calcFailureMessage(*s->calc, texts), {}}});
            return web::kNoResult;
        }
        s->out.clear();
    } catch (...) {
        s->calc.reset();
        said({{explain::LineKind::Refusal, explain::failureMessage(std::current_exception()), {}}});
        return web::kRefused;
    }
    return web::kDone;
}

// The text the last blc_calc refused: 0 A, 1 B, 2 C; -1 for none.
int blc_refused(const CalcSession* s) { return s->refused; }

// What a voice says of the last blc_calc, as one utterance.
void blc_heard(CalcSession* s) { s->out = s->heard; }

// The lines of part `part` of the last operation: 0 A, 1 B, 2 in the type,
// 3 through the 80-bit unit, 4 whether the two differ, 5 the comparison.
void blc_part(CalcSession* s, int part) {
    using namespace bitlayout;
    const explain::CalcText& t = s->text;
    const explain::Lines* parts[] = {&t.a, &t.b, &t.inType, &t.viaUnit, &t.difference, &t.comparison};
    s->out = s->calc && part >= 0 && part < 6 ? web::rows(*parts[part]) : std::string();
}

// The rows of bits of the last operation, one a row (see bitsRow).
void blc_rows(CalcSession* s) {
    using namespace bitlayout;
    s->out.clear();
    if (!s->calc) return;
    for (const explain::CalcRow& row : explain::calcRows(*s->calc)) {
        if (!s->out.empty()) s->out += '\n';
        s->out += web::bitsRow(s->calc->type, row);
    }
}

}  // extern "C"
