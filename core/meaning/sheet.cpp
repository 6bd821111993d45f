/*
 * Turns a seed into questions by replaying a random generator on a program state and grids local
 * to each call, so nothing carries over between students. The per-student path hashes a name with
 * the sheet's seed, puts the result in a copy of the request and runs the same draw on it.
 * Duplicate names therefore get identical questions.
 */
#include "core/meaning/sheet.h"

#include <algorithm>
#include <span>

#include "core/program/exercise.h"
#include "core/program/grids.h"
#include "core/program/shown_bytes.h"
#include "core/program/state.h"

namespace bitlayout {

uint32_t studentSeed(std::string_view name, uint32_t sheetSeed) {
    constexpr uint32_t kOffset = 2166136261u, kPrime = 16777619u;
    uint32_t h = kOffset;
    const auto mix = [&h](uint8_t b) { h = (h ^ b) * kPrime; };
    for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(sheetSeed >> (8 * i)));
    for (const char c : name) mix(static_cast<uint8_t>(c));
    return h;
}

std::vector<std::string> rosterNames(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> names;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // After a last line without a newline, end is npos and end + 1 would wrap to 0, restarting
        // the same text forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Goes before the trim, which would stop at the carriage return and keep blanks in front
        // of it.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const size_t a = line.find_first_not_of(" \t"), b = line.find_last_not_of(" \t");
        if (a != std::string_view::npos) names.emplace_back(line.substr(a, b - a + 1));
    }
    return names;
}

std::vector<Question> drawQuestions(const SheetRequest& request) {
    std::vector<Question> out;
    // With none of the nine type bits set, the loop below would pass over every draw and never
    // end.
    if ((request.types & 0x1FF) == 0) return out;
    ProgramState state;
    state.RandomSeed = request.seed;
    MemoryGrids grids;
    while (static_cast<int>(out.size()) < request.count) {
        const int type = drawExerciseType(state);
        const int n = typeSize(type);
        fillRandomBits(state, n, grids);
        // Tested only after the bits are drawn, since a passed-over exercise must still advance
        // the random state.
        if ((request.types >> type & 1u) == 0) continue;
        Question q;
        q.type = type;
        const ShownBytes shown = readShownBytes(grids, n);
        std::copy_n(shown.bytes.begin(), n, q.bytes.begin());
        // Parity counts accepted questions, so after a rejected bits question the next draw is
        // tried as bits again.
        const bool second = out.size() % 2 == 1;
        q.kind = request.kinds == SheetKinds::Bits || (request.kinds == SheetKinds::Both && second) ? QuestionKind::Bits
                                                                                                       : QuestionKind::Number;
        q.answer = findAnswer(type, std::span(q.bytes).first(static_cast<size_t>(n)), request.separator);
        if (q.kind == QuestionKind::Bits && !q.answer.found) continue;
        out.push_back(std::move(q));
    }
    return out;
}

std::vector<Variant> drawVariants(const SheetRequest& request, const std::vector<std::string>& students) {
    std::vector<Variant> out;
    if (students.empty()) {
        out.push_back({{}, request.seed, drawQuestions(request)});
        return out;
    }
    for (const std::string& name : students) {
        SheetRequest r = request;
        r.seed = studentSeed(name, request.seed);
        out.push_back({name, r.seed, drawQuestions(r)});
    }
    return out;
}

}  // namespace bitlayout
