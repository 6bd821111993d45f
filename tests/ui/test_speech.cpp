// What a screen reader is told: each change a person would notice, once,
// in the order the lines are read, from the notification the window keeps
// for it; nothing while a box or a menu stands over the window; and the
// focus kept quiet while the keyboard moves through the menus.
#include <QDialog>
#include <QMenuBar>
#include <QTest>

#include "ui/announcer.h"
#include "ui/lesson.h"
#include "ui/menu_focus.h"
#include "ui_fixture.h"

using bitlayout::test::Program;

namespace {

// What the window announced, and boxes closing, in order. (The offscreen
// platform has no accessibility bridge, so the announcer's own signal
// stands for the notification a reader hears.)
struct Heard {
    QStringList announcements;
    QStringList log;
};
Heard* heard = nullptr;

void listen(Program& p) {
    QObject::connect(p.form1.lesson()->announcer(), &bitlayout::ui::Announcer::announced, [](const QString& text) {
        heard->announcements << text;
        heard->log << QStringLiteral("said: ") + text;
    });
}

// A verdict box that stays open a while, as a student reads it.
class SlowBox final : public bitlayout::MessageDisplay {
public:
    void showMessage(std::string_view) override {
        QDialog box;
        QTimer::singleShot(300, &box, &QDialog::accept);
        box.exec();
        heard->log << QStringLiteral("box closed");
    }
};

// Waits for the next announcement and returns it; fails on a second one.
QString next(Heard& h, int before) {
    if (!QTest::qWaitFor([&] { return h.announcements.size() > before; }, 3000)) return QStringLiteral("(nothing)");
    QTest::qWait(bitlayout::ui::Announcer::kAfterBoxMs + 100);  // room for a repeat, which must not come
    if (h.announcements.size() != before + 1) return QStringLiteral("(said %1 times)").arg(h.announcements.size() - before);
    return h.announcements.back();
}

// Each text appears in `said`, after the one before it.
bool inOrder(const QString& said, const QStringList& texts) {
    qsizetype at = 0;
    for (const QString& t : texts) {
        at = said.indexOf(t, at);
        if (at < 0) return false;
        at += t.size();
    }
    return true;
}

}  // namespace

class TestSpeech : public QObject {
    Q_OBJECT

private slots:
    void init() { heard = new Heard; }
    void cleanup() {
        delete heard;
        heard = nullptr;
    }
    void eachChangeSaidOnceInOrder();
    void waitsForTheBoxToClose();
    void menusKeepTheFocusQuiet();
};

void TestSpeech::eachChangeSaidOnceInOrder() {
    Program p;
    listen(p);
    Heard& h = *heard;
    p.select(2);  // Double
    int n = static_cast<int>(h.announcements.size());
    p.convert(p.local("0.1"));
    QString said = next(h, n++);
    QVERIFY2(inOrder(said, {QStringLiteral("значение: ") + p.local("0.1000000000000000055") + QStringLiteral(" и ещё 36 цифр"),
                            QStringLiteral("больше введённого"), QStringLiteral("класс: нормализованное число")}),
             qPrintable(said));
    QVERIFY2(!said.contains(QLatin1Char('^')) && !said.contains(QStringLiteral("…")), qPrintable(said));

    // A flip: the bit, then the new value.
    p.grid(1)->setFocus();
    QTest::keyClick(p.grid(1), Qt::Key_Space);
    said = next(h, n++);
    QVERIFY2(inOrder(said, {QStringLiteral("байт 0, бит 7: 0."), QStringLiteral("значение: ")}), qPrintable(said));

    // A step: the new value, then the gap in words.
    QTest::keyClick(p.grid(1), Qt::Key_Up, Qt::ControlModifier);
    said = next(h, n++);
    QVERIFY2(inOrder(said, {QStringLiteral("значение: "), QStringLiteral("шаг плюс два в степени минус пятьдесят шесть")}),
             qPrintable(said));

    p.form1.N2->trigger();
    QCOMPARE(next(h, n++), QStringLiteral("режим: контроль."));

    // A new exercise: its type, then the question.
    p.click(p.form1.Button2);
    said = next(h, n++);
    QVERIFY2(inOrder(said, {QStringLiteral("упражнение: тип "), QStringLiteral("Какое число хранят эти биты?")}), qPrintable(said));

    // A wrong verdict: the box, then the line beside it and the score, in one utterance.
    p.convert(QStringLiteral("77"));
    QCOMPARE(p.messages.shown.size(), size_t{1});
    said = next(h, n++);
    QVERIFY2((said.startsWith(QStringLiteral("Похоже")) || said.startsWith(QStringLiteral("Ответ не совпадает с этими битами."))) &&
                 said.endsWith(QStringLiteral(" Верно: 0 из 1.")),
             qPrintable(said));

    p.click(p.form1.lesson()->answerButton());
    said = next(h, n++);
    QVERIFY2(said.startsWith(QStringLiteral("ответ: ")), qPrintable(said));

    // A refused text: why, once.
    p.form1.N1->trigger();
    QCOMPARE(next(h, n++), QStringLiteral("режим: обучение."));
    p.select(4);  // Byte
    p.convert(QStringLiteral("x"));
    said = next(h, n++);
    QVERIFY2(said.startsWith(QStringLiteral("Не целое число: Byte принимает")), qPrintable(said));
}

void TestSpeech::waitsForTheBoxToClose() {
    Program p;
    listen(p);
    SlowBox box;
    p.form1.setDisplays(&box, &p.errors);
    p.form1.N2->trigger();
    p.click(p.form1.Button2);
    // Asked for before the first was said, the mode and the exercise are one utterance, in order.
    QTRY_COMPARE(heard->announcements.size(), 1);
    QVERIFY(inOrder(heard->announcements.first(), {QStringLiteral("режим: контроль."), QStringLiteral("упражнение: тип ")}));
    heard->log.clear();
    p.convert(QStringLiteral("77"));
    QTRY_COMPARE_WITH_TIMEOUT(heard->log.size(), 2, 3000);
    QCOMPARE(heard->log.first(), QStringLiteral("box closed"));
    QVERIFY2(heard->log.last().startsWith(QStringLiteral("said: ")), qPrintable(heard->log.last()));
}

void TestSpeech::menusKeepTheFocusQuiet() {
    Program p;
    QVERIFY(!bitlayout::ui::focusHeldBack(p.form1.Edit1));
    p.form1.menuBar()->setActiveAction(p.form1.MODE1->menuAction());
    QTRY_VERIFY(p.form1.MODE1->isVisible());
    // Between two menus Qt reports the window's focus: not told while the menus are in use.
    QVERIFY(bitlayout::ui::focusHeldBack(p.form1.Edit1));
    QVERIFY(bitlayout::ui::focusHeldBack(p.grid(1)));
    QVERIFY(!bitlayout::ui::focusHeldBack(p.form1.MODE1));  // the menu itself is told
    QVERIFY(!bitlayout::ui::focusHeldBack(p.form1.menuBar()));
    p.form1.MODE1->close();
    p.form1.menuBar()->setActiveAction(nullptr);
    QTRY_VERIFY(!bitlayout::ui::focusHeldBack(p.form1.Edit1));
}

QTEST_MAIN(TestSpeech)
#include "test_speech.moc"
