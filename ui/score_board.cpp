#include "ui/score_board.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "explain/score_text.h"
#include "ui/Unit1.h"
#include "ui/beside_main.h"

namespace bitlayout::ui {

namespace {

// The window's size where the screen has room, and the least that still
// reads well beside the main window; the list scrolls.
constexpr QSize kWanted{520, 300};
constexpr QSize kLeast{260, 160};

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A top-level plain widget reads as a pane to screen readers; this one is
// a window of its own, named by its title.
QAccessibleInterface* scoreAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String("bitlayout::ui::ScoreWindow")) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

ScoreWindow::ScoreWindow(TForm1& form) : QWidget(&form, Qt::Window), score_(new QLabel(this)), list_(new QListWidget(this)) {
    static const bool accessible = (QAccessible::installFactory(scoreAccessible), true);
    (void)accessible;
    const explain::ScoreLabels& words = explain::scoreLabels();
    setObjectName(QStringLiteral("ScoreWindow"));
    setWindowTitle(utf8(words.title));
    score_->setObjectName(QStringLiteral("ScoreLine"));
    score_->setTextFormat(Qt::PlainText);
    score_->setWordWrap(true);  // on a small screen at a large scale the window may be narrow
    list_->setObjectName(QStringLiteral("ScoreList"));
    list_->setAccessibleName(utf8(words.list));
    // Each exercise wrapped onto the rows it needs, read item by item with the arrows.
    list_->setWordWrap(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(false);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSpacing(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(score_);
    layout->addWidget(list_, 1);
    resize(kWanted);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    new BesideMain(this, kWanted, kLeast);
    list_->setFocus();
}

void ScoreWindow::follow(const ControlScore& score) {
    const explain::Line line = explain::scoreLine(score.right(), score.count());
    score_->setText(utf8(line.text));
    const auto& exercises = score.exercises();
    const int before = list_->count();
    // The items already there change only at the end: the last one may
    // have gained a verdict, and a new one may follow.
    while (list_->count() > static_cast<int>(exercises.size())) delete list_->takeItem(list_->count() - 1);
    for (size_t i = 0; i < exercises.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const QString text = utf8(explain::exerciseEntry(number, exercises[i]).text);
        QListWidgetItem* item = list_->item(static_cast<int>(i));
        if (!item) item = new QListWidgetItem(list_);
        if (item->text() == text) continue;
        item->setText(text);
        item->setData(Qt::AccessibleTextRole, utf8(explain::spokenEntry(number, exercises[i])));
    }
    // A new exercise becomes the current item, in view.
    if (list_->count() > 0 && (list_->count() != before || !list_->currentItem())) {
        list_->setCurrentRow(list_->count() - 1);
        list_->scrollToItem(list_->currentItem());
    }
}

ScoreBoard::ScoreBoard(TForm1& form) : QObject(&form), form_(form) {
    const explain::ScoreLabels& words = explain::scoreLabels();
    button_ = new QPushButton(form.Panel1);
    button_->setObjectName(QStringLiteral("Score"));
    button_->setFlat(true);
    button_->setAutoDefault(true);  // Enter opens the list, as it presses the window's other buttons
    button_->setAccessibleDescription(utf8(words.opensList));
    button_->hide();
    connect(button_, &QPushButton::clicked, this, &ScoreBoard::openList);

    form.MODE1->addSeparator();
    action_ = form.MODE1->addAction(utf8(words.menuItem));
    action_->setObjectName(QStringLiteral("SCORE1"));
    action_->setShortcut(QKeySequence(Qt::Key_F3));
    action_->setShortcutContext(Qt::ApplicationShortcut);
    action_->setEnabled(false);
    connect(action_, &QAction::triggered, this, &ScoreBoard::openList);
    follow();
}

void ScoreBoard::clear() {
    score_.clear();
    follow();
}

void ScoreBoard::checked(int type, std::span<const uint8_t> bytes, const QString& text, bool right, std::optional<Answer> answer) {
    score_.checked(type, bytes, text.toStdString(), right, std::move(answer));
    follow();
}

void ScoreBoard::shown(int type, std::span<const uint8_t> bytes, const Answer& answer) {
    score_.shown(type, bytes, answer);
    follow();
}

void ScoreBoard::setControl(bool control) {
    button_->setVisible(control);
    action_->setEnabled(control);
    if (!control && window_) window_->close();
}

explain::Line ScoreBoard::scoreLine() const { return explain::scoreLine(score_.right(), score_.count()); }

void ScoreBoard::openList() {
    if (!action_->isEnabled()) return;
    if (!window_) {
        window_ = new ScoreWindow(form_);
        window_->follow(score_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->list()->setFocus();
}

void ScoreBoard::follow() {
    const QString text = utf8(scoreLine().text);
    button_->setText(text);
    button_->setAccessibleName(text);
    if (window_) window_->follow(score_);
    emit changed();
}

}  // namespace bitlayout::ui
