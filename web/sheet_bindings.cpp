// The sheet generator for the page's "Лист заданий": the companion's
// `sheet` (sheet/render.h) over the form's fields, in its own WebAssembly
// module, which the page loads only when the form is opened. Texts cross
// as UTF-8 with their byte counts; the result (the whole file, or the
// message for a field to correct) is read with bl_sheet_out and
// bl_sheet_out_size before the next call.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/meaning/sheet.h"
#include "core/text/whole_number.h"
#include "explain/failure.h"
#include "explain/lesson_text.h"
#include "explain/sheet_text.h"
#include "sheet/render.h"

namespace {

// bl_sheet's results: done, or which field to correct.
enum Result : int { kDone = 0, kSeed = 1, kCount = 2, kTypes = 3, kRoster = 4, kFailed = 5 };

std::string out;

std::string_view view(const char* data, size_t size) { return size == 0 ? std::string_view() : std::string_view(data, size); }

}  // namespace

extern "C" {

const char* bl_sheet_out() { return out.data(); }
size_t bl_sheet_out_size() { return out.size(); }

// The sheet of `sheet --seed SEED --count COUNT --types (bit t for type t)
// --kind (0 number, 1 bits, 2 both) --format (0 html, 1 moodle)`, with
// `--roster` when `roster` is not null: a chosen file's bytes (`file` its
// name) or the field's text (`file` empty). The fields are checked as the
// window's dialog checks them. The file, or the message and the field it is
// about (kFailed for none).
int bl_sheet(const char* seed, size_t seedSize, const char* count, size_t countSize, int types, int kinds, int format,
             const char* roster, size_t rosterSize, const char* file, size_t fileSize) {
    using namespace bitlayout;
    try {
        SheetRequest request;
        const std::optional<uint64_t> s = wholeNumber(view(seed, seedSize), 0, 0xFFFFFFFFu);  // as --seed
        if (!s) {
            out = explain::variantRefusal();
            return kSeed;
        }
        request.seed = static_cast<uint32_t>(*s);
        const std::optional<uint64_t> n = wholeNumber(view(count, countSize), 1, kMaxSheetQuestions);
        if (!n) {
            out = explain::questionCountRefusal();
            return kCount;
        }
        request.count = static_cast<int>(*n);
        request.kinds = kinds == 1 ? SheetKinds::Bits : kinds == 2 ? SheetKinds::Both : SheetKinds::Number;
        request.types = static_cast<uint16_t>(types & 0x1FF);
        if (request.types == 0) {
            out = explain::noTypeChosen();
            return kTypes;
        }
        std::vector<std::string> students;
        if (roster != nullptr) {
            students = rosterNames(view(roster, rosterSize));
            if (students.empty()) {
                out = fileSize == 0 ? std::string(explain::typedRosterEmpty()) : explain::rosterEmpty(view(file, fileSize));
                return kRoster;
            }
        }
        const std::vector<Variant> variants = drawVariants(request, students);
        const DecimalSeparator separator;  // the companion's sheets are written with "." whatever the locale
        out = format == 1 ? sheet::moodleXml(variants, separator) : sheet::html(variants, separator);
        return kDone;
    } catch (...) {
        out = explain::failureMessage(std::current_exception());
    }
    return kFailed;
}

}  // extern "C"
