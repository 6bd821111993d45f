/*
 * Records what happens to each exercise in control mode. A check or a reveal first asks entry for
 * the exercise it belongs to, then adds its event and perhaps the answer; drawn and clear reset
 * open_, so the next event starts a new entry.
 */
#include "core/program/score.h"

#include <algorithm>

namespace bitlayout {

// The reference returned points into exercises_ and holds only until that vector next changes.
ScoredExercise& ControlScore::entry(int type, std::span<const uint8_t> bytes) {
    std::array<uint8_t, 10> key{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), key.size()), key.begin());
    // Type and zero-padded bytes together identify the exercise, so bytes changed without a draw
    // open a new entry too.
    if (!open_ || exercises_.empty() || exercises_.back().type != type || exercises_.back().bytes != key)
        exercises_.push_back({type, key, {}, std::nullopt});
    open_ = true;
    return exercises_.back();
}

void ControlScore::checked(int type, std::span<const uint8_t> bytes, std::string text, bool right, std::optional<Answer> answer) {
    ScoredExercise& e = entry(type, bytes);
    // The same text checked again says nothing new.
    const bool repeat = !e.events.empty() && e.events.back().kind == ScoreEvent::Kind::Checked && e.events.back().text == text;
    if (!repeat) e.events.push_back({ScoreEvent::Kind::Checked, std::move(text), right});
    // The first answer stored stays; a later one is dropped.
    if (answer && !e.answer) e.answer = std::move(answer);
}

void ControlScore::shown(int type, std::span<const uint8_t> bytes, Answer answer) {
    ScoredExercise& e = entry(type, bytes);
    if (std::none_of(e.events.begin(), e.events.end(), [](const ScoreEvent& v) { return v.kind == ScoreEvent::Kind::Shown; }))
        e.events.push_back({ScoreEvent::Kind::Shown, {}, false});
    if (!e.answer) e.answer = std::move(answer);
}

void ControlScore::clear() {
    exercises_.clear();
    open_ = false;
}

int ControlScore::right() const {
    return static_cast<int>(std::count_if(exercises_.begin(), exercises_.end(), [](const ScoredExercise& e) { return e.right(); }));
}

}  // namespace bitlayout
