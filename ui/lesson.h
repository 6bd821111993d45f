// What the main window teaches beside the bits: the meaning lines and
// "Показать ответ" in the band of Panel1 under its controls, the fields' colours, the
// byte number and hex under each grid, the legend, the cells' tooltips and
// descriptions, flipping a bit and stepping to the neighbouring values in
// learning mode, and the "Разбор" window. The window's handlers tell it what
// they did; it reads the cells through the core's grid access and never
// changes a designed widget other than the cells and the number field.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/program/shown_bytes.h"
#include "core/meaning/step.h"
#include "explain/line.h"
#include "explain/lesson_text.h"
#include "explain/spoken.h"

class QAction;
class QLabel;
class QPushButton;

namespace bitlayout::ui {

class TForm1;
class MeaningBand;
class MeaningLine;
class ExplanationWindow;
class Announcer;
class ScoreBoard;

// What the student may see now, for the lines and the "Разбор" window.
struct LessonView {
    int type = kNoType;
    ShownBytes shown;          // the selected type's visible cells
    bool learning = true;
    bool revealed = true;      // control mode: the answer or a right verdict has shown the value
    std::optional<std::string> typed;  // the text whose conversion the cells still hold
    explain::Lines lines;      // what the band says, in order
    QString line1, line2;      // the whole texts of its two rows
    DecimalSeparator separator;
};

class Lesson final : public QObject {
    Q_OBJECT

public:
    // `guard` runs an action so that a failure reaches the error box.
    using Guard = std::function<void(const std::function<void()>&)>;
    Lesson(TForm1& form, ByteGrids& grids, Guard guard);
    ~Lesson() override;

    // From the window's handlers, after they did their work.
    void typeChanged();
    void modeChanged();
    void converted(const QString& text);  // learning: "Перевод" wrote the text's bits
    void answered(const QString& text, bool right);  // control: the verdict was shown
    void exerciseDrawn();
    void refused(const QString& text);  // the number field's text was refused

    void flip(int grid, int column);  // learning mode only
    // Learning mode: the type's bytes (memory order) pasted into its cells,
    // the lines following as after a flip with `note` among them; or only
    // `note` said, the cells as they were.
    void pasted(std::span<const uint8_t> bytes, const explain::Line& note);
    void say(const explain::Line& note);
    void step(StepDirection direction);
    void showAnswer();
    void openExplanation();

    const LessonView& view() const { return view_; }
    MeaningBand* band() const { return band_; }
    MeaningLine* line(int n) const;  // n from 1
    QPushButton* answerButton() const { return answerButton_; }
    QAction* explainAction() const { return explainAction_; }
    ExplanationWindow* explanation() const { return explanation_; }
    Announcer* announcer() const { return announcer_; }
    ScoreBoard* scoreBoard() const { return scoreBoard_; }
    QLabel* byteLabel(int grid) const { return byteLabels_[static_cast<size_t>(grid - 1)]; }
    QLabel* legend() const { return legend_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Control { Hidden, Answer, Right, Wrong };

    int type() const;
    bool learning() const;
    void cellsChanged(const std::optional<explain::Line>& note);
    void paintFields();
    void refresh();
    void layOut();
    void copyPattern() const;
    const Answer& answerFor(int type, const ShownBytes& shown);
    const explain::Line& acceptedFor(int type, const ShownBytes& shown);
    // Says what `what` changed, after `first` and before `last` where given.
    void say(explain::Heard what, const std::optional<explain::Line>& first = std::nullopt,
             const std::optional<explain::Line>& last = std::nullopt);
    // The type's shown cells as the score keys an exercise, when they are on screen.
    std::optional<std::span<const uint8_t>> scoredBytes() const;

    TForm1& form_;
    ByteGrids& grids_;
    Guard guard_;
    MeaningBand* band_;
    QPushButton* answerButton_;
    QAction* explainAction_;
    QLabel* legend_;
    std::array<QLabel*, kGridCount> byteLabels_{};
    ExplanationWindow* explanation_ = nullptr;
    Announcer* announcer_;
    ScoreBoard* scoreBoard_ = nullptr;

    LessonView view_;
    Control control_ = Control::Hidden;
    std::optional<explain::Line> mistake_;  // after a wrong verdict: the misreading found, or that the answer differs
    explain::Lines notes_;  // after a flip or a step: the gap, or why nothing changed; after a refusal, why
    bool unanswerable_ = false;  // the open exercise's bits are given by no text
    int paintedType_ = kNoType - 1;
    // The last conversion, while the cells still hold its bits.
    struct Converted {
        int type;
        std::string text;
        ShownBytes shown;
    };
    std::optional<Converted> converted_;
    // The answer search for the cells last asked about; one search per pattern.
    struct Answered {
        int type;
        std::array<uint8_t, ValueBuffer::kSize> bytes;
        std::string separator;
        Answer answer;
        std::optional<explain::Line> accepted;  // the numbers that store the bytes, once asked for
    };
    std::optional<Answered> answered_;
};

}  // namespace bitlayout::ui
