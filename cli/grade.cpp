/*
 * Marks a file of students' answers against the key of a question sheet and reports on each
 * student and on the group. run() reads the options, turns the JSON key into variants, splits the
 * answers into rows, finds the variant for each row and grades it cell by cell, then sums up and
 * prints as text, CSV or JSON. A row that cannot be graded is set aside with its line number while
 * the others go on, and it changes the exit code. Mistakes in the options or in the files as a
 * whole are thrown as UsageError or InputError before anything is printed.
 */
#include "cli/grade.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli/failures.h"
#include "cli/render.h"
#include "cli/run.h"
#include "core/meaning/grade.h"
#include "core/program/catalogue.h"
#include "explain/grade_text.h"
#include "explain/mistake_text.h"
#include "explain/sheet_text.h"

namespace bitlayout::cli {

namespace {

std::string readFile(const std::string& path, std::string_view what) {
    // Binary mode keeps CRLF as it stands, and readRows() deals with it. An empty file is no
    // failure here: copying nothing marks the string stream, not the input, so the caller gets an
    // empty text and decides.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A directory opens but fails on the first read, which the stream
    // library may throw as an ios::failure: that is this input's, not the output's.
    try {
        if (in) text << in.rdbuf();
    } catch (const std::ios::failure&) {
        // Turns the exception into a stream state, so that the one test below catches a failed
        // open and a failed read alike.
        in.setstate(std::ios::badbit);
    }
    if (!in || in.bad()) throw InputError{"cannot read the " + std::string(what) + " " + path};
    return std::move(text).str();
}

// Just enough JSON for the key sheet --format json writes: objects, arrays,
// strings and whole numbers.
struct Json {
    // Number means digits alone, such as 12; a sign, a fraction, an exponent, true, false and null
    // all end up as Other.
    enum class Kind : uint8_t { Object, Array, String, Number, Other } kind = Kind::Other;
    std::string text;  // a string's value, a number's digits
    std::vector<Json> items;
    std::vector<std::string> keys;  // an object's, beside its items

    // items[i] is the value of keys[i]. If a key occurs twice the first one wins, and an array has
    // no keys, so it gives nullptr. The pointer goes into this object and is valid while that
    // stays alive and unchanged.
    const Json* at(std::string_view key) const {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &items[i];
        return nullptr;
    }
};

// A recursive descent over the text, in which at_ moves forward and nothing is read twice. Every
// syntax error throws Bad, which parseJson() turns into nullopt, so the methods need no error
// results. The text is viewed, not copied, and has to outlive the reader; the Json it returns owns
// its strings.
class JsonReader {
public:
    explicit JsonReader(std::string_view s) : s_(s) {}

    Json document() {
        Json v = value(0);
        blanks();
        // Anything but blanks after the outermost value makes the whole text invalid.
        if (at_ != s_.size()) fail();
        return v;
    }

private:
    struct Bad {};
    // Bounds the recursion of value(), so that a long run of opening brackets ends in Bad and not
    // in an exhausted stack. The outermost value has depth 0, so 33 nested arrays pass and a 34th
    // fails.
    static constexpr int kDeepest = 32;

    [[noreturn]] static void fail() { throw Bad{}; }
    void blanks() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
    }
    // Skips blanks and looks at the next character without taking it; the caller advances at_
    // itself. The end of the text is an error here, because callers ask only where something must
    // follow.
    char next() {
        blanks();
        if (at_ >= s_.size()) fail();
        return s_[at_];
    }
    void expect(char c) {
        if (next() != c) fail();
        ++at_;
    }

    std::string string() {
        expect('"');
        std::string out;
        while (true) {
            if (at_ >= s_.size()) fail();
            const char c = s_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                // Other bytes are copied unchanged, so UTF-8 in the key passes through as it is.
                out += c;
                continue;
            }
            if (at_ >= s_.size()) fail();
            const char e = s_[at_++];
            if (e == 'u') {
                if (at_ + 4 > s_.size()) fail();
                unsigned cp = 0;
                for (int k = 0; k < 4; ++k) {
                    const char h = s_[at_++];
                    const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                                              : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                    if (d < 0) fail();
                    cp = cp * 16 + static_cast<unsigned>(d);
                }
                // The key escapes only control characters; others as UTF-8 up to U+FFFF.
                if (cp < 0x80) {
                    out += static_cast<char>(cp);
                } else if (cp < 0x800) {
                    // Two bytes hold 5 and 6 bits: 0xD7 becomes 0xC3 0x97. The branch below splits
                    // 4, 6 and 6 bits, so 0x2014 becomes 0xE2 0x80 0x94.
                    out += static_cast<char>(0xC0 | cp >> 6);
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | cp >> 12);
                    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
                    out += static_cast<char>(0x80 | (cp & 0x3F));
                }
            } else {
                // The two strings are parallel: the character at position k in the first stands
                // for the one at k in the second, so n at 5 gives a line feed. An addition must go
                // into both at the same place.
                const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
                const size_t k = from.find(e);
                if (k == std::string_view::npos) fail();
                out += to[k];
            }
        }
    }

    Json value(int depth) {
        if (depth > kDeepest) fail();
        Json v;
        const char c = next();
        if (c == '{' || c == '[') {
            ++at_;
            v.kind = c == '{' ? Json::Kind::Object : Json::Kind::Array;
            const char close = c == '{' ? '}' : ']';
            // An empty object or array is settled before the loop, which can then insist on a
            // value each time round. That is also why a comma before the closing bracket fails: no
            // value can start with the bracket.
            if (next() == close) {
                ++at_;
                return v;
            }
            while (true) {
                if (v.kind == Json::Kind::Object) {
                    // The key goes in before its value is read, and any error abandons the whole
                    // result, so keys and items stay the same length.
                    v.keys.push_back(string());
                    expect(':');
                }
                v.items.push_back(value(depth + 1));
                if (next() == close) {
                    ++at_;
                    return v;
                }
                expect(',');
            }
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = string();
            return v;
        }
        // Takes the longest run of characters that numbers, true, false and null are made of,
        // without checking the spelling. What is not all digits becomes Other, a kind that no
        // caller of field() asks for. A character outside the set leaves the run empty and fails.
        const size_t start = at_;
        while (at_ < s_.size() && std::string_view("-+.eE0123456789truefalsn").find(s_[at_]) != std::string_view::npos) ++at_;
        if (at_ == start) fail();
        v.text = std::string(s_.substr(start, at_ - start));
        v.kind = v.text.find_first_not_of("0123456789") == std::string::npos ? Json::Kind::Number : Json::Kind::Other;
        return v;
    }

    std::string_view s_;
    size_t at_ = 0;

    // parseJson() has to name Bad, which is private, in its catch.
    friend std::optional<Json> parseJson(std::string_view);
};

std::optional<Json> parseJson(std::string_view s) {
    try {
        return JsonReader(s).document();
    } catch (const JsonReader::Bad&) {
        return std::nullopt;
    }
}

// Looks up a member that must be there with the given kind. A missing key, a wrong kind and a
// parent that is not an object all give the same message. The reference points into the parent.
const Json& field(const Json& object, std::string_view key, Json::Kind kind) {
    const Json* v = object.kind == Json::Kind::Object ? object.at(key) : nullptr;
    if (!v || v->kind != kind) throw InputError{"the key has no " + std::string(key) + " where sheet --format json writes one"};
    return *v;
}

// A question back from the key: its kind, type and bytes, and the text of
// its answer (a bits question's given number).
Question questionFrom(const Json& q) {
    Question out;
    const std::string& kind = field(q, "kind", Json::Kind::String).text;
    if (kind != "number" && kind != "bits") throw InputError{"the key has a question of kind '" + kind + "'"};
    out.kind = kind == "bits" ? QuestionKind::Bits : QuestionKind::Number;
    const std::string& type = field(q, "type", Json::Kind::String).text;
    const std::optional<int> t = findType(type);
    if (!t) throw InputError{"the key has a question of type '" + type + "'"};
    out.type = *t;
    const std::string& hex = field(q, "bytes", Json::Kind::String).text;
    const size_t n = static_cast<size_t>(typeSize(out.type));
    // n bytes are written as n pairs of digits with one separator between them, so 4 bytes take 3
    // * 4 - 1 = 11 characters. This check also keeps the indexing below within the string.
    if (hex.size() != 3 * n - 1) throw InputError{"the key's bytes '" + hex + "' are not " + type + "'s"};
    for (size_t b = 0; b < n; ++b) {
        unsigned v = 0;
        for (size_t k = 0; k < 2; ++k) {
            // 3 * b + k steps over the separators: byte 1 is read from characters 3 and 4. Only
            // upper-case digits are accepted, and "3F" gives 3 * 16 + 15 = 63.
            const char h = hex[3 * b + k];
            const size_t d = std::string_view("0123456789ABCDEF").find(h);
            if (d == std::string_view::npos) throw InputError{"the key's bytes '" + hex + "' are not hex"};
            v = v * 16 + static_cast<unsigned>(d);
        }
        out.bytes[b] = static_cast<uint8_t>(v);
    }
    // The two kinds keep their text under different names, but both land in answer.text, where the
    // later code finds it.
    out.answer.text = field(q, out.kind == QuestionKind::Bits ? "given" : "answer", Json::Kind::String).text;
    // A number question whose bits no text gives has "—" and the reason.
    out.answer.found = !out.answer.text.view().starts_with("—");
    return out;
}

std::vector<Variant> readKey(const std::string& path) {
    // The file's text is a temporary that lasts until the end of this statement; that is enough,
    // since the parsed values hold copies.
    const std::optional<Json> key = parseJson(readFile(path, "key"));
    if (!key) throw InputError{"the key " + path + " is not JSON (make it with bitlayout-cli sheet --format json)"};
    std::vector<Variant> variants;
    for (const Json& v : field(*key, "variants", Json::Kind::Array).items) {
        Variant out;
        out.student = field(v, "student", Json::Kind::String).text;
        const std::string& seed = field(v, "seed", Json::Kind::Number).text;
        // The length is tested first so that std::stoull cannot overflow and throw: ten digits fit
        // easily in 64 bits. The second test is the 32-bit limit, so 4294967295 passes and
        // 4294967296 does not. field() has already made sure that there are digits and nothing
        // else.
        if (seed.size() > 10 || std::stoull(seed) > 0xFFFFFFFFull) throw InputError{"the key's seed " + seed + " is too large"};
        out.seed = static_cast<uint32_t>(std::stoull(seed));
        for (const Json& q : field(v, "questions", Json::Kind::Array).items) out.questions.push_back(questionFrom(q));
        variants.push_back(std::move(out));
    }
    if (variants.empty()) throw InputError{"the key " + path + " has no variant"};
    return variants;
}

// One record of the answers file and the line it starts on; `readable` is
// false for a record that is not UTF-8 or whose quote is not closed.
struct Row {
    int line = 0;
    std::vector<std::string> cells;
    bool readable = true;
};

bool validUtf8(std::string_view s) {
    for (size_t at = 0; at < s.size();) {
        const size_t len = utf8SequenceLength(s.substr(at));
        // A length of 0 marks a malformed sequence. It must end the loop here, as adding it would
        // leave the position where it is.
        if (len == 0) return false;
        at += len;
    }
    return true;
}

// The delimiter of a spreadsheet's export, from its header: a semicolon
// where the header has more of them than commas outside quotes.
char delimiterOf(std::string_view text) {
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips the state twice and so changes nothing. The count stops at the
        // first line break outside quotes, and a tie goes to the comma: "a;b",1 has one comma and
        // no semicolon that counts.
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r')) break;
        else if (!quoted && c == ',') ++commas;
        else if (!quoted && c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

// RFC 4180 records: a quoted cell may hold the delimiter, "" for a quote and
// line breaks; CRLF or LF ends a record.
std::vector<Row> readRows(std::string_view text, char delimiter) {
    std::vector<Row> rows;
    int line = 1;
    size_t at = 0;
    while (at < text.size()) {
        Row row;
        row.line = line;
        std::string cell, raw;
        bool quoted = false, wasQuoted = false;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (quoted) {
                // The pair has to be tested before the single quote, or the first half of "" would
                // close the cell.
                if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                    cell += '"';
                    ++at;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    if (c == '\n') ++line;
                    cell += c;
                }
                continue;
            }
            // A quote opens a cell only while nothing but spaces or tabs stands before it, and
            // those are dropped. Elsewhere it is an ordinary character, so 5" keeps its quote.
            if (c == '"' && !wasQuoted && cell.find_first_not_of(" \t") == std::string::npos) {
                quoted = wasQuoted = true;
                cell.clear();
            } else if (c == delimiter) {
                row.cells.push_back(std::move(cell));
                cell.clear();
                wasQuoted = false;
            } else if (c == '\n') {
                break;
            } else if (c != '\r' || at + 1 >= text.size() || text[at + 1] != '\n') {
                // The CR of a CRLF is left out; any other CR stays in the cell.
                cell += c;
            }
        }
        // The text ended inside quotes, so this cell has swallowed everything after its opening
        // quote and the record is the last one.
        if (quoted) row.readable = false;
        // The last cell has no delimiter after it and is added here. Every record therefore has at
        // least one cell, even for a blank line, and run() relies on that when it reads cells[0].
        row.cells.push_back(std::move(cell));
        // Steps over the LF. A line break at the very end of the text leads to no further record.
        ++at;
        ++line;
        for (const std::string& c : row.cells) row.readable = row.readable && validUtf8(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    // Without this return, a cell of blanks alone would call substr() with a position past the
    // end, which throws.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The variant a row's first cell names: a student of the key, a variant's
// seed, or the one variant of a key made without a roster.
const Variant* variantOf(const std::vector<Variant>& variants, const std::string& name) {
    // The order matters: a student's name goes before a seed, so a student entered as "7" is found
    // before the variant with seed 7. Seeds are compared as text, so 007 does not match 7. In a
    // key with one unnamed variant any other name, even an empty one, gets that variant. The
    // pointer goes into the vector passed in.
    for (const Variant& v : variants)
        if (!v.student.empty() && v.student == name) return &v;
    if (!name.empty() && name.size() <= 10 && name.find_first_not_of("0123456789") == std::string::npos)
        for (const Variant& v : variants)
            if (std::to_string(v.seed) == name) return &v;
    if (variants.size() == 1 && variants[0].student.empty()) return &variants[0];
    return nullptr;
}

std::string_view verdictKey(AnswerVerdict v) {
    return v == AnswerVerdict::Right ? "right" : v == AnswerVerdict::Wrong ? "wrong" : "blank";
}

// These names are the stable words of the JSON output; the readable ones come from
// explain::misreadingName(). The switch has no default, so a new enumerator without a case here
// would be written as an empty string.
std::string_view misreadingKey(Misreading m) {
    switch (m) {
        case Misreading::SignIgnored: return "sign_ignored";
        case Misreading::SignInverted: return "sign_inverted";
        case Misreading::BytesReversed: return "bytes_reversed";
        case Misreading::NoBias: return "no_bias";
        case Misreading::WrongBias: return "wrong_bias";
        case Misreading::ExponentOffByOne: return "exponent_off_by_one";
        case Misreading::NoHiddenBit: return "no_hidden_bit";
        case Misreading::HiddenBitAdded: return "hidden_bit_added";
        case Misreading::RealAsIeee: return "real_as_ieee";
        case Misreading::RealZeroExponent: return "real_zero_exponent";
        case Misreading::SignAndMagnitude: return "sign_and_magnitude";
        case Misreading::OnesComplement: return "ones_complement";
    }
    return {};
}

std::string csvCell(std::string_view s, char delimiter) {
    // Quotes a cell only where it needs them. With a comma as delimiter 2,5 becomes "2,5", with a
    // semicolon it stays bare; quotes inside a cell are doubled.
    if (s.find_first_of(std::string("\"\r\n") + delimiter) == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// One graded row. answers[i], grade.answers[i] and variant->questions[i] belong together, and the
// printers index all three with the same i. The variant is borrowed from the vector in run(),
// which must not change while these exist.
struct Graded {
    StudentGrade grade;
    const Variant* variant = nullptr;
    std::vector<std::string> answers;
};

void printText(std::ostream& out, const std::vector<Graded>& graded, const GroupSummary& group, DecimalSeparator sep) {
    for (const Graded& g : graded) {
        out << explain::scoreLine(g.grade, static_cast<int>(g.answers.size())) << "\n";
        for (size_t i = 0; i < g.answers.size(); ++i)
            out << explain::answerLine(static_cast<int>(i), g.answers[i], g.grade.answers[i],
                                       g.variant->questions[i].type, sep)
                << "\n";
        out << "\n";
    }
    out << explain::groupHeading(group.students) << "\n";
    // With no question missed, the lists of questions and misreadings are both left out.
    if (group.mostMissed.empty()) {
        out << explain::nothingMissed() << "\n";
        return;
    }
    out << explain::mostMissedHeading() << "\n";
    for (const QuestionMisses& m : group.mostMissed) out << explain::questionMissesLine(m, group.students) << "\n";
    if (group.misreadings.empty()) return;
    out << explain::misreadingsHeading() << "\n";
    for (const MisreadingCount& m : group.misreadings) out << explain::misreadingLine(m, group.students) << "\n";
}

void printCsv(std::ostream& out, const std::vector<Graded>& graded, char delimiter) {
    // Variants may differ in their number of questions, so the header is as wide as the longest
    // row; shorter rows simply end earlier.
    size_t columns = 0;
    for (const Graded& g : graded) columns = std::max(columns, g.answers.size());
    out << csvCell(explain::studentCaption(), delimiter) << delimiter << csvCell(explain::rightCountHeading(), delimiter);
    for (size_t i = 0; i < columns; ++i)
        out << delimiter << csvCell(explain::questionCaption(static_cast<int>(i + 1)), delimiter);
    out << "\r\n";
    for (const Graded& g : graded) {
        out << csvCell(g.grade.student, delimiter) << delimiter << g.grade.right();
        for (const GradedAnswer& a : g.grade.answers) out << delimiter << csvCell(explain::verdictCell(a), delimiter);
        out << "\r\n";
    }
}

void printJson(std::ostream& out, const std::vector<Graded>& graded, const GroupSummary& group,
               const std::vector<std::pair<int, std::string>>& bad, DecimalSeparator sep) {
    out << "{\"students\": [";
    for (size_t s = 0; s < graded.size(); ++s) {
        const Graded& g = graded[s];
        out << (s == 0 ? "\n" : ",\n") << "  {\"student\": " << jsonString(g.grade.student)
            << ", \"seed\": " << g.grade.seed << ", \"line\": " << g.grade.line << ", \"right\": " << g.grade.right()
            << ", \"questions\": " << g.answers.size() << ", \"answers\": [";
        // The answer is repeated as the student wrote it, untrimmed. A mistake and its explanation
        // are added only where grading recognised one.
        for (size_t i = 0; i < g.answers.size(); ++i) {
            const GradedAnswer& a = g.grade.answers[i];
            out << (i == 0 ? "" : ", ") << "{\"answer\": " << jsonString(g.answers[i])
                << ", \"verdict\": " << jsonString(verdictKey(a.verdict));
            if (a.mistake)
                out << ", \"mistake\": " << jsonString(misreadingKey(a.mistake->kind)) << ", \"explanation\": "
                    << jsonString(explain::mistakeSentence(g.variant->questions[i].type, *a.mistake, sep));
            out << "}";
        }
        out << "]}";
    }
    out << "\n], \"group\": {\"students\": " << group.students << ", \"most_missed\": [";
    // Questions are counted from 0 inside the program and from 1 in the output.
    for (size_t i = 0; i < group.mostMissed.size(); ++i)
        out << (i == 0 ? "" : ", ") << "{\"question\": " << group.mostMissed[i].question + 1
            << ", \"students\": " << group.mostMissed[i].students << "}";
    out << "], \"misreadings\": [";
    for (size_t i = 0; i < group.misreadings.size(); ++i)
        out << (i == 0 ? "" : ", ") << "{\"kind\": " << jsonString(misreadingKey(group.misreadings[i].kind))
            << ", \"name\": " << jsonString(explain::misreadingName(group.misreadings[i].kind))
            << ", \"students\": " << group.misreadings[i].students << "}";
    out << "]}, \"bad_rows\": [";
    for (size_t i = 0; i < bad.size(); ++i)
        out << (i == 0 ? "" : ", ") << "{\"line\": " << bad[i].first << ", \"message\": " << jsonString(bad[i].second)
            << "}";
    out << "]}\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> keyPath, answersPath, separator;
    std::string format = "text";
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        const size_t eq = name.find('=');
        // rfind with position 0 tests the prefix alone. A file whose name begins with two dashes
        // can be given after a bare "--".
        if (name.rfind("--", 0) != 0 || name == "--") {
            if (name == "--" && i + 1 < args.size()) name = args[++i];
            if (answersPath) throw UsageError{"grade takes one answers file, not also '" + name + "'"};
            answersPath = name;
            continue;
        }
        if (eq != std::string::npos) {
            // The value must be copied before the name is cut short. The split is at the first
            // equals sign, so --key=a=b gives the value a=b.
            value = name.substr(eq + 1);
            name.resize(eq);
        } else {
            if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
            value = args[++i];
        }
        if (name == "--key") keyPath = value;
        else if (name == "--decimal-separator") separator = value;
        else if (name == "--format") {
            if (value != "text" && value != "csv" && value != "json") throw UsageError{"unknown format '" + value + "'"};
            format = value;
        } else {
            throw UsageError{"unknown option " + name};
        }
    }
    if (!keyPath) throw UsageError{"grade needs --key KEY.json (made by sheet --format json)"};
    if (!answersPath) throw UsageError{"grade needs the answers file ANSWERS.csv"};
    // The locale's separator is the default; an explicit option replaces it for reading the
    // answers and for the explanations alike.
    DecimalSeparator sep = localeSeparator();
    if (separator) {
        const std::optional<DecimalSeparator> s = DecimalSeparator::fromChoice(*separator);
        if (!s) throw UsageError{std::string(kChosenSeparatorHint)};
        sep = *s;
    }

    const std::vector<Variant> variants = readKey(*keyPath);
    std::string text = readFile(*answersPath, "answers");
    // Removes a UTF-8 byte order mark. Left in place, it would keep a quoted first header cell
    // from opening as quoted, and a line break in that cell would then end the header too early.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    const char delimiter = delimiterOf(text);
    std::vector<Row> rows = readRows(text, delimiter);
    if (rows.empty()) throw InputError{"the answers " + *answersPath + " have no header"};

    std::vector<Graded> graded;
    std::vector<std::pair<int, std::string>> bad;
    // Row 0 is the header and is not graded. A file with nothing else gives an empty report and no
    // error.
    for (size_t r = 1; r < rows.size(); ++r) {
        Row& row = rows[r];
        bool empty = true;
        for (const std::string& c : row.cells) empty = empty && trimmed(c).empty();
        // Blank lines are passed over silently, but an unreadable row is reported even if its
        // cells look empty.
        if (empty && row.readable) continue;
        // A spreadsheet may pad a row with empty cells past the last answer.
        if (!row.readable) {
            bad.emplace_back(row.line, explain::badRow(row.line, explain::rowUnreadable()));
            continue;
        }
        const std::string name = trimmed(row.cells[0]);
        const Variant* v = variantOf(variants, name);
        if (!v) {
            bad.emplace_back(row.line, explain::badRow(row.line, explain::unknownStudent(name)));
            continue;
        }
        // One cell for the name and one for each question. Extra blank cells are removed down to
        // this number and no further, so a blank last answer still counts as an answer: with 5
        // questions, 8 cells ending in two blanks become 6.
        const size_t want = v->questions.size() + 1;
        while (row.cells.size() > want && trimmed(row.cells.back()).empty()) row.cells.pop_back();
        if (row.cells.size() != want) {
            bad.emplace_back(row.line, explain::badRow(row.line, explain::rowColumnsWrong(static_cast<int>(row.cells.size()),
                                                                                          static_cast<int>(want - 1))));
            continue;
        }
        Graded g;
        g.variant = v;
        // A variant without a student takes the name from the row, whereas a named one keeps its
        // own even when the row gave the seed.
        g.grade.student = v->student.empty() ? name : v->student;
        g.grade.seed = v->seed;
        g.grade.line = row.line;
        // Dropping the name cell lines up answers[i] with questions[i]; the width check above
        // guarantees equal lengths.
        g.answers.assign(row.cells.begin() + 1, row.cells.end());
        for (size_t i = 0; i < v->questions.size(); ++i)
            g.grade.answers.push_back(gradeAnswer(v->questions[i], g.answers[i], sep));
        graded.push_back(std::move(g));
    }
    // Rows set aside are reported on err in every format, before the report is printed; JSON lists
    // them a second time under "bad_rows".
    for (const auto& [line, message] : bad) err << "bitlayout-cli: " << visible(*answersPath + ": " + message) << "\n";

    std::vector<StudentGrade> grades;
    for (const Graded& g : graded) grades.push_back(g.grade);
    const GroupSummary group = summarize(grades);
    if (format == "text") printText(out, graded, group, sep);
    else if (format == "csv") printCsv(out, graded, delimiter);
    else printJson(out, graded, group, bad, sep);
    // One such row is enough for the rejected exit code, although the other students' grades have
    // been printed.
    return bad.empty() ? 0 : kExitRejected;
}

}  // namespace

// The way in from outside the unnamed namespace. The run() it calls is the one above with three
// parameters, not the companion's run() that takes argc and argv.
int gradeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return run(args, out, err);
}

}  // namespace bitlayout::cli
