// "Арифметика": one operation in the main window's type, worked from the
// keyboard; the bits in the grids' colours, both results where they differ,
// a refused text said in the window; placed beside the main window at every
// scale (ctest runs this at 1, and at 1.5 and 2 on a 1366 x 768 screen).
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTest>
#include <QTextBrowser>

#include "explain/calc_text.h"
#include "explain/spoken.h"
#include "ui/announcer.h"
#include "ui/arithmetic_window.h"
#include "ui/bit_fields.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::ui::ArithmeticWindow;

class TestArithmetic : public QObject {
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void refusedTextsAreSaidInTheWindow_data();
    void refusedTextsAreSaidInTheWindow();
    void followsTheSelectedType();
    void keyboardComplete();
    void standsBesideTheMainWindow();
};

namespace {

constexpr int kSingle = 0, kDouble = 2, kByte = 4;

QString screenName(const QWidget* w) {
    const QSize s = w->screen()->size();
    return QStringLiteral("%1x%2-scale-%3-%4")
        .arg(s.width())
        .arg(s.height())
        .arg(QString::fromLatin1(qgetenv("QT_SCALE_FACTOR")), QString::fromLatin1(qgetenv("LC_ALL")));
}

// The window's picture, named by what it shows, the screen, the scale, the
// locale and the case.
void save(QWidget* w, const char* what) {
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    QStringList name{QStringLiteral("arithmetic")};
    if (*what) name << QString::fromLatin1(what);
    name << screenName(w);
    if (const QString tag = QString::fromUtf8(QTest::currentDataTag()); !tag.isEmpty())
        name << QString(tag).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.+]+")), QStringLiteral("_"));
    w->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/") + name.join(QLatin1Char('-')) + QStringLiteral(".png"));
}

ArithmeticWindow* open(Program& p) {
    p.form1.findChild<QAction*>(QStringLiteral("ARITH1"))->trigger();
    auto* w = p.form1.findChild<ArithmeticWindow*>();
    if (w && !QTest::qWaitForWindowExposed(w)) qWarning("the arithmetic window was not shown");
    return w;
}

void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The operands typed, the operation chosen, and Enter in B.
void work(Program& p, ArithmeticWindow* w, const char* a, int op, const char* b, const char* c = "") {
    typeInto(w->a(), p.local(a));
    w->operation()->setCurrentIndex(op);
    typeInto(w->c(), p.local(c));
    typeInto(w->b(), p.local(b));
    QTest::keyClick(w->b(), Qt::Key_Return);
}

// The page's row of bits named `name`, as shown: the fields one blank apart.
QString row(const ArithmeticWindow* w, const QString& name) {
    const QStringList lines = w->page()->toPlainText().split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].trimmed() == name) return lines[i + 1].trimmed();
    return {};
}

// The texts and the operation (its place in the list: + - × ÷) of a case.
void operationColumns() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("a");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
}

QString word(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void TestArithmetic::operations_data() {
    operationColumns();
    QTest::addColumn<QStringList>("rows");  // name=bits, in order
    QTest::addColumn<QStringList>("said");  // lines the page holds
    QTest::addColumn<QStringList>("heard");  // what a voice says of it, in order
    const auto& w = bitlayout::explain::calcLabels();
    const QString a = word(w.a), b = word(w.b), c = word(w.c);
    QTest::newRow("Double 0.1 + 0.2 against 0.3")
        << kDouble << "0.1" << 0 << "0.2" << "0.3"
        << QStringList{a + "=0 01111111011 1001100110011001100110011001100110011001100110011010",
                       b + "=0 01111111100 1001100110011001100110011001100110011001100110011010",
                       word(w.result) + "=0 01111111101 0011001100110011001100110011001100110011001100110100",
                       c + "=0 01111111101 0011001100110011001100110011001100110011001100110011"}
        << QStringList{"0.1 + 0.2 ≠ 0.3: биты результата 00111111 11010011 00110011 00110011 00110011 00110011 00110011 "
                       "00110100, а 0.3 хранится как 00111111 11010011 00110011 00110011 00110011 00110011 00110011 00110011",
                       "Оба способа дают одни и те же биты."}
        << QStringList{"значение: 0.3000000000000000444", "ошибка операции", "0.1 плюс 0.2 не равно 0.3: другие биты"};
    // From the sweep's table: the 80-bit sum is a midpoint of Double.
    QTest::newRow("Double rounded twice")
        << kDouble << "0.12695312499999997" << 0 << "16383.999999999998" << ""
        << QStringList{word(w.inType) + "=0 10000001101 0000000000000000100000011111111111111111111111111111",
                       word(w.viaUnit) + "=0 10000001101 0000000000000000100000100000000000000000000000000000"}
        << QStringList{"Двойное округление: первое округление (до 64 бит) попало ровно в середину"}
        << QStringList{"значение: 16384.12695312499", "Способы дают разные биты", "Двойное округление"};
    QTest::newRow("Single: the two ways always agree")
        << kSingle << "0.1" << 0 << "0.2" << ""
        << QStringList{word(w.result) + "=0 01111101 00110011001100110011010"}
        << QStringList{word(bitlayout::explain::waysNote(bitlayout::TypeIndex::Single))}
        << QStringList{"значение: 0.3000000119209289550"};
    QTest::newRow("Byte 200 + 100 wraps")
        << kByte << "200" << 0 << "100" << ""
        << QStringList{a + "=11001000", b + "=01100100", word(w.result) + "=00101100"}
        << QStringList{"флаг переноса CF = 1: сумма без знака 200 + 100 = 300 больше 255",
                       "300 не помещается в Byte (0…255): хранится 300 - 256 = 44 = 00101100"}
        << QStringList{"точный результат: 300", "хранится 44"};
}

void TestArithmetic::operations() {
    QFETCH(int, type);
    QFETCH(QString, a);
    QFETCH(int, op);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, said);
    QFETCH(QStringList, heard);
    Program p;
    p.select(type);
    ArithmeticWindow* w = open(p);
    QVERIFY(w);
    work(p, w, a.toUtf8().constData(), op, b.toUtf8().constData(), c.toUtf8().constData());
    QVERIFY2(w->message()->isHidden(), qPrintable(w->message()->text()));
    const QString page = w->page()->toPlainText();
    for (const QString& r : rows) {
        const qsizetype eq = r.indexOf(QLatin1Char('='));
        QCOMPARE(row(w, r.left(eq)), r.mid(eq + 1));
    }
    // The numbers in the separator in force; a sentence's full stop stays.
    for (const QString& s : said)
        QVERIFY2(page.contains(s) || page.contains(p.local(s.toUtf8().constData())), qPrintable(s + "\n---\n" + page));
    const auto& words = bitlayout::explain::calcLabels();
    const bool twoRows = !row(w, word(words.inType)).isEmpty();
    QCOMPARE(twoRows, !row(w, word(words.viaUnit)).isEmpty());
    QCOMPARE(row(w, word(words.result)).isEmpty(), twoRows);
    // The fields in the grids' colours; an integer's bits in the text's own.
    const QColor background = w->page()->palette().color(QPalette::Base);
    const QString html = w->page()->toHtml();
    for (const auto kind : {bitlayout::FieldKind::Sign, bitlayout::FieldKind::Exponent, bitlayout::FieldKind::Fraction})
        QCOMPARE(html.contains(bitlayout::ui::fieldColour(kind, background).name()), type != kByte);
    QVERIFY(p.errors.shown.empty());
    // Said once, in order, with no row of bits read out.
    const QString voice = w->announcer()->pending();
    qsizetype at = 0;
    for (const QString& h : heard) {
        qsizetype i = voice.indexOf(h, at);
        if (i < 0) i = voice.indexOf(p.local(h.toUtf8().constData()), at);
        QVERIFY2(i >= 0, qPrintable(h + "\n---\n" + voice));
        at = i + h.size();
    }
    QVERIFY2(!voice.contains(QRegularExpression(QStringLiteral("[01]{8} [01]{8}"))) && !voice.contains(QStringLiteral("Оба способа")), qPrintable(voice));
    save(w, "");
}

void TestArithmetic::refusedTextsAreSaidInTheWindow_data() {
    operationColumns();
    QTest::addColumn<QString>("refused");  // the field that takes the caret, empty for none
    QTest::addColumn<QStringList>("said");
    QTest::newRow("B is no number") << kDouble << "0.1" << 0 << "abc" << "" << "OperandB"
                                    << QStringList{"B не переводится в Double:", "'abc'"};
    QTest::newRow("C is no number") << kDouble << "0.1" << 0 << "0.2" << "0.3.4" << "CompareWith"
                                    << QStringList{"C не переводится в Double:"};
    QTest::newRow("a Byte divided by zero") << kByte << "5" << 3 << "0" << "" << ""
                                            << QStringList{"Деление на ноль: у 5 div 0 нет частного."};
    QTest::newRow("Real beyond its largest value") << 1 << "1e38" << 2 << "1e38" << "" << ""
                                                   << QStringList{"Результата нет — переполнение"};
}

void TestArithmetic::refusedTextsAreSaidInTheWindow() {
    QFETCH(int, type);
    QFETCH(QString, a);
    QFETCH(int, op);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, refused);
    QFETCH(QStringList, said);
    Program p;
    p.select(type);
    ArithmeticWindow* w = open(p);
    work(p, w, "1", 0, "2");
    QVERIFY(!w->page()->toPlainText().isEmpty());
    work(p, w, a.toUtf8().constData(), op, b.toUtf8().constData(), c.toUtf8().constData());
    QVERIFY(w->message()->isVisible());
    for (const QString& s : said) QVERIFY2(w->message()->text().contains(s), qPrintable(w->message()->text()));
    // And said by a voice, after what the texts before gave.
    const QString voice = w->announcer()->pending();
    QVERIFY2(voice.contains(word(bitlayout::explain::spokenText(said.first().toStdString()))), qPrintable(voice));
    // No box over the window, and no result of the texts before.
    QVERIFY(p.errors.shown.empty());
    QVERIFY(!QApplication::activeModalWidget());
    if (!refused.isEmpty()) {
        QVERIFY(w->page()->toPlainText().isEmpty());
        QCOMPARE(QApplication::focusWidget()->objectName(), refused);
        QCOMPARE(QApplication::focusWidget()->accessibleDescription(), w->message()->text());
    }
    save(w, "refused");
    // Put right, the message goes.
    work(p, w, "1", 0, "2");
    QVERIFY(w->message()->isHidden());
    QVERIFY(w->c()->accessibleDescription().isEmpty() && w->b()->accessibleDescription().isEmpty());
}

void TestArithmetic::followsTheSelectedType() {
    Program p;
    p.select(kDouble);
    ArithmeticWindow* w = open(p);
    QCOMPARE(w->typeLabel()->text(), QStringLiteral("тип: Double"));
    const QString result = word(bitlayout::explain::calcLabels().result);
    work(p, w, "0.1", 0, "0.2");
    QCOMPARE(row(w, result).size(), 64 + 2);
    p.select(kSingle);
    QCOMPARE(w->typeLabel()->text(), QStringLiteral("тип: Single"));
    QCOMPARE(row(w, result), QStringLiteral("0 01111101 00110011001100110011010"));
    p.select(kByte);
    QVERIFY2(w->message()->isVisible(), "0.1 is no Byte");
    p.select(-1);
    QCOMPARE(w->message()->text(), QStringLiteral("Тип данных не выбран."));
    QVERIFY(w->page()->toPlainText().isEmpty());
    // Typed into the selector, which selects without a change signal.
    work(p, w, "200", 0, "100");
    QLineEdit* selector = p.form1.ComboBox1->lineEdit();
    selector->setFocus();
    selector->selectAll();
    QTest::keyClicks(selector, QStringLiteral("Byte"));
    QCOMPARE(w->typeLabel()->text(), QStringLiteral("тип: Byte"));
    QCOMPARE(row(w, result), QStringLiteral("00101100"));
    // Following the type, the window shows the new result but says nothing: the
    // student is busy in the main window, which speaks for itself.
    const QString before = w->announcer()->pending();
    p.select(kDouble);
    p.select(kByte);
    QCOMPARE(w->announcer()->pending(), before);
}

void TestArithmetic::keyboardComplete() {
    Program p;
    p.select(kByte);
    // F2 opens it from the main window.
    QTest::keyClick(&p.form1, Qt::Key_F2);
    auto* w = p.form1.findChild<ArithmeticWindow*>();
    QVERIFY(w && QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->a()->setFocus();
    const QList<QWidget*> order{w->a(), w->operation(), w->b(), w->c(), w->computeButton(), w->page()};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (QWidget* c : order)
        QVERIFY2(!QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty(), qPrintable(c->objectName()));
    // The operation and the button from the keyboard: 7 - 9 as a Byte, Space on the button.
    typeInto(w->a(), QStringLiteral("7"));
    QTest::keyClick(w->a(), Qt::Key_Tab);
    QTest::keyClick(w->operation(), Qt::Key_Down);
    QCOMPARE(w->operation()->currentIndex(), 1);
    typeInto(w->b(), QStringLiteral("9"));
    w->computeButton()->setFocus();
    QTest::keyClick(w->computeButton(), Qt::Key_Space);
    QCOMPARE(row(w, word(bitlayout::explain::calcLabels().result)), QStringLiteral("11111110"));
    // The page is read with the caret.
    QVERIFY(w->page()->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // No Alt key nor shortcut of the main window and this one is used twice.
    QList<QKeySequence> keys;
    for (QAction* a : p.form1.menuBar()->actions()) keys << QKeySequence::mnemonic(a->text());
    for (QAction* a : p.form1.HELP1->actions()) keys << a->shortcuts();
    for (QAbstractButton* b : p.form1.findChildren<QAbstractButton*>()) keys << QKeySequence::mnemonic(b->text());
    for (QShortcut* s : p.form1.findChildren<QShortcut*>())
        if (s->parent() == &p.form1) keys << s->key();
    keys.removeAll(QKeySequence());
    QVERIFY(keys.contains(QKeySequence(Qt::Key_F2)));
    QVERIFY(keys.contains(QKeySequence::mnemonic(word(bitlayout::explain::calcLabels().compute))));
    for (const QKeySequence& k : keys) QVERIFY2(keys.count(k) == 1, qPrintable(k.toString()));
    // Alt+В computes, Escape closes.
    typeInto(w->a(), QStringLiteral("200"));
    w->operation()->setCurrentIndex(0);
    typeInto(w->b(), QStringLiteral("100"));
    QTest::sendKeyEvent(QTest::Click, w->b(), Qt::Key(QChar(u'В').unicode()), QStringLiteral("в"), Qt::AltModifier);
    QTRY_COMPARE(row(w, word(bitlayout::explain::calcLabels().result)), QStringLiteral("00101100"));
    QTest::keyClick(w->b(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    // Alt+С, А: from the menu, as the other windows of "Справка".
    QApplication::setActiveWindow(&p.form1);
    QVERIFY(QTest::qWaitForWindowActive(&p.form1));
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(QChar(u'С').unicode()), QStringLiteral("с"),
                        Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), p.form1.HELP1);
    QTest::sendKeyEvent(QTest::Click, p.form1.HELP1, Qt::Key(QChar(u'А').unicode()), QStringLiteral("а"), Qt::NoModifier);
    QVERIFY(w->isVisible());
}

// Inside the screen's available area and never over the main window; no
// smaller than the window can be laid out.
void TestArithmetic::standsBesideTheMainWindow() {
    Program p;
    p.select(kDouble);
    ArithmeticWindow* w = open(p);
    work(p, w, "0.1", 0, "0.2", "0.3");
    const QRect area = p.form1.screen()->availableGeometry();
    const QRect main = p.form1.frameGeometry(), own = w->frameGeometry();
    const QString where = QStringLiteral("window %1,%2 %3x%4, main %5,%6 %7x%8 on %9x%10")
                              .arg(own.x()).arg(own.y()).arg(own.width()).arg(own.height())
                              .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())
                              .arg(area.width()).arg(area.height());
    QVERIFY2(area.contains(own), qPrintable(where));
    QVERIFY2(!own.intersects(main), qPrintable(where));
    QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(), qPrintable(where));
    // Every control is laid out whole; where the screen has room for the
    // least size, without scrolling.
    for (QWidget* c : {static_cast<QWidget*>(w->a()), static_cast<QWidget*>(w->operation()), static_cast<QWidget*>(w->b()),
                       static_cast<QWidget*>(w->c()), static_cast<QWidget*>(w->computeButton())}) {
        QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName() + QStringLiteral(" in ") + where));
        if (w->width() >= 400 && w->height() >= 320)
            QVERIFY2(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())), qPrintable(c->objectName() + QStringLiteral(" in ") + where));
    }
    QVERIFY(w->page()->height() > 0);
    save(w, "placed");
}

QTEST_MAIN(TestArithmetic)
#include "test_arithmetic.moc"
