// Control mode's score since the mode was entered: a button in Panel1,
// under "Показать ответ", that shows "Верно: 7 из 10" and opens the list of
// the exercises met, with their verdicts and, once revealed, their
// answers, in a window beside the main one ("Режим" → "Упражнения и счёт",
// F3). The lesson tells it what happened; a change of mode clears it.
#pragma once

#include <QObject>
#include <QWidget>
#include <optional>
#include <span>

#include "core/program/score.h"
#include "explain/line.h"

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace bitlayout::ui {

class TForm1;

// The list's window: the score over the list, one item an exercise.
class ScoreWindow final : public QWidget {
    Q_OBJECT

public:
    explicit ScoreWindow(TForm1& form);
    void follow(const ControlScore& score);

    QLabel* scoreLabel() const { return score_; }
    QListWidget* list() const { return list_; }

private:
    QLabel* score_;
    QListWidget* list_;
};

class ScoreBoard final : public QObject {
    Q_OBJECT

public:
    explicit ScoreBoard(TForm1& form);

    void clear();
    void drawn() { score_.drawn(); }
    // A verdict on the type's shown bytes; `answer` once a right verdict revealed it.
    void checked(int type, std::span<const uint8_t> bytes, const QString& text, bool right, std::optional<Answer> answer);
    void shown(int type, std::span<const uint8_t> bytes, const Answer& answer);
    void setControl(bool control);  // the button and the menu item take part only in control mode

    explain::Line scoreLine() const;
    const ControlScore& score() const { return score_; }
    QPushButton* button() const { return button_; }
    QAction* action() const { return action_; }
    ScoreWindow* window() const { return window_; }
    void openList();

signals:
    void changed();

private:
    void follow();

    TForm1& form_;
    ControlScore score_;
    QPushButton* button_;
    QAction* action_;
    ScoreWindow* window_ = nullptr;
};

}  // namespace bitlayout::ui
