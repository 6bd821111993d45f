// Control mode's score since the mode was entered: the exercises met, each
// with what happened to it in order (the texts checked with their verdicts,
// the answer shown), and how many were right at the first go. An exercise
// counts once it has a verdict or its answer was shown; it is right when
// its first event is a right verdict, so an answer found after a wrong one,
// or after "Показать ответ", is listed but not counted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/meaning/answer.h"

namespace bitlayout {

struct ScoreEvent {
    enum class Kind : uint8_t { Checked, Shown };
    Kind kind = Kind::Checked;
    std::string text;  // Checked: the text as typed
    bool right = false;
};

struct ScoredExercise {
    int type = -1;
    std::array<uint8_t, 10> bytes{};  // the shown bytes, byte 0 first
    std::vector<ScoreEvent> events;
    std::optional<Answer> answer;     // once revealed: by a right verdict or by the answer shown

    bool right() const { return !events.empty() && events.front().kind == ScoreEvent::Kind::Checked && events.front().right; }
};

class ControlScore {
public:
    // A new exercise was drawn: the next event opens a new entry, even for
    // bits drawn again.
    void drawn() { open_ = false; }
    // A verdict on the type's shown bytes; `answer` reveals the exercise (a right verdict).
    void checked(int type, std::span<const uint8_t> bytes, std::string text, bool right, std::optional<Answer> answer = {});
    // "Показать ответ" on them.
    void shown(int type, std::span<const uint8_t> bytes, Answer answer);
    void clear();

    int right() const;
    int count() const { return static_cast<int>(exercises_.size()); }
    const std::vector<ScoredExercise>& exercises() const { return exercises_; }

private:
    ScoredExercise& entry(int type, std::span<const uint8_t> bytes);

    std::vector<ScoredExercise> exercises_;
    bool open_ = false;  // the last entry is the exercise on screen
};

}  // namespace bitlayout
