// The core's face for the web page: a small C API over one session (the
// state, the byte grids and the last result text), called from core.js.
//
// Texts cross as UTF-8 with their byte counts, so a text may hold any
// character. Each call that produces text leaves it in the session; JavaScript
// reads it with bl_out and bl_out_size before the next call.
//
// Status codes are the command-line companion's exit codes: 0 done (or a
// right answer), 1 a wrong answer, 2 the number was rejected (the message is
// the result text), 64 a usage mistake (the hint is the result text).
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/meaning.h"
#include "cli/render.h"
#include "explain/answer_text.h"
#include "core/meaning/answer.h"
#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"
#include "core/program/errors.h"
#include "core/program/exercise.h"
#include "core/meaning/mistake.h"
#include "core/text/separator.h"
#include "core/program/shown_bytes.h"
#include "core/meaning/step.h"
#include "core/program/types_table.h"
#include "web/meaning.h"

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
    std::string out;
};

namespace {

std::string_view view(const char* data, size_t size) { return size == 0 ? std::string_view() : std::string_view(data, size); }

// Runs an action that may raise the core's error, as the window's guard does:
// the message with the error display's full stop becomes the result text.
template <typename Action>
int guarded(Session& s, Action action) {
    try {
        return action();
    } catch (const Error& e) {
        s.out = withFullStop(e.message());
    } catch (const std::bad_alloc&) {
        s.out = "Недостаточно памяти.";
    } catch (const std::exception& e) {
        s.out = withFullStop(e.what());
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

// Lines for the page: one a line, the whole text after a tab where the
// line cuts it short.
std::string joined(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) {
        if (!out.empty()) out += '\n';
        out += l.text;
        if (!l.whole.empty()) out += '\t' + l.whole;
    }
    return out;
}

}  // namespace
}  // namespace bitlayout::web

using bitlayout::web::Session;

extern "C" {

Session* bl_new() { return new (std::nothrow) Session; }
void bl_delete(Session* s) { delete s; }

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
void bl_field_map(Session* s, int type) {
    s->out = bitlayout::isType(type) ? bitlayout::web::fieldMap(static_cast<bitlayout::TypeIndex>(type)) : std::string();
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
// smaller stored value of the type. 0: stepped, the result text is the gap
// ("2^-52", or "inf" to or from an infinity); 1: nothing lies beyond; 2:
// the bits hold no value to step from; 3: the cells hold no whole value.
int bl_step(Session* s, int type, int up) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown) return 3;
    const Step step = stepValue(type, web::shownSpan(*shown, type), up != 0 ? StepDirection::Up : StepDirection::Down);
    switch (step.outcome) {
        case StepOutcome::AtEnd: return 1;
        case StepOutcome::NoValue: return 2;
        case StepOutcome::Stepped: break;
    }
    writeShownBytes(s->grids, step.bytes, typeSize(type));
    s->out = step.infiniteGap ? "inf" : "2^" + std::to_string(step.gapExp2);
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

// The meaning lines of the cells read as the type (see web/meaning.h); no
// text and 3 when the cells are empty, 4 when only some hold a bit.
int bl_meaning(Session* s, int type, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    s->out.clear();
    if (!isType(type)) return 3;
    const ShownBytes shown = readShownBytes(s->grids, typeSize(type));
    if (shown.hold != CellsHold::Bytes) return shown.hold == CellsHold::Nothing ? 3 : 4;
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    return web::guarded(*s, [&] {
        s->out = web::joined(web::meaningLines(static_cast<TypeIndex>(type), web::shownSpan(shown, type), separator));
        return web::kDone;
    });
}

// After "Перевод": the conversion error of the typed text, or what was
// stored for an integer the type cannot hold; no text when none applies.
int bl_conversion_line(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    s->out.clear();
    if (!shown) return web::kDone;
    return web::withInput(*s, type, text, textSize, sep, sepSize, [&](const NumberInput& input) {
        s->out = web::joined({web::conversionLine(static_cast<TypeIndex>(type), web::shownSpan(*shown, type),
                                                  input.text, input.separator)});
        return web::kDone;
    });
}

// After a wrong verdict: the misreading of the shown bits that gives the
// answer, as one sentence for the student; no text when none does.
int bl_explain(Session* s, int type, const char* text, size_t textSize, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    return web::withInput(*s, type, text, textSize, sep, sepSize, [&](const NumberInput& input) {
        const auto shown = web::shownBytes(s->grids, type);
        const std::optional<Mistake> m = shown ? findMistake(input, web::shownSpan(*shown, type)) : std::nullopt;
        s->out = m ? explainMistake(type, *m, input.separator) : std::string();
        return web::kDone;
    });
}

// "Показать ответ", and the number field after a flip: the shortest text
// that gives the shown bits (0), or why none does (1), as the companion
// says it (with the texts of the nearest reached values for one the
// conversion steps over); 3 when the cells hold no complete value.
int bl_answer(Session* s, int type, const char* sep, size_t sepSize) {
    using namespace bitlayout;
    const auto shown = web::shownBytes(s->grids, type);
    if (!shown) {
        s->out.clear();
        return 3;
    }
    const DecimalSeparator separator = web::shownSeparator(sep, sepSize);
    return web::guarded(*s, [&] {
        const Answer a = findAnswer(type, web::shownSpan(*shown, type), separator);
        if (a.found) {
            s->out = a.text;
            return 0;
        }
        s->out = explain::noAnswerText(a);
        return 1;
    });
}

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

}  // extern "C"
