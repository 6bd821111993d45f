// Random sequences of user actions, each followed by a comparison of the
// whole window with a small reference model of the modes, the type
// selection, the buttons and the displays.
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <array>
#include <optional>
#include <random>

#include "core/program/convert.h"
#include "core/program/exercise.h"
#include "core/formats/integers.h"
#include "core/meaning/step.h"
#include "ui/explanation_window.h"
#include "ui/lesson.h"
#include "ui/meaning_line.h"
#include "ui_fixture.h"

using bitlayout::test::Program;

namespace {

// What the window should show, kept apart from the window's own code.
struct Model {
    // The starting values must equal the window's state at startup, since nothing is compared
    // before the first action has run on both sides.
    bool learning = true;
    int type = -1;
    // An empty string is a cell nobody has written yet, which is different from "0": it blocks a
    // control-mode check and a step, and it decides the meaning line. Row 0 is unused.
    std::array<std::array<QString, 8>, 11> cells{};  // [grid][column], grid 1..10
    // Slot 0 is unused. All ten grids count as shown until a type is selected or control mode
    // hides them.
    std::array<bool, 11> visible{false, true, true, true, true, true, true, true, true, true, true};
    QString labels;  // shown caption labels, as their numbers
    // This caption lasts only until the first switch to control mode. Coming back sets the other
    // spelling in learningMode(), and describe() compares the caption literally.
    QString button1 = QStringLiteral("Перевод");
    bool button2 = false;
    std::vector<QString> messages;
    std::vector<QString> errors;
    // Advances only in exercise(). One draw more or fewer than the window makes would put every
    // later exercise out of step.
    bitlayout::ProgramState random;  // the exercise sequence, drawn the same way
    // Control mode: whether the lines may show the value (after "Показать
    // ответ" or a right verdict).
    enum class Shown { Question, Answer, Right, Wrong } shown = Shown::Question;

    // Bytes in a value of the type, which is also the number of grids it shows, counted from grid
    // 1. No type (-1) gives 0, so loops over the grids simply do nothing.
    static int size(int t) {
        static const int sizes[] = {4, 6, 8, 10, 1, 1, 2, 2, 4};
        return t >= 0 && t < 9 ? sizes[t] : 0;
    }
    // Each digit is one label number, so type 2 shows labels 5, 7 and 8. Types 4 and 6 show none.
    static QString labelsOf(int t) {
        static const char* labels[] = {"37", "4", "578", "6789", "", "1", "", "2", "3"};
        return t >= 0 && t < 9 ? QString::fromLatin1(labels[t]) : QString();
    }
    // Cells keep their contents across a change of type. After a one-byte conversion, selecting
    // type 8 leaves grid 1 full and grids 2 to 4 as they were, possibly empty.
    void select(int t) {
        type = t;
        if (!learning) shown = Shown::Question;
        for (int k = 1; k <= 10; ++k) visible[static_cast<size_t>(k)] = k <= size(t);
        labels = labelsOf(t);
    }
    // Neither the grids nor the type is restored here: grids hidden by controlMode() stay hidden
    // until another type is selected.
    void learningMode() {
        if (learning) return;
        learning = true;
        shown = Shown::Question;
        button1 = QStringLiteral("PEREVOD");
        button2 = false;
        labels.clear();
    }
    // The type survives while its grids are hidden, so "type selected" and "grids visible" are
    // separate conditions that the other methods test separately.
    void controlMode() {
        if (!learning) return;
        learning = false;
        shown = Shown::Question;
        for (int k = 1; k <= 10; ++k) visible[static_cast<size_t>(k)] = false;
        button2 = true;
        button1 = QStringLiteral("Контроль");
        labels.clear();
    }
    void exercise() {
        const int t = static_cast<int>(bitlayout::NextRandom(random, 9));
        select(t);
        shown = Shown::Question;
        // The draw order is part of the expectation: one draw for the type, then one per cell,
        // grid 1 first and column 0 first. A one-byte type takes 1 + 8 = 9 draws.
        for (int k = 1; k <= size(t); ++k)
            for (int c = 0; c < 8; ++c)
                cells[static_cast<size_t>(k)][static_cast<size_t>(c)] = bitlayout::NextRandom(random, 2) ? "1" : "0";
    }
    void button1Pressed(const QString& text, bitlayout::DecimalSeparator sep) {
        const std::string utf8 = text.toStdString();
        // Without a type, control mode reports an error and learning mode does nothing. Both are
        // settled before conversion, so a bad text adds no second error.
        if (!learning && type < 0) {
            errors.push_back(QStringLiteral("Тип данных не выбран."));
            return;
        }
        if (type < 0) return;
        const bitlayout::Conversion c = bitlayout::convert({type, utf8, sep});
        // A refused text leaves the cells and the shown state as they were.
        if (c.status != bitlayout::ConversionStatus::Ok) {
            errors.push_back(QString::fromStdString(bitlayout::conversionMessage(c.status, utf8)) + ".");
            return;
        }
        const int n = size(type);
        if (learning) {
            // Byte i goes to grid i + 1 and bit b to column 7 - b, so the highest bit is on the
            // left. A byte of 0x05 gives 00000101, with ones in columns 5 and 7.
            for (int i = 0; i < n; ++i)
                for (int b = 0; b < 8; ++b)
                    cells[static_cast<size_t>(i + 1)][static_cast<size_t>(7 - b)] = (c.bytes[static_cast<size_t>(i)] >> b) & 1 ? "1" : "0";
            return;
        }
        // The check runs from grid 1 and from the rightmost column, and ends at the first cell
        // that decides it. The order shows in the result: a wrong bit met before an empty cell
        // gives a verdict, an empty cell met first gives an error.
        for (int i = 0; i < n; ++i)
            for (int b = 0; b < 8; ++b) {
                const QString& cell = cells[static_cast<size_t>(i + 1)][static_cast<size_t>(7 - b)];
                if (cell.isEmpty()) {
                    errors.push_back(QStringLiteral("'' is not a valid integer value."));
                    return;
                }
                if ((cell == QLatin1String("1")) != (((c.bytes[static_cast<size_t>(i)] >> b) & 1) != 0)) {
                    messages.push_back(QStringLiteral("Вы ответили неправильно!"));
                    // A revealed answer stays revealed after a wrong verdict. From any other
                    // state, including Right, a wrong verdict withdraws the value again.
                    if (shown != Shown::Answer) shown = Shown::Wrong;
                    return;
                }
            }
        messages.push_back(QStringLiteral("Вы ответили правильно!"));
        shown = Shown::Right;
    }
    QString& cell(int k, int c) { return cells[static_cast<size_t>(k)][static_cast<size_t>(c)]; }
    // A click on a cell: learning mode flips a bit of the type's visible grids.
    void flip(int k, int c) {
        // The size test matters before a type is selected, when all grids are visible but belong
        // to no value. The visibility test matters after a return from control mode.
        if (!learning || k > size(type) || !visible[static_cast<size_t>(k)]) return;
        // An empty cell becomes "1", as a "0" does.
        cell(k, c) = cell(k, c) == QLatin1String("1") ? "0" : "1";
        ++flips;
    }
    // Count only the actions that really changed cells, for the coverage checks at the end of the
    // test.
    int flips = 0, steps = 0;
    // Ctrl+Up / Ctrl+Down: learning mode, a whole value in the cells.
    void step(bitlayout::StepDirection d) {
        const int n = size(type);
        // Testing the last grid is enough, because a type's grids are shown and hidden together.
        // The test for n == 0 comes first, so that slot 0 is never consulted.
        if (!learning || n == 0 || !visible[static_cast<size_t>(n)]) return;
        std::array<uint8_t, 10> bytes{};
        for (int k = 1; k <= n; ++k)
            for (int c = 0; c < 8; ++c) {
                // One empty cell cancels the step before anything is written back.
                if (cell(k, c).isEmpty()) return;
                // Inverse of the mapping in button1Pressed(): column 0 is 0x80 and column 5 is
                // 0x04.
                if (cell(k, c) == QLatin1String("1")) bytes[static_cast<size_t>(k - 1)] |= static_cast<uint8_t>(0x80 >> c);
            }
        const bitlayout::Step s = bitlayout::stepValue(type, bytes, d);
        if (s.outcome != bitlayout::StepOutcome::Stepped) return;
        for (int k = 1; k <= n; ++k)
            for (int c = 0; c < 8; ++c) cell(k, c) = (s.bytes[static_cast<size_t>(k - 1)] & (0x80 >> c)) ? "1" : "0";
        ++steps;
    }
    void showAnswer() {
        if (!learning) shown = Shown::Answer;
    }
    // What the first meaning line must start with, where the model knows it:
    // the line itself, or it and a note after " · " (that no text gives an
    // exercise's bits, why a text was refused, why nothing stepped).
    std::optional<QString> line1() const {
        // An empty string demands an empty line, while std::nullopt means the model does not know
        // the exact text. Callers must keep the two apart.
        if (type < 0) return QString();
        if (!visible[static_cast<size_t>(size(type))]) return QStringLiteral("Ячейки скрыты: выберите тип данных, чтобы их показать.");
        if (!learning && shown == Shown::Question) return QStringLiteral("Какое число хранят эти биты?");
        // After a reveal or a verdict the wording depends on the value, so nothing is demanded of
        // it here.
        if (!learning) return std::nullopt;
        int empty = 0;
        for (int k = 1; k <= size(type); ++k)
            for (int c = 0; c < 8; ++c) empty += cells[static_cast<size_t>(k)][static_cast<size_t>(c)].isEmpty() ? 1 : 0;
        // Must precede the partial case, which would also match. For a four-byte type 32 empty
        // cells mean "empty", and 1 to 31 mean an incomplete value.
        if (empty == 8 * size(type)) return QStringLiteral("Ячейки пусты.");
        static const char* names[] = {"Single", "Real", "Double", "Extended", "Byte", "ShortInt", "Word", "Integer", "LongInt"};
        if (empty > 0) return QStringLiteral("Ячейки не хранят полного значения типа %1.").arg(QLatin1String(names[type]));
        return std::nullopt;
    }
    // Learning mode, whole cells: the line reads them as a value, or says
    // that they hold none, or what did not fit.
    bool readsAValue(const QString& line) const {
        return line.startsWith(QStringLiteral("значение: ")) || line.contains(QStringLiteral(" не помещается в "));
    }
    // Whether the second line (the fields) may show anything.
    bool fieldsMayShow() const {
        // Wrong is left out on purpose of the rule: after a wrong verdict the fields must stay
        // hidden, as they do while the question is open.
        return type >= 0 && visible[static_cast<size_t>(size(type))] && (learning || shown == Shown::Answer || shown == Shown::Right);
    }
};

// Both overloads must build the same text piece by piece, since the test compares the results as
// whole strings. A new item has to be added to both.
QString describe(const Program& p) {
    QString s = p.visibleGrids() + " labels " + p.shownLabels() + " b1 " + p.form1.Button1->text() + " b2 " +
                (p.form1.Button2->isHidden() ? "hidden" : "shown") + " mode " + (p.form1.N1->isChecked() ? "1" : "2");
    for (int k = 1; k <= 10; ++k) s += " " + p.row(k);
    s += QStringLiteral(" answer ") + (p.form1.lesson()->answerButton()->isHidden() ? "hidden" : "shown");
    return s;
}

QString describe(const Model& m) {
    QString grids, s;
    for (int k = 1; k <= 10; ++k) grids += m.visible[static_cast<size_t>(k)] ? "1" : "0";
    s = grids + " labels " + m.labels + " b1 " + m.button1 + " b2 " + (m.button2 ? "shown" : "hidden") + " mode " +
        (m.learning ? "1" : "2");
    for (int k = 1; k <= 10; ++k) {
        s += " ";
        for (int c = 0; c < 8; ++c) s += m.cells[static_cast<size_t>(k)][static_cast<size_t>(c)];
    }
    // The model keeps no field for the answer button, as its visibility follows from the mode
    // alone.
    s += QStringLiteral(" answer ") + (m.learning ? "hidden" : "shown");
    return s;
}

}  // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void randomSessionsMatchTheModel();
};

// Each round picks an action, performs it on the real window and on the model, then compares the
// two. An action with no model call is thereby required to change nothing.
void TestModel::randomSessionsMatchTheModel() {
    Program p;
    Model m;
    // The fixed seed makes a failure repeatable with the same standard library. Changing the
    // ranges, the texts or the number of draws shifts the whole sequence after it.
    std::mt19937 rng(20261222);
    // Taken from the window, so that the fractional texts use the separator its conversion
    // expects.
    const QString sep = QString::fromStdString(std::string(p.form1.decimalSeparator().text()));
    const QStringList texts = {
        "5", "-1", "300", "$FF", "-128", " 42", "42 ", "", "abc", "0", "1", "2147483647", "-2147483648",
        "1" + sep + "5", "0" + sep + "1", "-0", "1e39", "1e-50", "3e-39", "1" + sep + "8e38", sep, "1e4999",
        "1" + sep + "73578e-28", "65536", "$80000000", "пять", "1;5",
    };
    constexpr int kEvents = 10000;
    for (int event = 0; event < kEvents; ++event) {
        // The ranges below are weights in percent: 36 to 73, for instance, gives Button1 38 of 100
        // events.
        const int what = std::uniform_int_distribution<int>(0, 99)(rng);
        QString action;
        if (what < 8) {
            action = "N1";
            p.form1.N1->trigger();
            m.learningMode();
        } else if (what < 16) {
            action = "N2";
            p.form1.N2->trigger();
            m.controlMode();
        } else if (what < 36) {
            // -1 clears the selection, which in the model hides all grids and labels.
            const int t = std::uniform_int_distribution<int>(-1, 8)(rng);
            action = QStringLiteral("select %1").arg(t);
            p.select(t);
            // Selecting the selected item again changes nothing at all.
            if (t != m.type) m.select(t);
        } else if (what < 74) {
            const QString text = texts[std::uniform_int_distribution<int>(0, static_cast<int>(texts.size()) - 1)(rng)];
            action = "Button1 '" + text + "'";
            p.convert(text);
            m.button1Pressed(text, p.form1.decimalSeparator());
        } else if (what < 80) {
            const int kind = std::uniform_int_distribution<int>(0, 3)(rng);
            // The grid number runs to one past the type's size, capped at 10. Type 0 with four
            // grids draws 1 to 5, and no type draws only 1.
            if (kind < 2) {
                // Mostly the type's own grids, sometimes any.
                const int k = std::uniform_int_distribution<int>(1, std::max(1, std::min(10, Model::size(m.type) + 1)))(rng);
                const int c = std::uniform_int_distribution<int>(0, 7)(rng);
                action = QStringLiteral("flip %1 %2").arg(k).arg(c);
                QTableWidget* g = p.grid(k);
                if (!g->isVisible()) continue;  // not on screen: nothing to click
                QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  g->visualRect(g->model()->index(0, c)).center());
                m.flip(k, c);
            } else {
                const bool up = kind == 2;
                action = up ? "Ctrl+Up" : "Ctrl+Down";
                QTest::keyClick(p.form1.Edit1, up ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
                m.step(up ? bitlayout::StepDirection::Up : bitlayout::StepDirection::Down);
            }
        } else if (what < 94) {
            // The model can stand in for the window here, because the previous comparison has
            // shown that they agree on Button2.
            if (!m.button2) continue;
            action = "Button2";
            p.click(p.form1.Button2);
            m.exercise();
        } else if (what < 95) {
            action = "types window";
            p.openAndClose(p.form1.TYPES1);
        } else if (what < 96) {
            action = "about window";
            p.openAndClose(p.form1.N3);
        } else if (what < 97) {
            // "Разбор" opens beside the window, or closes again; it changes nothing.
            action = "Разбор";
            // The explanation pointer is tested before use, since there may be no such window yet.
            if (p.form1.lesson()->explanation() && p.form1.lesson()->explanation()->isVisible())
                p.form1.lesson()->explanation()->close();
            else
                QTest::keyClick(p.form1.Edit1, Qt::Key_F1);
        } else {
            action = "Показать ответ";
            QPushButton* answer = p.form1.lesson()->answerButton();
            if (answer->isHidden()) continue;
            p.click(answer);
            m.showAnswer();
        }
        const QString got = describe(p), want = describe(m);
        // Stops at the first difference, as later ones would mostly follow from it. The arg() call
        // with several strings fills them in one pass, so a percent sign in a text is not taken
        // for a placeholder.
        if (got != want) QFAIL(qPrintable(QStringLiteral("event %1 (%2):\n got  %3\n want %4").arg(event).arg(action, got, want)));
        // An action adds at most one message or error to the model, so comparing the counts and
        // the last text after each event covers them all.
        QCOMPARE(p.messages.shown.size(), m.messages.size());
        if (p.errors.shown.size() != m.errors.size()) QFAIL(qPrintable(QStringLiteral("event %1 (%2): error %3").arg(event).arg(action, p.lastError())));
        if (!m.messages.empty()) QCOMPARE(p.lastMessage(), m.messages.back());
        if (!m.errors.empty()) QCOMPARE(p.lastError(), m.errors.back());
        const bitlayout::ui::Lesson& lesson = *p.form1.lesson();
        // An empty expectation must match exactly. Otherwise a line consisting of just the
        // separator and a note would pass.
        if (const std::optional<QString> line1 = m.line1())
            if (lesson.view().line1 != *line1 && (line1->isEmpty() || !lesson.view().line1.startsWith(*line1 + QStringLiteral(" · "))))
                QFAIL(qPrintable(QStringLiteral("event %1 (%2): line 1 '%3', want '%4'").arg(event).arg(action, lesson.view().line1, *line1)));
        // The optional is tested for presence, not for empty text: this applies just when learning
        // mode has a type with visible, completely filled cells.
        if (m.learning && m.type >= 0 && !m.line1() && !m.readsAValue(lesson.view().line1))
            QFAIL(qPrintable(QStringLiteral("event %1 (%2): line 1 '%3' reads no value").arg(event).arg(action, lesson.view().line1)));
        if (!m.fieldsMayShow())
            for (const bitlayout::explain::Line& l : lesson.view().lines)
                if (l.kind == bitlayout::explain::LineKind::Value || l.kind == bitlayout::explain::LineKind::Field)
                    QFAIL(qPrintable(QStringLiteral("event %1 (%2): the lines reveal '%3'").arg(event).arg(action, QString::fromStdString(l.text))));
        // "Разбор" shows no more than the lines do.
        if (const auto* w = lesson.explanation(); w && w->isVisible() && m.line1() && !m.line1()->isEmpty() &&
                                                   w->text().trimmed() != lesson.view().line1)
            QFAIL(qPrintable(QStringLiteral("event %1 (%2): the explanation reveals '%3'").arg(event).arg(action, w->text())));
    }
    // The session reached both verdicts and plenty of errors.
    QVERIFY(std::count(m.messages.begin(), m.messages.end(), QStringLiteral("Вы ответили правильно!")) > 10);
    // These minimums keep the test from passing on a session that hardly reached the cases. A new
    // seed or new weights must still meet them.
    QVERIFY(std::count(m.messages.begin(), m.messages.end(), QStringLiteral("Вы ответили неправильно!")) > 100);
    QVERIFY(m.errors.size() > 100);
    QVERIFY(m.flips > 20);
    QVERIFY(m.steps > 20);
}

// Supplies main() and runs the private slots as tests. The .moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestModel)
#include "test_model.moc"
