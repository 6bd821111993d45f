#include "ui/lesson.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>

#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"
#include "core/meaning/mistake.h"
#include "core/program/convert.h"
#include "ui/Unit1.h"
#include "ui/announcer.h"
#include "ui/bit_fields.h"
#include "ui/byte_grid.h"
#include "ui/explanation_window.h"
#include "ui/meaning_band.h"
#include "ui/meaning_line.h"
#include "ui/score_board.h"
#include "explain/accepted_text.h"
#include "explain/answer_text.h"
#include "explain/cells.h"
#include "explain/meaning.h"

namespace bitlayout::ui {

namespace {

// The band of Panel1 under the controls (they end at 8 + 25): the lines
// and, in control mode, the button at their right. Its two designed rows
// (at 37 and 54, 15 high) end 4 pixels above the panel's designed bottom at
// 73; a band of more rows makes the panel taller by as much.
constexpr int kBandLeft = 8;
constexpr int kBandTop = 37;
constexpr int kBandBottomMargin = 4;
// The band keeps Panel1's 8-pixel margin at its right end too; the button
// stands there, at 441 in the designed 553 pixels, and moves with the
// panel's right edge, so that the narrowest window (Button2's right end)
// keeps it whole.
constexpr QSize kAnswerButton{104, 25};
constexpr int kAnswerTop = 40;
constexpr int kBandMargin = 8;
// The score stands under the button, 2 pixels apart, its right end with the button's.
constexpr int kScoreGap = 2;

// Under the grids (they end at 56 + 20) and the dashed significand line
// (80 + 13): the byte numbers with their hex values, then the legend.
constexpr int kByteLabelTop = 95;
constexpr int kLegendTop = 110;
constexpr int kLabelHeight = 13;

QTableWidget* gridWidget(const TForm1& form, int k) { return form.ByteGrids[static_cast<size_t>(k - 1)]; }

QString text(const std::string& s) { return QString::fromStdString(s); }

struct LineText {
    QString whole;
    QString brief;
};

// The band's two rows: the value with what is said of it, then the class
// and the fields; each row the lines' texts one after another.
LineText joined(const explain::Lines& lines, bool fieldsRow) {
    LineText out;
    for (const explain::Line& l : lines) {
        const bool field = l.kind == explain::LineKind::Class || l.kind == explain::LineKind::Field;
        if (field != fieldsRow) continue;
        const QString gap = out.whole.isEmpty() ? QString() : QStringLiteral(" · ");
        out.whole += gap + text(l.full());
        out.brief += gap + text(l.text);
    }
    return out;
}

}  // namespace

Lesson::Lesson(TForm1& form, ByteGrids& grids, Guard guard)
    : QObject(&form), form_(form), grids_(grids), guard_(std::move(guard)) {
    announcer_ = new Announcer(&form);
    band_ = new MeaningBand(form.Panel1);
    connect(band_, &MeaningBand::linesChanged, this, &Lesson::layOut);

    // Reached by its mnemonic (Alt+П), which only a Russian layout types, by
    // Alt+G, the same key on a Latin layout, and by Tab: it follows Button2,
    // the designed order's last stop, and like Button2 takes part only while
    // shown.
    answerButton_ = new QPushButton(QStringLiteral("&Показать ответ"), form.Panel1);
    answerButton_->setObjectName(QStringLiteral("ShowAnswer"));
    answerButton_->resize(kAnswerButton);
    answerButton_->setAutoDefault(true);  // Enter presses it, as it does the window's other buttons
    answerButton_->hide();
    QWidget::setTabOrder(form.Button2, answerButton_);
    scoreBoard_ = new ScoreBoard(form);
    QWidget::setTabOrder(answerButton_, scoreBoard_->button());
    connect(scoreBoard_, &ScoreBoard::changed, this, &Lesson::layOut);
    connect(answerButton_, &QPushButton::clicked, this, [this] { guard_([this] { showAnswer(); }); });
    auto* latin = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_G), &form);
    latin->setObjectName(QStringLiteral("ShowAnswerLatin"));
    connect(latin, &QShortcut::activated, this, [this] {
        if (answerButton_->isVisible()) answerButton_->click();
    });

    QWidget* contents = form.ScrollBox1->widget();
    for (int k = 1; k <= kGridCount; ++k) {
        QTableWidget* g = gridWidget(form, k);
        auto* label = new QLabel(contents);
        label->setObjectName(QStringLiteral("ByteLabel%1").arg(k));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(g->x(), kByteLabelTop, g->width(), kLabelHeight);
        byteLabels_[static_cast<size_t>(k - 1)] = label;
        g->viewport()->installEventFilter(this);
        g->installEventFilter(this);
    }
    legend_ = new QLabel(contents);
    legend_->setObjectName(QStringLiteral("Legend"));
    legend_->setTextFormat(Qt::RichText);
    legend_->hide();
    form.Edit1->installEventFilter(this);
    form.Panel1->installEventFilter(this);  // the band follows the panel's width

    explainAction_ = form.HELP1->addAction(QStringLiteral("&Разбор числа"));
    explainAction_->setObjectName(QStringLiteral("N4"));
    explainAction_->setShortcut(QKeySequence(Qt::Key_F1));
    explainAction_->setShortcutContext(Qt::ApplicationShortcut);
    connect(explainAction_, &QAction::triggered, this, [this] { guard_([this] { openExplanation(); }); });

    refresh();
}

Lesson::~Lesson() = default;

MeaningLine* Lesson::line(int n) const { return band_->line(n - 1); }

int Lesson::type() const { return form_.ComboBox1->currentIndex(); }
bool Lesson::learning() const { return form_.N1->isChecked(); }

void Lesson::typeChanged() {
    if (!learning()) {
        control_ = Control::Hidden;
        mistake_.reset();
    }
    notes_.clear();
    refresh();
}

void Lesson::modeChanged() {
    control_ = Control::Hidden;
    mistake_.reset();
    notes_.clear();
    scoreBoard_->clear();
    scoreBoard_->setControl(!learning());
    refresh();
    // Chosen from a menu: said after the reader has told where the focus came back to.
    announcer_->announce(text(explain::spoken(explain::Lines{explain::modeLine(learning())})), Announcer::kAfterBoxMs);
}

void Lesson::say(explain::Heard what, const std::optional<explain::Line>& first, const std::optional<explain::Line>& last) {
    explain::Lines lines;
    if (first) lines.push_back(*first);
    for (explain::Line& l : explain::heard(what, view_.lines)) lines.push_back(std::move(l));
    if (last) lines.push_back(*last);
    announcer_->announce(text(explain::spoken(lines)));
}

std::optional<std::span<const uint8_t>> Lesson::scoredBytes() const {
    if (!isType(view_.type) || view_.shown.hold != CellsHold::Bytes) return std::nullopt;
    return std::span(view_.shown.bytes).first(static_cast<size_t>(typeSize(view_.type)));
}

void Lesson::converted(const QString& text) {
    notes_.clear();
    const int t = type();
    if (isType(t)) converted_ = Converted{t, text.toStdString(), readShownBytes(grids_, typeSize(t))};
    refresh();
    say(explain::Heard::Converted);
}

void Lesson::answered(const QString& text, bool right) {
    mistake_.reset();
    if (right) {
        // The cells hold what the answer converts to: the lines read them
        // with its conversion error, or what did not fit.
        control_ = Control::Right;
        const int t = type();
        if (isType(t)) converted_ = Converted{t, text.toStdString(), readShownBytes(grids_, typeSize(t))};
    } else {
        if (control_ != Control::Answer) control_ = Control::Wrong;
        // The finder names a misreading that gives the typed value; without
        // one, the line says only that the answer is not these bits.
        const int t = type();
        const ShownBytes shown = readShownBytes(grids_, typeSize(t));
        const std::string typed = text.toStdString();
        std::optional<Mistake> m;
        if (shown.hold == CellsHold::Bytes)
            m = findMistake({t, typed, form_.decimalSeparator()},
                            std::span(shown.bytes).first(static_cast<size_t>(typeSize(t))));
        mistake_ = explain::mistakeLine(t, m, form_.decimalSeparator());
    }
    refresh();
    // A verdict on bits on screen counts; the score is said after the verdict's lines, in one utterance.
    std::optional<explain::Line> score;
    if (const auto bytes = scoredBytes()) {
        scoreBoard_->checked(view_.type, *bytes, text, right, right ? std::optional<Answer>(answerFor(view_.type, view_.shown)) : std::nullopt);
        score = scoreBoard_->scoreLine();
    }
    say(explain::Heard::Verdict, std::nullopt, score);
}

void Lesson::exerciseDrawn() {
    control_ = Control::Hidden;
    mistake_.reset();
    converted_.reset();
    scoreBoard_->drawn();
    // Said at once when no text gives the bits; why stays behind the answer.
    const int t = type();
    const ShownBytes shown = readShownBytes(grids_, typeSize(t));
    unanswerable_ = isType(t) && shown.hold == CellsHold::Bytes && !answerFor(t, shown).found;
    refresh();
    if (const std::optional<TypeIndex> drawn = typeAt(t)) say(explain::Heard::Drawn, explain::exerciseLine(*drawn));
}

void Lesson::refused(const QString& text) {
    const int t = type();
    converted_.reset();
    notes_.clear();
    if (isType(t)) {
        const Conversion c = convert({t, text.toStdString(), form_.decimalSeparator()});
        if (c.status != ConversionStatus::Ok) notes_.push_back(explain::refusalLine(*typeAt(t), c.status, form_.decimalSeparator()));
    }
    refresh();
    say(explain::Heard::Refused);
}

void Lesson::showAnswer() {
    if (learning()) return;
    control_ = Control::Answer;
    refresh();
    // Shown before any verdict, the exercise now counts, not right: the score is said after the answer.
    std::optional<explain::Line> score;
    if (const auto bytes = scoredBytes()) {
        const int before = scoreBoard_->score().count();
        scoreBoard_->shown(view_.type, *bytes, answerFor(view_.type, view_.shown));
        if (scoreBoard_->score().count() != before) score = scoreBoard_->scoreLine();
    }
    say(explain::Heard::Answer, std::nullopt, score);
}

void Lesson::openExplanation() {
    if (!explanation_) explanation_ = new ExplanationWindow(*this, &form_);
    explanation_->show();
    explanation_->raise();
    explanation_->activateWindow();
}

void Lesson::flip(int grid, int column) {
    if (!learning() || grid < 1 || grid > typeSize(type()) || !grids_.isVisible(grid)) return;
    const std::string cell = grids_.cellText(grid, column);
    const std::string flipped = cell == "1" ? "0" : "1";
    grids_.setCellText(grid, column, flipped);
    cellsChanged(std::nullopt);
    say(explain::Heard::Changed, explain::Line{explain::LineKind::Note, explain::cellName((grid - 1) * 8 + (7 - column), flipped), {}});
}

void Lesson::pasted(std::span<const uint8_t> bytes, const explain::Line& note) {
    const int n = typeSize(type());
    if (!learning() || n == 0 || bytes.size() < static_cast<size_t>(n) || !grids_.isVisible(n)) return;
    guard_([&] {
        writeShownBytes(grids_, bytes, n);
        cellsChanged(note);
    });
}

void Lesson::say(const explain::Line& note) {
    notes_ = {note};
    refresh();
}

void Lesson::step(StepDirection direction) {
    const int t = type();
    if (!learning() || !isType(t) || !grids_.isVisible(typeSize(t))) return;  // hidden bits never step
    const int n = typeSize(t);
    const ShownBytes shown = readShownBytes(grids_, n);
    if (shown.hold != CellsHold::Bytes) {
        notes_ = {explain::nothingToStep()};
        refresh();
        say(explain::Heard::Changed);
        return;
    }
    const Step s = stepValue(t, shown.bytes, direction);
    const explain::Line note = explain::stepNote(*typeAt(t), direction, s, form_.decimalSeparator());
    if (s.outcome != StepOutcome::Stepped) {
        notes_ = {note};
        refresh();
        say(explain::Heard::Changed);
        return;
    }
    writeShownBytes(grids_, s.bytes, n);
    cellsChanged(note);
    say(explain::Heard::Changed);
}

// After a flip or a step the number field shows a text that gives the new
// bits, or keeps its text when none does, and the lines say why.
void Lesson::cellsChanged(const std::optional<explain::Line>& note) {
    notes_.clear();
    if (note) notes_.push_back(*note);
    const int t = type();
    const ShownBytes shown = readShownBytes(grids_, typeSize(t));
    if (shown.hold == CellsHold::Bytes) {
        const Answer& a = answerFor(t, shown);
        if (a.found) {
            const QString text = QString::fromUtf8(a.text.data(), static_cast<qsizetype>(a.text.size()));
            form_.Edit1->setText(text);
            converted_ = Converted{t, a.text.str(), shown};
        } else {
            notes_.push_back({explain::LineKind::Note, explain::noAnswerText(a), {}});
        }
    }
    refresh();
}

const Answer& Lesson::answerFor(int t, const ShownBytes& shown) {
    const std::string separator(form_.decimalSeparator().text());
    if (!answered_ || answered_->type != t || answered_->bytes != shown.bytes || answered_->separator != separator) {
        const auto n = static_cast<size_t>(typeSize(t));
        answered_ = Answered{t, shown.bytes, separator, findAnswer(t, std::span(shown.bytes).first(n), form_.decimalSeparator()), std::nullopt};
    }
    return answered_->answer;
}

const explain::Line& Lesson::acceptedFor(int t, const ShownBytes& shown) {
    answerFor(t, shown);
    if (!answered_->accepted) {
        const auto n = static_cast<size_t>(typeSize(t));
        answered_->accepted = explain::acceptedLine(t, std::span(shown.bytes).first(n), form_.decimalSeparator());
    }
    return *answered_->accepted;
}

// Colours, tooltips and descriptions follow the selected type; they name no
// bit's value, so they change only with the type.
void Lesson::paintFields() {
    const int t = type();
    if (t == paintedType_) return;
    paintedType_ = t;
    const int n = typeSize(t);
    for (int k = 1; k <= kGridCount; ++k) {
        QTableWidget* g = gridWidget(form_, k);
        const QColor background = g->palette().color(QPalette::Base);
        for (int c = 0; c < kGridColumns; ++c) {
            QTableWidgetItem* item = g->item(0, c);
            if (!item) continue;
            const int bit = (k - 1) * 8 + (7 - c);
            if (k > n) {
                item->setData(Qt::ForegroundRole, QVariant());
                item->setToolTip({});
                item->setData(kCellTypeRole, QVariant());
                continue;
            }
            const BitRole r = bitRole(t, bit);
            const QColor colour = fieldColour(r.field, background);
            item->setData(Qt::ForegroundRole, colour.isValid() ? QVariant(colour) : QVariant());
            item->setToolTip(text(explain::cellAbout(*typeAt(t), bit)));
            item->setData(kCellTypeRole, t);
        }
    }
    if (typeKind(t) == TypeKind::Floating && isType(t)) {
        const QColor background = gridWidget(form_, 2)->palette().color(QPalette::Base);
        QString legend;
        for (const explain::LegendEntry& e : explain::legend(*typeAt(t))) {
            if (!legend.isEmpty()) legend += QStringLiteral(" · ");
            legend += QStringLiteral("<span style=\"color:%1\">%2</span>")
                          .arg(fieldColour(e.field, background).name(), text(e.name).toHtmlEscaped());
        }
        legend_->setText(legend);
        QStringList names;
        for (const explain::LegendEntry& e : explain::legend(*typeAt(t))) names << text(e.name);
        legend_->setAccessibleName(names.join(QStringLiteral(", ")));
        legend_->adjustSize();
    }
}

void Lesson::layOut() {
    const bool control = !learning();
    answerButton_->setVisible(control);
    const int bandRight = form_.Panel1->width() - kBandMargin;
    answerButton_->move(bandRight - kAnswerButton.width(), kAnswerTop);
    QPushButton* score = scoreBoard_->button();
    const QSize scoreSize(std::max(kAnswerButton.width(), score->sizeHint().width()), score->sizeHint().height());
    score->setGeometry(QRect(QPoint(bandRight - scoreSize.width(), kAnswerTop + kAnswerButton.height() + kScoreGap), scoreSize));
    const int right = control ? std::min(answerButton_->x(), score->x()) - kBandMargin : bandRight;
    const int width = right - kBandLeft;
    const int height = band_->heightForWidth(width);
    band_->setGeometry(kBandLeft, kBandTop, width, height);
    const int below = control ? score->geometry().bottom() + 1 : 0;
    form_.setPanelHeight(std::max(kBandTop + height, below) + kBandBottomMargin);
}

// Ctrl+C on a grid: the type's whole pattern as the grids show it, most
// significant byte first, bytes a blank apart, as the companion takes and
// prints BITS; with no type, or cells not all bits, the grid's own copy.
void Lesson::copyPattern() const {
    QGuiApplication::clipboard()->setText(QString::fromStdString(screenBits(grids_, typeSize(type()))));
}

void Lesson::refresh() {
    const int t = type();
    const int n = typeSize(t);
    paintFields();

    view_.type = t;
    view_.learning = learning();
    view_.separator = form_.decimalSeparator();
    // The lines describe only bits on screen: control mode hides every grid,
    // and they stay hidden back in learning mode until a type is chosen.
    bool onScreen = isType(t);
    for (int k = 1; k <= n; ++k) onScreen = onScreen && grids_.isVisible(k);
    const ShownBytes cells = readShownBytes(grids_, n);
    view_.shown = onScreen ? cells : ShownBytes{};
    if (converted_ && (converted_->type != t || converted_->shown.hold != cells.hold || converted_->shown.bytes != cells.bytes))
        converted_.reset();
    view_.typed = converted_ ? std::optional<std::string>(converted_->text) : std::nullopt;
    view_.revealed = view_.learning || control_ == Control::Answer || control_ == Control::Right;

    for (int k = 1; k <= kGridCount; ++k) {
        QLabel* label = byteLabels_[static_cast<size_t>(k - 1)];
        const bool visible = k <= n && grids_.isVisible(k);
        label->setVisible(visible);
        if (!visible) continue;
        int byte = 0;
        bool whole = true;
        for (int c = 0; c < kGridColumns && whole; ++c) {
            const std::string cell = grids_.cellText(k, c);
            whole = cell == "0" || cell == "1";
            byte = byte << 1 | (cell == "1" ? 1 : 0);
        }
        label->setText(text(explain::byteCaption(k - 1, whole ? std::optional<uint8_t>(static_cast<uint8_t>(byte)) : std::nullopt)));
    }
    const bool floating = isType(t) && typeKind(t) == TypeKind::Floating && grids_.isVisible(n);
    legend_->setVisible(floating);
    // Right-aligned under StringGrid1, which the window opens scrolled to.
    const QRect first = gridWidget(form_, 1)->geometry();
    if (floating) legend_->move(first.right() + 1 - legend_->width(), kLegendTop);

    explain::Lines lines;
    const auto add = [&lines](explain::Lines more) {
        for (explain::Line& l : more) lines.push_back(std::move(l));
    };
    if (!isType(t)) {
        // Nothing shows for no type.
    } else if (!onScreen) {
        lines = {explain::hiddenCells()};
    } else if (!view_.learning && control_ == Control::Hidden) {
        lines = {explain::question()};
        if (unanswerable_) lines.push_back(explain::noTextGivesThese());
    } else if (!view_.learning && control_ == Control::Wrong) {
        if (mistake_) lines = {*mistake_};
    } else if (view_.shown.hold != CellsHold::Bytes) {
        lines = {explain::cellsStatus(*typeAt(t), view_.shown.hold)};
        add(notes_);
    } else {
        const Decoded d = decode(*typeAt(t), view_.shown.bytes);
        if (!view_.learning && control_ == Control::Answer) {
            lines.push_back(explain::answerLine(answerFor(t, view_.shown)));
            if (mistake_) lines.push_back(*mistake_);
        }
        add(explain::meaningLines(d, view_.separator));
        if (view_.typed) add(explain::errorLines(d, *view_.typed, view_.separator));
        if (!view_.learning && control_ == Control::Right && view_.typed)
            if (const std::optional<explain::Line> w = explain::rightButWraps(*typeAt(t), *view_.typed)) lines.push_back(*w);
        lines.push_back(acceptedFor(t, view_.shown));
        add(notes_);
    }
    view_.lines = lines;
    const LineText l1 = joined(lines, false), l2 = joined(lines, true);
    view_.line1 = l1.whole;
    view_.line2 = l2.whole;
    layOut();  // the answer button first: the band's width follows it
    // One row a line, each wrapped onto the rows it needs. The numbers that
    // store the bits are said in "Разбор числа": with them the band would
    // not fit a small screen at twice the scale.
    QStringList wholes, briefs, spoken;
    for (const explain::Line& l : lines) {
        if (l.kind == explain::LineKind::Accepted) continue;
        wholes << text(l.full());
        briefs << text(l.text);
        spoken << text(explain::spoken(l));
    }
    band_->setLines(wholes, briefs, spoken);
    emit changed();
}

bool Lesson::eventFilter(QObject* watched, QEvent* event) {
    const auto gridOf = [this](QObject* o) -> int {
        for (int k = 1; k <= kGridCount; ++k) {
            QTableWidget* g = gridWidget(form_, k);
            if (o == g || o == g->viewport()) return k;
        }
        return 0;
    };
    if (watched == form_.Panel1) {
        if (event->type() == QEvent::Resize) layOut();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const int k = gridOf(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (k != 0 && watched != form_.Edit1 && mouse->button() == Qt::LeftButton) {
            const QModelIndex cell = gridWidget(form_, k)->indexAt(mouse->position().toPoint());
            if (cell.isValid()) guard_([this, k, column = cell.column()] { flip(k, column); });
        }
        return false;  // the grid still takes the focus and moves its current cell
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = (key->modifiers() & Qt::ControlModifier) != 0;
    if (ctrl && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
        (watched == form_.Edit1 || gridOf(watched) != 0)) {
        const StepDirection d = key->key() == Qt::Key_Up ? StepDirection::Up : StepDirection::Down;
        guard_([this, d] { step(d); });
        return true;
    }
    const int k = gridOf(watched);
    if (k != 0 && key->matches(QKeySequence::Copy) && isType(type()) && readShownBytes(grids_, typeSize(type())).hold == CellsHold::Bytes &&
        grids_.isVisible(k)) {
        copyPattern();
        return true;
    }
    if (k != 0 && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        const QModelIndex cell = gridWidget(form_, k)->currentIndex();
        const int column = cell.isValid() ? cell.column() : 0;
        guard_([this, k, column] { flip(k, column); });
        return true;
    }
    return false;
}

}  // namespace bitlayout::ui
