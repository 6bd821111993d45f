// Control mode's score and its list of exercises, through the real
// widgets: each exercise counted once, by its first verdict; the answers
// in the list only once revealed; cleared when the mode changes; the list
// reached from the keyboard and read item by item.
#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include "ui/lesson.h"
#include "ui/score_board.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::ui::ScoreBoard;

namespace {

ScoreBoard& board(Program& p) { return *p.form1.lesson()->scoreBoard(); }
QString score(Program& p) { return board(p).button()->text(); }

QStringList items(Program& p) {
    QStringList out;
    if (!board(p).window()) return out;
    const QListWidget* list = board(p).window()->list();
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The window's exercises from its first seed, as `bitlayout-cli exercise --count 4 --answers` prints them.
struct Drawn {
    int type;
    const char* bits;
    const char* answer;  // nullptr: no text gives the bits
};
constexpr Drawn kDrawn[] = {
    {0, "00010001 01011100 00001001 01001000", "1.73578e-28"},
    {2, "00001000 01010011 00111110 11001111 10010111 10111110 10101111 11011000", "1.4571686042377653e-268"},
    {5, "11000011", "-61"},
    {3, "10000110 01001100 01000111 11010010 11011110 11100000 00111101 01001110 00001010 10100110", nullptr},
};

void draw(Program& p, int n) {
    p.click(p.form1.Button2);
    QCOMPARE(p.form1.ComboBox1->currentIndex(), kDrawn[n].type);
}

}  // namespace

class TestScore : public QObject {
    Q_OBJECT

private slots:
    void countsEachExerciseByItsFirstVerdict();
    void listsAnswersOnlyOnceRevealed();
    void clearedWhenTheModeChanges();
    void listIsReachedAndReadFromTheKeyboard();
};

void TestScore::countsEachExerciseByItsFirstVerdict() {
    Program p;
    QVERIFY(board(p).button()->isHidden());
    p.form1.N2->trigger();
    QVERIFY(board(p).button()->isVisible());
    QCOMPARE(score(p), QStringLiteral("Верно: 0 из 0"));
    draw(p, 0);
    QCOMPARE(score(p), QStringLiteral("Верно: 0 из 0"));  // drawn, not yet met
    p.convert(QStringLiteral("1"));
    QCOMPARE(score(p), QStringLiteral("Верно: 0 из 1"));
    p.convert(p.local(kDrawn[0].answer));  // right at the second go: listed, not counted
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    QCOMPARE(score(p), QStringLiteral("Верно: 0 из 1"));
    draw(p, 1);
    p.convert(p.local(kDrawn[1].answer));
    p.convert(p.local(kDrawn[1].answer));  // checked again: still one exercise
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 2"));
    draw(p, 2);
    p.click(p.form1.lesson()->answerButton());  // given up: counted, not right
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 3"));
    p.convert(QStringLiteral("-61"));
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 3"));
    draw(p, 3);
    p.convert(QStringLiteral("5"));
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 4"));
    // With no type there is no exercise and no verdict.
    p.select(-1);
    p.convert(QStringLiteral("abc"));
    QCOMPARE(p.lastError(), QStringLiteral("Тип данных не выбран."));
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 4"));
}

void TestScore::listsAnswersOnlyOnceRevealed() {
    Program p;
    p.form1.N2->trigger();
    board(p).openList();
    QVERIFY(board(p).window());
    QCOMPARE(board(p).window()->scoreLabel()->text(), QStringLiteral("Верно: 0 из 0"));
    draw(p, 0);
    p.convert(QStringLiteral("1"));
    const QString single = QStringLiteral("1. Single %1: ").arg(QString::fromLatin1(kDrawn[0].bits));
    QCOMPARE(items(p), QStringList{single + QStringLiteral("неверно «1»")});
    p.convert(p.local(kDrawn[0].answer));
    const QString answer = p.local(kDrawn[0].answer);
    QCOMPARE(items(p).value(0), single + QStringLiteral("неверно «1», верно «%1»; ответ: %1").arg(answer));
    draw(p, 1);
    draw(p, 2);  // the Double skipped: never met, never listed
    p.convert(QStringLiteral("-62"));
    QCOMPARE(items(p).value(1), QStringLiteral("2. ShortInt 11000011: неверно «-62»"));
    p.click(p.form1.lesson()->answerButton());
    QCOMPARE(items(p).value(1), QStringLiteral("2. ShortInt 11000011: неверно «-62», ответ показан; ответ: -61"));
    draw(p, 3);
    p.convert(QStringLiteral("5"));
    QCOMPARE(items(p).size(), 3);
    QVERIFY2(!items(p).value(2).contains(QStringLiteral("ответ")), qPrintable(items(p).value(2)));
    p.click(p.form1.lesson()->answerButton());
    QVERIFY2(items(p).value(2).contains(QStringLiteral("ответ показан; ответ: — Это ненормализованное число")), qPrintable(items(p).value(2)));
    QCOMPARE(board(p).window()->scoreLabel()->text(), QStringLiteral("Верно: 0 из 3"));
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    QVERIFY(p.form1.grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/score-main.png")));
    QVERIFY(QTest::qWaitForWindowExposed(board(p).window()));
    QVERIFY(board(p).window()->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/score-list.png")));
}

void TestScore::clearedWhenTheModeChanges() {
    Program p;
    p.form1.N2->trigger();
    draw(p, 0);
    p.convert(p.local(kDrawn[0].answer));
    board(p).openList();
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 1"));
    p.form1.N1->trigger();
    QVERIFY(board(p).button()->isHidden());
    QVERIFY(!board(p).action()->isEnabled());
    QVERIFY(!board(p).window()->isVisible());
    // Learning mode keeps no score: "Перевод" is no verdict.
    p.select(0);
    p.convert(QStringLiteral("1"));
    p.form1.N2->trigger();
    QCOMPARE(score(p), QStringLiteral("Верно: 0 из 0"));
    QVERIFY(items(p).isEmpty());
    // The cells learning mode left, hidden by control mode, were never an exercise on screen.
    p.convert(QStringLiteral("1"));
    QCOMPARE(score(p), QStringLiteral("Верно: 0 из 0"));
    // Choosing the type shows them: now they count.
    p.select(-1);
    p.select(0);
    p.convert(QStringLiteral("1"));
    QCOMPARE(score(p), QStringLiteral("Верно: 1 из 1"));
}

void TestScore::listIsReachedAndReadFromTheKeyboard() {
    Program p;
    p.form1.N2->trigger();
    draw(p, 0);
    p.convert(QStringLiteral("1"));
    draw(p, 1);
    p.convert(QStringLiteral("2"));
    // Tab reaches the score after "Показать ответ"; Enter on it opens the list with the focus on the last exercise.
    p.form1.lesson()->answerButton()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), board(p).button());
    QCOMPARE(board(p).button()->accessibleName(), QStringLiteral("Верно: 0 из 2"));
    QTest::keyClick(board(p).button(), Qt::Key_Return);
    QListWidget* list = board(p).window()->list();
    QVERIFY(QTest::qWaitForWindowExposed(board(p).window()));
    QApplication::setActiveWindow(board(p).window());
    QVERIFY(QTest::qWaitForWindowActive(board(p).window()));
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentRow(), 0);
    // Read as a list of real items, each by its spoken form: the bytes in hex, not 32 digits.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::List);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("упражнения с начала контроля"));
    QCOMPARE(a->childCount(), 2);
    const QString first = a->child(0)->text(QAccessible::Name);
    QCOMPARE(first, QStringLiteral("1. Single, байты 11 5C 09 48: неверно 1"));
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!board(p).window()->isVisible());
    // F3 opens it again from the main window.
    QApplication::setActiveWindow(&p.form1);
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    QTest::keyClick(&p.form1, Qt::Key_F3);
    QVERIFY(board(p).window()->isVisible());
}

QTEST_MAIN(TestScore)
#include "test_score.moc"
