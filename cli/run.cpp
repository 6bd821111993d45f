// bitlayout-cli: the desktop program's conversions and exercises in a
// terminal, as a function of its command line (cli/run.h).
#include "cli/run.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc.h"
#include "cli/failures.h"
#include "cli/meaning.h"
#include "cli/render.h"
#include "cli/grade.h"
#include "cli/sheet.h"
#include "core/text/whole_number.h"
#include "explain/accepted_text.h"
#include "explain/answer_text.h"
#include "explain/bytes_text.h"
#include "explain/failure.h"
#include "explain/lesson_text.h"
#include "explain/meaning.h"
#include "core/meaning/accepted.h"
#include "core/meaning/answer.h"
#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/formats/decode.h"
#include "core/program/errors.h"
#include "core/program/exercise.h"
#include "core/meaning/mistake.h"
#include "core/program/shown_bytes.h"
#include "core/text/byte_forms.h"

#ifndef BITLAYOUT_VERSION
// Must be a string literal, since dispatch joins it to its neighbours at compile time.
#define BITLAYOUT_VERSION "0"
#endif

namespace bitlayout::cli {
namespace {

// The usage text spells this limit out in digits, so the two have to change together.
constexpr uint64_t kMaxExercises = 1'000'000;

// Printed on the normal output with exit code kExitDone when help is asked for; usage errors print
// only their hint. Limits, option names and JSON keys are repeated here by hand, so a change to a
// subcommand needs a matching change in this text.
constexpr std::string_view kUsage =
    "usage: bitlayout-cli show  [--decimal-separator S] [--format text|hex|json|c|pascal] TYPE NUMBER\n"
    "       bitlayout-cli check [--decimal-separator S] [--explain] TYPE NUMBER BITS\n"
    "       bitlayout-cli exercise [--count N] [--seed N] [--answers] [--decimal-separator S] [--format text|json]\n"
    "       bitlayout-cli decode [--decimal-separator S] [--format text|json] [--hex | --bytes] TYPE BITS\n"
    "       bitlayout-cli calc [--format text|json] [--decimal-separator S] TYPE A OP B [C]\n"
    "       bitlayout-cli sheet [--seed N] [--roster FILE] [--count K] [--types T,...] [--kind number|bits|both]\n"
    "                           [--format html|moodle|gift|csv|json]\n"
    "       bitlayout-cli grade --key KEY.json [--decimal-separator S] [--format text|csv|json] ANSWERS.csv\n"
    "       bitlayout-cli types\n"
    "       bitlayout-cli --help | --version\n"
    "\n"
    "TYPE is Single, Real, Double, Extended, Byte, ShortInt, Word, Integer or LongInt (any case).\n"
    "NUMBER is taken exactly as given; leading and trailing blanks count. Put -- before a NUMBER\n"
    "that begins with --.\n"
    "show --format hex prints the bytes in memory order, byte 0 first; c and pascal, as a byte array constant.\n"
    "BITS are the shown bits, most significant byte first, 8 per byte; one blank between two bytes is allowed.\n"
    "decode --hex takes the bytes in memory order instead, as show --format hex prints them.\n"
    "decode --bytes takes any of: a dump in memory order (CD CC CC 3D, cd-cc-cc-3d, cdcccc3d), a hex word\n"
    "in value order (0x3DCCCCCD, $3DCCCCCD), a C or Pascal byte array ({0xCD, 0xCC, 0xCC, 0x3D}, ($CD,$CC,$CC,$3D))\n"
    "or BITS, and says which it read.\n"
    "The decimal separator is the locale's decimal symbol (LC_NUMERIC) unless --decimal-separator gives one:\n"
    "any one character but a digit, a sign, e, E or a blank.\n"
    "check --explain names, after a wrong answer, the misreading of the bits that gives the typed number.\n"
    "exercise --count N (digits, 1 to 1000000, default 1) prints N exercises; --format json, as a JSON array.\n"
    "exercise --seed N (digits, 0 to 4294967295) starts the sequence from another seed; without it, from 0.\n"
    "exercise --answers adds each exercise's answer, or \"—\" and why no text gives its bits.\n"
    "show and decode print, under the picture, the value, the class, the fields, show's error and the answer.\n"
    "show --format json prints the keys type, text, bytes, bits, value, short, class, fields, error and answer;\n"
    "decode --format json the same without text and error; with --bytes, form too (bits, memory, word, c, pascal).\n"
    "sheet prints the questions of a seed (the exercises of exercise --seed), or one variant per student of a\n"
    "roster (one name a line), as a printable HTML sheet with its key, Moodle XML, GIFT, CSV or JSON.\n"
    "grade checks a group's answers (a header, then per student the name or variant seed and an answer per question,\n"
    "comma or semicolon separated) against the key of sheet --format json by the conversion itself, names each\n"
    "wrong answer's misreading and sums up the group; a row it cannot grade is said on stderr (exit code 2).\n";

// --help among a subcommand's options: the usage, as bitlayout-cli --help.
struct HelpRequest {};

// Options and positional arguments of one subcommand.
struct Arguments {
    // Options with a value are optional so that "not given" differs from "given empty": --format=
    // reaches formatFrom as an empty name and is refused, while a missing --format means text.
    std::optional<std::string> separator;
    std::optional<std::string> format;
    std::optional<std::string> count;
    std::optional<std::string> seed;
    bool explain = false;
    bool hex = false;
    bool bytes = false;
    bool answers = false;
    std::vector<std::string> positional;
};

// Options that take no value.
bool isFlag(std::string_view name) {
    // A new flag has to be listed here and also given its own branch in parseArguments, where the
    // last branch of the choice sets explain for whatever flag was not matched before it.
    return name == "--explain" || name == "--hex" || name == "--bytes" || name == "--answers";
}

// Sorts one subcommand's words into options and positional arguments in a single pass. An option
// may stand before, between or after the positionals, as --name=value or as --name value, and a
// repeated one keeps its last value. Throws UsageError for an option outside `allowed` and
// HelpRequest for --help; whether the number of positionals is right is left to expectPositional.
Arguments parseArguments(const std::vector<std::string>& args, const std::vector<std::string_view>& allowed) {
    Arguments out;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only a double dash starts an option, so a negative number such as -1.5 is a positional
        // argument and needs no -- before it.
        if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            out.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = a, value;
        bool haveValue = false;
        // Split at the first equals sign only: --decimal-separator== gives the value "=".
        if (const size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            haveValue = true;
        }
        // Tested before the allowed list, so every subcommand that parses here answers it without
        // naming it. The whole word is compared, which leaves --help=x an unknown option.
        if (a == "--help") throw HelpRequest{};
        bool known = false;
        for (std::string_view o : allowed) known = known || name == o;
        if (!known) throw UsageError{"unknown option " + name};
        if (isFlag(name)) {
            if (haveValue) throw UsageError{name + " takes no value"};
            (name == "--hex" ? out.hex : name == "--bytes" ? out.bytes : name == "--answers" ? out.answers : out.explain) = true;
            continue;
        }
        if (!haveValue) {
            if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
            // The next word is taken whatever it looks like, even one that begins with --, and the
            // loop is moved past it so that it is not read again as an argument.
            value = args[++i];
        }
        if (name == "--decimal-separator") out.separator = value;
        if (name == "--format") out.format = value;
        if (name == "--count") out.count = value;
        if (name == "--seed") out.seed = value;
    }
    return out;
}

// The locale is consulted only when no separator was given. A choice that fromChoice does not
// accept is a usage error and never falls back to the locale.
DecimalSeparator separatorFrom(const Arguments& a) {
    if (!a.separator) return localeSeparator();
    const std::optional<DecimalSeparator> s = DecimalSeparator::fromChoice(*a.separator);
    if (!s) throw UsageError{std::string(kChosenSeparatorHint)};
    return *s;
}

// Gives the type's number as the catalogue knows it, which typeSize, typeName and typeAt take from
// here on.
int typeFrom(const std::string& name) {
    const std::optional<int> t = findType(name);
    if (!t) throw UsageError{"unknown type '" + name + "' (see bitlayout-cli types)"};
    return *t;
}

// Each subcommand passes the formats it can print, so a name valid for show, such as pascal, is
// still refused by decode. "text" has to be in each list, because it is also the default.
std::string formatFrom(const Arguments& a, std::initializer_list<std::string_view> formats) {
    const std::string f = a.format.value_or("text");
    for (std::string_view ok : formats)
        if (f == ok) return f;
    throw UsageError{"unknown format '" + f + "'"};
}

void expectPositional(const Arguments& a, size_t n, std::string_view what) {
    if (a.positional.size() == n) return;
    std::string hint = "expected " + std::string(what);
    // BITS typed with blanks and no quotes arrive as one argument a byte.
    if (a.positional.size() > n && what.ends_with("BITS")) hint += " (put BITS in quotes when it has blanks)";
    throw UsageError{hint};
}

// What show and decode print of the bytes in `state` and the cells in
// `grids`; `text` is show's typed number (decode has none), `pasted` the
// form decode --bytes read.
void printValue(std::ostream& out, int type, const std::string& format, const std::optional<std::string>& text,
                DecimalSeparator sep, const ProgramState& state, const ByteGrids& grids,
                const std::optional<ByteFormRead>& pasted = std::nullopt) {
    // The buffer and the grids must describe the same value: hex and decoding come from the
    // buffer, the bit rows from the grids.
    const int n = typeSize(type);
    const std::span<const uint8_t> shown = std::span(state.ValueBytes.bytes()).first(static_cast<size_t>(n));
    // The byte formats print the bytes alone and return here, before any decoding, so their output
    // can be fed to another program as it is.
    if (format == "hex" || format == "c" || format == "pascal") {
        const ByteForm form = format == "hex" ? ByteForm::MemoryHex : format == "c" ? ByteForm::CArray : ByteForm::PascalArray;
        out << writeByteForm(form, shown) << "\n";
        return;
    }
    const Decoded d = decode(*typeAt(type), shown);
    // Worked out from the bytes and not from the typed text, so show and decode report the same
    // answer for the same bits.
    const Answer answer = findAnswer(type, shown, sep);
    const Accepted accepted = acceptedNumbers(type, shown);
    if (format == "json") {
        // Type is written first and without a comma, since every member after it brings its own.
        // Text and error appear only for show, form only for decode --bytes.
        out << "{\"type\": " << jsonString(typeName(type));
        if (text) out << ", \"text\": " << jsonString(*text);
        out << ", \"bytes\": " << jsonString(hexBytes(state.ValueBytes, n))
                  << ", \"bits\": " << jsonString(screenBits(grids, n)) << meaningJson(d, sep);
        if (text) out << errorJson(d, *text, sep);
        out << answerJson(answer) << acceptedJson(accepted, sep);
        if (pasted) out << ", \"form\": " << jsonString(formKey(pasted->form));
        out << "}\n";
    } else {
        // The rows keep a fixed order: the meaning, show's error, the accepted numbers, the answer
        // and last the form that was read.
        explain::Lines lines = explain::meaningLines(d, sep);
        if (text)
            for (explain::Line& l : explain::errorLines(d, *text, sep)) lines.push_back(std::move(l));
        lines.push_back(explain::acceptedLine(accepted, sep));
        lines.push_back(explain::answerLine(answer));
        if (pasted) lines.push_back(explain::bytesPasted(*typeAt(type), *pasted));
        out << picture(type, grids, state.ValueBytes) << rows(lines);
    }
}

// Every argument is checked before anything is converted, so a usage error leaves the output
// empty.
int show(const std::vector<std::string>& args, std::ostream& out) {
    const Arguments a = parseArguments(args, {"--decimal-separator", "--format"});
    expectPositional(a, 2, "TYPE NUMBER");
    const int type = typeFrom(a.positional[0]);
    const std::string format = formatFrom(a, {"text", "hex", "json", "c", "pascal"});
    const DecimalSeparator sep = separatorFrom(a);
    const std::string& text = a.positional[1];

    ProgramState state;
    MemoryGrids grids;
    // Fills both the state's bytes and the grids, which printValue then reads side by side.
    ShowBits(state, {type, text, sep}, grids);
    printValue(out, type, format, text, sep, state, grids);
    return 0;
}

// BITS as check and decode take them: the digits, 8 a byte (2 with --hex),
// and at most one blank, only between two bytes. Gives the digits' values,
// or what is wrong with the first character that does not fit.
struct ScannedDigits {
    std::vector<int> digits;
    // Empty means that every character fitted; the digits are complete only then.
    std::string problem;
};

// Stops at the first character that does not fit. The total is not checked here, because each
// caller knows how many digits its type takes and words its own message.
ScannedDigits scanDigits(std::string_view bits, bool hex) {
    const size_t perByte = hex ? 2 : 8;
    ScannedDigits s;
    for (size_t at = 0; at < bits.size(); ++at) {
        const char c = bits[at];
        if (c == ' ') {
            // This test has to come first: after eight bits a second blank still stands at a byte
            // boundary, so the next test alone would let it pass.
            if (at > 0 && bits[at - 1] == ' ')
                s.problem = "at most one blank may stand between two bytes";
            else if (s.digits.empty() || s.digits.size() % perByte != 0 || at + 1 == bits.size())
                s.problem = "a blank may stand only between two bytes";
            if (!s.problem.empty()) return s;
            continue;
        }
        // Stays -1 for a character that is no digit in the chosen base; 2 to 9 and the letters
        // count only with hex.
        int d = -1;
        if (c == '0' || c == '1') d = c - '0';
        if (hex && c >= '2' && c <= '9') d = c - '0';
        if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0) {
            // The whole UTF-8 character, so the message shows what was typed.
            const size_t len = std::max<size_t>(1, utf8SequenceLength(bits.substr(at)));
            s.problem = "'" + std::string(bits.substr(at, len)) + "' is not " + (hex ? "a hex digit" : "a bit (0 or 1)");
            return s;
        }
        s.digits.push_back(d);
    }
    return s;
}

// check's BITS in screen order into grids n..1.
void readBits(const std::string& bits, int n, MemoryGrids& grids) {
    // The scanner's own message is dropped here: a wrong character, a misplaced blank and a wrong
    // count all give one usage error that states the whole rule.
    const ScannedDigits s = scanDigits(bits, false);
    if (!s.problem.empty() || s.digits.size() != static_cast<size_t>(8 * n))
        throw UsageError{"BITS must be " + std::to_string(8 * n) +
                         " digits 0 or 1, most significant byte first, at most one blank between bytes"};
    // The first typed byte goes to the highest grid: for a two-byte type digits 0 to 7 fill grid 2
    // and digits 8 to 15 fill grid 1, each from column 0 on.
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < kGridColumns; ++c)
            grids.setCellText(n - j, c, s.digits[static_cast<size_t>(8 * j + c)] != 0 ? "1" : "0");
}

// Lets CheckAnswer, which reports through a display, write to the command's stream instead. It
// keeps only a reference, so the stream must outlive it.
class PrintingDisplay final : public MessageDisplay {
public:
    explicit PrintingDisplay(std::ostream& out) : out_(out) {}
    void showMessage(std::string_view text) override { out_ << text << "\n"; }

private:
    std::ostream& out_;
};

// The bytes the grids show, memory order: byte i from grid i+1.
std::vector<uint8_t> shownBytes(const ByteGrids& grids, int n) {
    const ShownBytes s = readShownBytes(grids, n);
    return {s.bytes.begin(), s.bytes.begin() + n};
}

// Reads the bits into grids, as if they had been entered in the window, and lets CheckAnswer judge
// them. CheckAnswer's messages go to the output through the display; the exit code carries the
// verdict, 0 for right and kExitWrong for wrong.
int check(const std::vector<std::string>& args, std::ostream& out) {
    const Arguments a = parseArguments(args, {"--decimal-separator", "--explain"});
    expectPositional(a, 3, "TYPE NUMBER BITS");
    const int type = typeFrom(a.positional[0]);
    const DecimalSeparator sep = separatorFrom(a);
    MemoryGrids grids;
    readBits(a.positional[2], typeSize(type), grids);
    ProgramState state;
    PrintingDisplay display(out);
    const NumberInput answer{type, a.positional[1], sep};
    if (CheckAnswer(state, answer, grids, display) == Verdict::Right) return 0;
    if (a.explain) {
        // Looked for only after a wrong answer and only on request. When no known misreading fits,
        // nothing is added, and the exit code stays the same either way.
        if (const std::optional<Mistake> m = findMistake(answer, shownBytes(grids, typeSize(type))))
            out << explain::mistakeLine(type, m, sep).text << "\n";
    }
    return kExitWrong;
}

// Draws exercises one after another from a single state, so the same seed and count give the same
// list. All options are checked before the first character goes out, which keeps a JSON array from
// being opened and then abandoned over a bad option.
int exercise(const std::vector<std::string>& args, std::ostream& out) {
    const Arguments a = parseArguments(args, {"--count", "--seed", "--format", "--answers", "--decimal-separator"});
    expectPositional(a, 0, "no arguments besides the options");
    const std::string format = formatFrom(a, {"text", "json"});
    uint64_t count = 1;
    if (a.count) {
        // An empty result covers both text that is no whole number and one outside the range, so 0
        // and 1000001 get the same message.
        const std::optional<uint64_t> v = wholeNumber(*a.count, 1, kMaxExercises);
        if (!v) throw UsageError{"--count takes a whole number from 1 to " + std::to_string(kMaxExercises)};
        count = *v;
    }
    // Streamed line by line: a sheet of a million exercises needs no memory.
    const DecimalSeparator sep = separatorFrom(a);
    ProgramState state;
    if (a.seed) {
        const std::optional<uint64_t> v = wholeNumber(*a.seed, 0, std::numeric_limits<uint32_t>::max());
        if (!v) throw UsageError{"--seed takes a whole number from 0 to 4294967295"};
        // Must be set before the first draw; from then on the drawing functions work from this
        // state.
        state.RandomSeed = static_cast<uint32_t>(*v);
    }
    MemoryGrids grids;
    if (format == "json") out << "[\n";
    for (uint64_t i = 0; i < count; ++i) {
        // The type comes first because its size decides how many bytes are filled. Swapping the
        // two draws would change what a seed gives.
        const int type = drawExerciseType(state);
        const int n = typeSize(type);
        fillRandomBits(state, n, grids);
        std::optional<Answer> answer;
        // Finding an answer does not touch the state, so --answers adds to the exercises of a seed
        // without changing them.
        if (a.answers) {
            const ShownBytes shown = readShownBytes(grids, n);
            answer = findAnswer(type, std::span(shown.bytes).first(static_cast<size_t>(n)), sep);
        }
        if (format == "json") {
            // Each object but the last ends in a comma: with two exercises, i = 0 writes one
            // because 1 < 2, and i = 1 does not.
            out << "  {\"type\": " << jsonString(typeName(type)) << ", \"bits\": " << jsonString(screenBits(grids, n))
                      << (answer ? answerJson(*answer) : std::string()) << (i + 1 < count ? "},\n" : "}\n");
        } else {
            // Tabs part the cells, since the bit rows contain blanks of their own.
            out << typeName(type) << '\t' << screenBits(grids, n);
            if (answer) out << '\t' << explain::answerCell(*answer);
            out << '\n';
        }
    }
    if (format == "json") out << "]\n";
    return 0;
}

// decode's BITS as check takes them, or with --hex 2*n hex digits in
// memory order, byte 0 first. Gives the bytes in memory order.
std::vector<uint8_t> decodeBits(const std::string& bits, int type, bool hex) {
    const int n = typeSize(type);
    const int digitsPerByte = hex ? 2 : 8;
    const ScannedDigits scanned = scanDigits(bits, hex);
    // Here bad digits are an InputError, which ends in kExitRejected, whereas check treats the
    // same text as a usage error with kExitUsage.
    if (!scanned.problem.empty()) throw InputError{scanned.problem};
    const std::vector<int>& digits = scanned.digits;
    if (digits.size() != static_cast<size_t>(digitsPerByte * n)) {
        const std::string want = hex ? std::to_string(n) + (n == 1 ? " byte (" : " bytes (") + std::to_string(2 * n) +
                                           " hex digits)"
                                     : std::to_string(8 * n) + " bits";
        // The bit count already has its unit in `want`, so only hex digits need one here, in the
        // singular for exactly one.
        const char* got = !hex ? "" : digits.size() == 1 ? " hex digit" : " hex digits";
        throw InputError{std::string(typeName(type)) + " takes " + want + ", not " + std::to_string(digits.size()) + got};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        // Builds the byte digit by digit from the left: the bits 11001101 and the hex digits C and
        // D, 12 * 16 + 13, both give 205.
        unsigned v = 0;
        for (int k = 0; k < digitsPerByte; ++k)
            v = v * (hex ? 16u : 2u) + static_cast<unsigned>(digits[static_cast<size_t>(j * digitsPerByte + k)]);
        // Bits come most significant byte first, hex bytes in memory order.
        bytes[static_cast<size_t>(hex ? j : n - 1 - j)] = static_cast<uint8_t>(v);
    }
    return bytes;
}

// Goes from bits to a value by one of two readers: readByteForm, which works out the notation
// itself, or decodeBits, which is told whether to expect hex. Both deliver the bytes in memory
// order, so everything after them is shared.
int decode(const std::vector<std::string>& args, std::ostream& out) {
    const Arguments a = parseArguments(args, {"--decimal-separator", "--format", "--hex", "--bytes"});
    if (a.hex && a.bytes) throw UsageError{"--hex and --bytes do not go together (--bytes reads memory-order hex too)"};
    expectPositional(a, 2, "TYPE BITS");
    const int type = typeFrom(a.positional[0]);
    const std::string format = formatFrom(a, {"text", "json"});
    const DecimalSeparator sep = separatorFrom(a);
    std::optional<ByteFormRead> pasted;
    std::vector<uint8_t> bytes;
    if (a.bytes) {
        pasted = readByteForm(a.positional[1], typeSize(type));
        // The status has to be checked before the bytes are used. A refusal carries its reason,
        // which becomes the message.
        if (pasted->status != ByteFormStatus::Read) throw InputError{explain::bytesRefused(*typeAt(type), *pasted).text};
        bytes.assign(pasted->bytes.begin(), pasted->bytes.begin() + typeSize(type));
    } else {
        bytes = decodeBits(a.positional[1], type, a.hex);
    }
    ProgramState state;
    // The value is stored twice, in the state here and in the grids below, because printValue
    // takes its hex from one and its bit rows from the other.
    state.ValueBytes.write(bytes);
    MemoryGrids grids;
    writeShownBytes(grids, bytes, static_cast<int>(bytes.size()));
    printValue(out, type, format, std::nullopt, sep, state, grids, pasted);
    return 0;
}

// Only turns words into a request; the calculation and its output belong to calc. Operands are
// handed on as typed text, so nothing about them is checked here.
CalcRequest calcRequest(const std::vector<std::string>& args) {
    const Arguments a = parseArguments(args, {"--format", "--decimal-separator"});
    CalcRequest r;
    r.json = formatFrom(a, {"text", "json"}) == "json";
    // Five arguments mean that the optional C was given, four that it was not; r.c is set only in
    // the first case.
    if (a.positional.size() != 4 && a.positional.size() != 5) throw UsageError{"expected TYPE A OP B [C]"};
    r.type = typeFrom(a.positional[0]);
    const std::optional<Operation> op = operationFrom(a.positional[2]);
    if (!op) throw UsageError{"OP is one of + - * / (or x, :)"};
    r.op = *op;
    r.separator = separatorFrom(a);
    r.a = a.positional[1];
    r.b = a.positional[3];
    if (a.positional.size() == 5) r.c = a.positional[4];
    return r;
}

// Picks the subcommand by the first word and hands it the remaining ones. The result is the exit
// code; usage errors and help leave as exceptions for guarded to print. Only calc and grade also
// receive the error stream, so that they can write messages there and still return normally.
int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) throw UsageError{"a subcommand is needed: show, check, decode, exercise, calc, sheet, grade or types (see --help)"};
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Here help counts only as the first word; after a subcommand it is up to that subcommand's
    // own parsing.
    if (command == "--help" || command == "-h" || command == "help") throw HelpRequest{};
    if (command == "--version") {
        out << "bitlayout-cli " BITLAYOUT_VERSION "\n";
        return 0;
    }
    if (command == "show") return show(rest, out);
    if (command == "check") return check(rest, out);
    if (command == "exercise") return exercise(rest, out);
    if (command == "decode") return decode(rest, out);
    if (command == "calc") return calc(calcRequest(rest), out, err);
    if (command == "sheet") return sheetCommand(rest, out);
    if (command == "grade") return gradeCommand(rest, out, err);
    if (command == "types") {
        // With an empty list of allowed options everything but --help is refused, and so are extra
        // words.
        expectPositional(parseArguments(rest, {}), 0, "no arguments");
        out << typesTable();
        return 0;
    }
    throw UsageError{"unknown subcommand '" + command + "' (see --help)"};
}

}  // namespace

namespace {

// Turns the exceptions of a command into a message and an exit code. The first word of argv is
// skipped as the program's name, so argc must be at least 1. A failed write is not caught here but
// passes through to run, which reports it differently.
int guarded(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        return dispatch(std::vector<std::string>(argv + 1, argv + argc), out, err);
    } catch (const HelpRequest&) {
        out << kUsage;
        return kExitDone;
    } catch (const UsageError& e) {
        // Messages may quote what the user typed, so they pass through visible before they reach
        // the terminal.
        err << "bitlayout-cli: " << visible(e.hint) << "\n";
        return kExitUsage;
    } catch (const Error&) {
        // The message is built from the exception in flight, which current_exception gives only
        // inside a handler.
        err << visible(explain::failureMessage(std::current_exception())) << "\n";
        return kExitRejected;
    } catch (const InputError& e) {
        err << "bitlayout-cli: " << visible(e.message) << "\n";
        return kExitRejected;
    }
}

}  // namespace

// The entry point: runs one command line on the given streams and returns the exit code without
// ending the process. It changes the output stream's exception mask for the duration of the call
// and sets the caller's own mask again before either return.
int run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // A sheet that did not reach the disk is not done. The first failed write
    // throws, so the rest is not computed and errno still holds the reason.
    const std::ios::iostate thrown = out.exceptions();
    out.exceptions(std::ios::badbit);
    int code = kExitDone;
    try {
        code = guarded(argc, argv, out, err);
        // Buffered output may fail only when it is flushed, so this must stay inside the try and
        // come before success is reported.
        out.flush();
    } catch (const std::ios::failure&) {
        // Saved first, since the calls that follow may change errno.
        const int reason = errno;
        // Before err is written to: std::cerr flushes its tied std::cout.
        out.exceptions(thrown);
        err << "bitlayout-cli: the output could not be written: " << std::strerror(reason) << "\n";
        // Replaces whatever code the command would have returned, because its output is
        // incomplete.
        return kExitWriteError;
    }
    out.exceptions(thrown);
    return code;
}

}  // namespace bitlayout::cli
