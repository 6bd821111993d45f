// The core's face for the web page: a small C API over one session (the
// state, the byte grids and the last result text), called from core.js.
//
// Texts cross as UTF-8 with their byte counts, so a text may hold any
// character. Each call that produces text leaves it in the session; JavaScript
// reads it with bl_out and bl_out_size before the next call.
//
// Every sentence the page shows comes from the explanation layer. Its lines
// cross as web/rows.h writes them.
//
// Status codes are the command-line companion's exit codes: 0 done (or a
// right answer), 1 a wrong answer, 2 the number was rejected (the message is
// the result text), 64 a usage mistake (the hint is the result text).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/bit_role.h"
#include "core/formats/decode.h"
#include "core/meaning/answer.h"
#include "core/meaning/mistake.h"
#include "core/meaning/step.h"
#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/errors.h"
#include "core/program/exercise.h"
#include "core/program/score.h"
#include "core/program/shown_bytes.h"
#include "core/program/types_table.h"
#include "core/text/byte_forms.h"
#include "core/text/exact_decimal.h"
#include "core/text/separator.h"
#include "explain/accepted_text.h"
#include "explain/answer_text.h"
#include "explain/bytes_text.h"
#include "explain/cells.h"
#include "explain/failure.h"
#include "explain/lesson_text.h"
#include "explain/meaning.h"
#include "explain/score_text.h"
#include "web/rows.h"
#include "explain/spoken.h"

namespace bitlayout::web {
namespace {

constexpr int kDone = 0;
constexpr int kWrong = 1;
constexpr int kRejected = 2;
constexpr int kUsage = 64;

class RecordingDisplay final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override { text_ = text; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

struct Session {
    ProgramState state;
    MemoryGrids grids;
    ControlScore score;  // control mode's, since it was entered
    std::string out;
};

namespace {

std::string_view view(const char* data, size_t size) { return size == 0 ? std::string_view() : std::string_view(data, size); }

// Runs an action that may raise the core's error, as the window's guard
// does: the failure's message becomes the result text.
template <typename Action>
int guarded(Session& s, Action action) {
    try {
        return action();
    } catch (...) {
        s.out = explain::failureMessage(std::current_exception());
    }
    return kRejected;
}

// The number field's input for an action, run guarded. A separator that is
// not one character is a usage mistake, as for --decimal-separator.
template <typename Action>
int withInput(Session& s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize,
              Action action) {
    const std::optional<DecimalSeparator> separator = DecimalSeparator::fromChoice(view(sep, sepSize));
    if (!separator) {
        s.out = kChosenSeparatorHint;
        return kUsage;
    }
    return guarded(s, [&] { return action(NumberInput{type, view(text, textSize), *separator}); });
}

// The page's separator for what it shows: always one character, "." as a
// fallback.
DecimalSeparator shownSeparator(const char* sep, size_t size) {
    return DecimalSeparator::fromCharacter(view(sep, size)).value_or(DecimalSeparator());
}

// The bytes the grids show for a type, byte 0 first; nothing when a cell
// holds neither "0" nor "1" or no type is selected.
std::optional<ShownBytes> shownBytes(const MemoryGrids& grids, int type) {
    if (!isType(type)) return std::nullopt;
    ShownBytes shown = readShownBytes(grids, typeSize(type));
    if (shown.hold != CellsHold::Bytes) return std::nullopt;
    return shown;
}

std::span<const uint8_t> shownSpan(const ShownBytes& shown, int type) {
    return {shown.bytes.data(), static_cast<size_t>(typeSize(type))};
}

// An event of control mode's score on the cells: the action gets the
// type's shown bytes and the page's separator, run guarded; nothing happens
// when the cells hold no whole value.
template <typename Action>
void onShownBytes(Session& s, int type, const char* sep, size_t sepSize, Action action) {
    const auto shown = shownBytes(s.grids, type);
    if (!shown) return;
    const DecimalSeparator separator = shownSeparator(sep, sepSize);
    guarded(s, [&] {
        action(shownSpan(*shown, type), separator);
        return kDone;
    });
}

}  // namespace
}  // namespace bitlayout::web

using bitlayout::web::Session;

extern "C" {

Session* bl_new() { return new (std::nothrow) Session; }
void bl_delete(Session* s) { delete s; }

// What the page says when it cannot have a session, as a NUL-terminated
// text that takes no memory to give.
const char* bl_no_memory() { return bitlayout::explain::noMemoryMessage(); }

const char* bl_out(const Session* s) { return s->out.data(); }
size_t bl_out_size(const Session* s) { return s->out.size(); }

void bl_set_seed(Session* s, uint32_t seed) { s->state.RandomSeed = seed; }
uint32_t bl_seed(const Session* s) { return s->state.RandomSeed; }

// The separator the page uses for the browser locale's decimal symbol, by
// the window's rule for its locale's symbol.
void bl_locale_separator(Session* s, const char* symbol, size_t size) {
    s->out = bitlayout::DecimalSeparator::fromLocaleSymbol(bitlayout::web::view(symbol, size)).text();
}

// A list name in any case to its index; -1 when there is none.
int bl_find_type(const char* name, size_t size) {
    return bitlayout::findType(bitlayout::web::view(name, size)).value_or(-1);
}
int bl_type_size(int type) { return bitlayout::typeSize(type); }
int bl_type_is_floating(int type) {
    return bitlayout::isType(type) && bitlayout::typeKind(type) == bitlayout::TypeKind::Floating;
}
uint32_t bl_caption_labels(int type) { return bitlayout::captionLabels(type); }
void bl_type_name(Session* s, int type) { s->out = bitlayout::typeName(type); }

// The caption over a sign bit (role 0) or under the significand (role 1).
void bl_caption_text(Session* s, int role) {
    s->out = role == 0 ? bitlayout::kSignBitCaption : bitlayout::kSignificandCaption;
}

// One letter per shown bit, bit 0 of byte 0 first: 's' sign, 'e' exponent,
// 'i' the explicit integer bit, 'f' fraction, 'v' an integer's value bits.
void bl_field_map(Session* s, int type) {
    s->out.clear();
    for (int bit = 0; bit < 8 * bitlayout::typeSize(type); ++bit)
        s->out += bitlayout::web::fieldLetter(bitlayout::bitRole(type, bit).field);
}

// Each shown bit's tooltip, bit 0 first, one a row.
void bl_cells_about(Session* s, int type) {
    using namespace bitlayout;
    s->out.clear();
    if (!isType(type)) return;
    for (int bit = 0; bit < 8 * typeSize(type); ++bit) {
        if (bit != 0) s->out += '\n';
        s->out += explain::cellAbout(static_cast<TypeIndex>(type), bit);
    }
}

// What a screen reader names each of the 80 cells by, bit 0 of byte 0
// first, one a row: its byte, bit and what it holds, and for a bit of the
// type its field and weight, in words.
void bl_cells_spoken(Session* s, int type) {
    using namespace bitlayout;
    s->out.clear();
    const int n = 8 * typeSize(type);
    for (int bit = 0; bit < 8 * kGridCount; ++bit) {
        if (bit != 0) s->out += '\n';
        const std::optional<TypeIndex> t = bit < n ? typeAt(type) : std::nullopt;
        s->out += explain::cellSpoken(t, bit, s->grids.cellText(bit / 8 + 1, 7 - bit % 8));
    }
}

// The caption of byte `byte`: with its value 0..255, or -1 while its cells
// hold no whole byte.
void bl_byte_caption(Session* s, int byte, int value) {
    s->out = bitlayout::explain::byteCaption(
        byte, value < 0 || value > 255 ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(value)));
}

// The legend of a floating type's colours: a row per field, its letter (as
// in bl_field_map), a tab and its name; nothing for an integer type.
void bl_legend(Session* s, int type) {
    using namespace bitlayout;
    s->out.clear();
    if (!isType(type)) return;
    for (const explain::LegendEntry& e : explain::legend(static_cast<TypeIndex>(type))) {
        if (!s->out.empty()) s->out += '\n';
        s->out += web::fieldLetter(e.field);
        s->out += '\t';
        s->out += e.name;
    }
}

// The types table, rows on lines, cells separated by tabs.
void bl_types_table(Session* s) {
    s->out.clear();
    for (const auto& row : bitlayout::kTypesTable) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c != 0) s->out += '\t';
            s->out += row[c];
        }
        s->out += '\n';
    }
}

// The cells of grids 1..10, columns 0..7, one character each ("0", "1", or
// a blank for a cell never written).
void bl_cells(Session* s) {
    s->out.clear();
    for (int g = 1; g <= bitlayout::kGridCount; ++g)
        for (int c = 0; c < bitlayout::kGridColumns; ++c) {
            const std::string cell = s->grids.cellText(g, c);
            s->out += cell.empty() ? ' ' : cell[0];
        }
}

// Learning mode's bit flipping: cell `column` of grid `grid` turns from
// "1" to "0", or from "0" (or never written) to "1".
void bl_flip(Session* s, int grid, int column) {
    if (grid < 1 || grid > bitlayout::kGridCount || column < 0 || column >= bitlayout::kGridColumns) return;
    s->grids.setCellText(grid, column, s->grids.cellText(grid, column) == "1" ? "0" : "1");
}

// Ctrl+Up and Ctrl+Down: the cells step to the next larger (up != 0) or
// smaller stored value of the type, and the note says by how much or why
// nothing moved. 0: stepped; 1: nothing lies beyond; 2: the bits hold no
// value to step from; 3: the cells hold no whole value.
int bl_step(Session* s, int type, int up, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    if (!shown) {
        s->out = web::rows({explain::nothingToStep()});
        return 3;
    }
    const StepDirection direction = up != 0 ? StepDirection::Up : StepDirection::Down;
    const Step step = stepValue(type, web::shownSpan(*shown, type), direction);
    s->out = web::rows({explain::stepNote(static_cast<TypeIndex>(type), direction, step, web::shownSeparator(sep, sepSize))});
    switch (step.outcome) {
        case StepOutcome::AtEnd: return 1;
        case StepOutcome::NoValue: return 2;
        case StepOutcome::Stepped: break;
    }
    writeShownBytes(s->grids, step.bytes, typeSize(type));
    return 0;
}

// The learning-mode button: ShowBits, then the shown bytes in memory order
// as `show --format hex` prints them.
int bl_show(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    return web::withInput(*s, type, text, textSize, sep, sepSize, [&](const NumberInput& input) {
        ShowBits(s->state, input, s->grids);
        s->out = hexBytes(s->state.ValueBytes, typeSize(type));
        return web::kDone;
    });
}

// The control-mode button: CheckAnswer against the session's grids; the
// verdict is the result text.
int bl_check(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    return web::withInput(*s, type, text, textSize, sep, sepSize, [&](const NumberInput& input) {
        web::RecordingDisplay display;
        const Verdict verdict = CheckAnswer(s->state, input, s->grids, display);
        s->out = display.text();
        return verdict == Verdict::Right ? web::kDone : web::kWrong;
    });
}

// Why the type's syntax refuses the text, beside the core's message; no
// line for a text it takes.
void bl_refusal_line(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    s->out.clear();
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    if (!isType(type)) return;
    web::guarded(*s, [&] {
        const Conversion c = convert({type, web::view(text, textSize), separator});
        if (c.status != ConversionStatus::Ok)
            s->out = web::rows({explain::refusalLine(static_cast<TypeIndex>(type), c.status, separator)});
        return web::kDone;
    });
}

// What the cells mean read as the type: the meaning lines, or the status
// line of cells that hold no whole value; no lines for no type.
int bl_meaning(Session* s, int type, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    s->out.clear();
    if (!isType(type)) return web::kDone;
    const ShownBytes shown = readShownBytes(s->grids, typeSize(type));
    if (shown.hold != CellsHold::Bytes) {
        s->out = web::rows({explain::cellsStatus(static_cast<TypeIndex>(type), shown.hold)});
        return web::kDone;
    }
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    return web::guarded(*s, [&] {
        s->out = web::rows(explain::meaningLines(decode(static_cast<TypeIndex>(type), web::shownSpan(shown, type)), separator));
        return web::kDone;
    });
}

// The numbers that store the cells' bits, as one line; no line when the
// cells hold no whole value.
int bl_accepted_line(Session* s, int type, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown) return web::kDone;
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    return web::guarded(*s, [&] {
        s->out = web::rows({explain::acceptedLine(type, web::shownSpan(*shown, type), separator)});
        return web::kDone;
    });
}

// After "Перевод", or a right answer (right != 0): the error lines of the
// typed text whose bits the cells hold, and for a right answer the type
// cannot hold, what the bits store; no lines when none apply.
int bl_error_lines(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize,
                   int right) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown) return web::kDone;
    return web::withInput(*s, type, text, textSize, sep, sepSize, [&](const NumberInput& input) {
        const auto t = static_cast<TypeIndex>(type);
        explain::Lines lines = explain::errorLines(decode(t, web::shownSpan(*shown, type)), input.text, input.separator);
        if (right != 0)
            if (std::optional<explain::Line> w = explain::rightButWraps(t, input.text)) lines.push_back(std::move(*w));
        s->out = web::rows(lines);
        return web::kDone;
    });
}

// After a wrong verdict: the misreading of the shown bits that gives the
// answer, or that the answer is not these bits.
int bl_mistake_line(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    return web::withInput(*s, type, text, textSize, sep, sepSize, [&](const NumberInput& input) {
        const auto shown = web::shownBytes(s->grids, type);
        const std::optional<Mistake> m = shown ? findMistake(input, web::shownSpan(*shown, type)) : std::nullopt;
        s->out = web::rows({explain::mistakeLine(type, m, input.separator)});
        return web::kDone;
    });
}

// The shortest text that gives the shown bits (0), or why none does (1),
// as the companion says it; 3 when the cells hold no complete value. With
// line != 0 the result is the answer line "Показать ответ" shows.
int bl_answer(Session* s, int type, const char* sep, size_t sepSize, int line) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    if (!shown) {
        s->out.clear();
        return 3;
    }
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    return web::guarded(*s, [&] {
        const Answer a = findAnswer(type, web::shownSpan(*shown, type), separator);
        s->out = line != 0 ? web::rows({explain::answerLine(a)}) : a.found ? a.text.str() : explain::noAnswerText(a);
        return a.found ? 0 : 1;
    });
}

// The lines of the lesson that need no bits: 0 control mode's question,
// 1 the grids hidden, 2 no type selected, 3 an exercise no text answers.
void bl_lesson_line(Session* s, int which) {
    using namespace bitlayout;
    switch (which) {
        case 0: s->out = web::rows({explain::question()}); return;
        case 1: s->out = web::rows({explain::hiddenCells()}); return;
        case 2: s->out = web::rows({explain::noTypeSelected()}); return;
        case 3: s->out = web::rows({explain::noTextGivesThese()}); return;
        // The page's control words, as bare text.
        case 4: s->out = explain::stepButtonWord(StepDirection::Up); return;
        case 5: s->out = explain::stepButtonWord(StepDirection::Down); return;
        case 6: s->out = explain::wholeLineHint(); return;
        // The mode after a change of it: 7 learning, 8 control.
        case 7: s->out = web::rows({explain::modeLine(true)}); return;
        case 8: s->out = web::rows({explain::modeLine(false)}); return;
        default: s->out.clear();
    }
}

// A new exercise's type, said before its question.
void bl_exercise_line(Session* s, int type) {
    using namespace bitlayout;
    s->out.clear();
    if (const std::optional<TypeIndex> t = typeAt(type)) s->out = web::rows({explain::exerciseLine(*t)});
}

// After a flip, the cell as it now stands, said before the lines: "байт 0, бит 7: 0".
void bl_cell_line(Session* s, int bit) {
    using namespace bitlayout;
    s->out.clear();
    if (bit < 0 || bit >= 8 * kGridCount) return;
    s->out = web::rows({{explain::LineKind::Note, explain::cellName(bit, s->grids.cellText(bit / 8 + 1, 7 - bit % 8)), {}}});
}

// What a voice says after an action (`what`: 0 "Перевод", 1 a flip or a
// step, 2 a new exercise, 3 a verdict, 4 "Показать ответ", 5 a refused
// text; -1 nothing but the lead): the `lead` lines, then those the window
// would say of the `shown` lines, both as rows, in their spoken forms as
// one utterance.
void bl_heard(Session* s, int what, const char* lead, size_t leadSize, const char* shown, size_t shownSize) {
    using namespace bitlayout;
    explain::Lines lines = web::parsedRows(web::view(lead, leadSize));
    if (what >= 0 && what <= static_cast<int>(explain::Heard::Refused))
        for (explain::Line& l : explain::heard(static_cast<explain::Heard>(what), web::parsedRows(web::view(shown, shownSize))))
            lines.push_back(std::move(l));
    s->out = explain::spoken(lines);
}

// The length of a refused text quoted by its ends.
void bl_length_note(Session* s, int characters) { s->out = bitlayout::explain::lengthNote(characters); }

// Why the variant field's text is no variant: the error box's message.
void bl_variant_refusal(Session* s) { s->out = bitlayout::explain::variantRefusal(); }

// The type's shown bytes, byte 0 first, written into its grids, as
// `decode --hex` reads them.
void bl_set_shown(Session* s, int type, const uint8_t* bytes, size_t size) {
    using namespace bitlayout;
    const int n = typeSize(type);
    if (size < static_cast<size_t>(n)) return;
    writeShownBytes(s->grids, std::span<const uint8_t>(bytes, size), n);
}

// Every digit of the value the cells hold as the type: 0 and the text, 1
// for a pattern that holds no number (an infinity, a NaN), 3 when the cells
// hold no complete value.
int bl_exact_value(Session* s, int type, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown) return 3;
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    return web::guarded(*s, [&] {
        const Decoded d = decode(static_cast<TypeIndex>(type), web::shownSpan(*shown, type));
        if (!d.value) return 1;
        s->out = exactDecimal(*d.value, separator);
        return 0;
    });
}

// "Генерация числа": draws a type and fills its grids; returns the type and
// leaves the line `exercise` prints as the result text.
int bl_exercise(Session* s) {
    using namespace bitlayout;
    const int type = drawExerciseType(s->state);
    const int n = typeSize(type);
    fillRandomBits(s->state, n, s->grids);
    s->out = typeName(type);
    s->out += '\t';
    s->out += screenBits(s->grids, n);
    return type;
}

// The words of the bytes' commands, one a row: the memory view's option,
// the paste command, the copy menu's title, the paste box's prompt for
// `type`, then the five copy items in the order bl_copy_bytes numbers them.
void bl_byte_words(Session* s, int type) {
    using namespace bitlayout;
    s->out = explain::memoryOrderTitle();
    s->out += '\n';
    s->out += explain::pasteTitle();
    s->out += '\n';
    s->out += explain::copyTitle();
    s->out += '\n';
    if (isType(type)) s->out += explain::pastePrompt(static_cast<TypeIndex>(type));
    for (ByteForm f : kByteForms) {
        s->out += '\n';
        s->out += explain::copyItem(f);
    }
}

// "Вставить байты": the text read as the type's bytes in any form. 0: read,
// the bytes written into the grids and the note the result; 2: refused, the
// grids as they were and the refusal line the result; 3: no type.
int bl_paste_bytes(Session* s, int type, const char* text, size_t size) {
    using namespace bitlayout;
    s->out.clear();
    if (!isType(type)) return 3;
    const ByteFormRead r = readByteForm(web::view(text, size), typeSize(type));
    const auto t = static_cast<TypeIndex>(type);
    if (r.status != ByteFormStatus::Read) {
        s->out = web::rows({explain::bytesRefused(t, r)});
        return web::kRejected;
    }
    writeShownBytes(s->grids, r.bytes, typeSize(type));
    s->out = web::rows({explain::bytesPasted(t, r)});
    return web::kDone;
}

// The shown bytes copied in form 0 bits, 1 hex in memory order, 2 the hex
// word, 3 a C initializer, 4 a Pascal typed constant; 3 when the cells hold
// no complete value.
int bl_copy_bytes(Session* s, int type, int form) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown || form < 0 || form >= static_cast<int>(kByteForms.size())) return 3;
    s->out = writeByteForm(kByteForms[static_cast<size_t>(form)], web::shownSpan(*shown, type));
    return web::kDone;
}

// The bytes in memory order: a row per byte, +0 first, with its offset,
// hex, bits (most significant first) and the name a screen reader says,
// tab-separated; then the line on the sign byte and the order. 3 when the
// cells hold no complete value.
int bl_memory_view(Session* s, int type) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown) return 3;
    for (int i = 0; i < typeSize(type); ++i) {
        const uint8_t one[] = {shown->bytes[static_cast<size_t>(i)]};
        s->out += explain::memoryOffset(i) + '\t' + writeByteForm(ByteForm::MemoryHex, one) + '\t' +
                  writeByteForm(ByteForm::Bits, one) + '\t' + explain::memoryByteName(i, one[0]) + '\n';
    }
    s->out += web::rows({explain::memoryOrderLine(static_cast<TypeIndex>(type))});
    return web::kDone;
}

// Control mode's score (web/kit.js), kept as the window keeps it: a new
// exercise drawn, a verdict (right != 0) on the typed text, "Показать
// ответ", a change of mode. A verdict or an answer counts only on cells that
// hold the type's whole value; the answer is the one "Показать ответ" gives.
void bl_score_drawn(Session* s) { s->score.drawn(); }

void bl_score_checked(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize,
                      int right) {
    using namespace bitlayout;
    web::onShownBytes(*s, type, sep, sepSize, [&](std::span<const uint8_t> bytes, DecimalSeparator separator) {
        std::optional<Answer> answer;
        if (right != 0) answer = findAnswer(type, bytes, separator);
        s->score.checked(type, bytes, std::string(web::view(text, textSize)), right != 0, std::move(answer));
    });
}

void bl_score_shown(Session* s, int type, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    web::onShownBytes(*s, type, sep, sepSize, [&](std::span<const uint8_t> bytes, DecimalSeparator separator) {
        s->score.shown(type, bytes, findAnswer(type, bytes, separator));
    });
}

void bl_score_clear(Session* s) { s->score.clear(); }

// The exercises that count so far.
int bl_score_count(const Session* s) { return s->score.count(); }

// The score's line, then an entry per exercise, as rows.
void bl_score_lines(Session* s) {
    using namespace bitlayout;
    explain::Lines lines{explain::scoreLine(s->score.right(), s->score.count())};
    int number = 0;
    for (const ScoredExercise& e : s->score.exercises()) lines.push_back(explain::exerciseEntry(++number, e));
    s->out = web::rows(lines);
}

// The list's entries as a voice reads them (the bytes in hex), one a line.
void bl_score_spoken(Session* s) {
    using namespace bitlayout;
    s->out.clear();
    int number = 0;
    for (const ScoredExercise& e : s->score.exercises()) {
        if (number != 0) s->out += '\n';
        s->out += explain::spokenEntry(++number, e);
    }
}

// The list's title.
void bl_score_title(Session* s) { s->out = bitlayout::explain::scoreLabels().title; }

}  // extern "C"
