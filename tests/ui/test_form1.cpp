// The main window and the reference windows through their real widgets.
#include <QAccessible>
#include <QHeaderView>
#include <QMenuBar>
#include <QStyle>
#include <QLineEdit>
#include <QWheelEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>

#include "ui/caption_label.h"
#include "ui/displays.h"
#include "ui/explanation_window.h"
#include "ui/lesson.h"
#include "ui/meaning_band.h"
#include "ui/meaning_line.h"
#include "ui/placement.h"
#include "screen_image.h"
#include "ui/score_board.h"
#include "ui_fixture.h"

using bitlayout::test::Program;

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void startsAsDesigned();
    void gridsKeepTheirDesignedSize();
    void opensScrolledToTheRightEnd();
    void tabScrollsAGridIntoView();
    void typeSelectionShowsGridsAndCaptions_data();
    void typeSelectionShowsGridsAndCaptions();
    void selectionSequences();
    void typingIntoTheSelectorAddsNoItem();
    void selectorIndexFollowsItsText();
    void tabOrderHasNoExtraStop();
    void tabOnToGrid1ShowsItWhole();
    void chosenTypeIsScrolledIntoView();
    void wheelScrollsTheBytesSideways();
    void enterOnAFocusedButtonPressesIt();
    void minimumSizeKeepsThePanelWhole();
    void placementOnTheScreen_data();
    void placementOnTheScreen();
    void placementBesideTheMainWindow_data();
    void placementBesideTheMainWindow();
    void focusedGridIsMarked();
    void currentCellIsMarked();
    void menusFromTheKeyboard();
    void accessibleNamesAndDescriptions();
    void learningShowsBits();
    void enterInTheNumberFieldConverts();
    void rejectedTextShowsOnlyTheError();
    void longTextReachesTheConversionWhole();
    void modeSwitching();
    void pickingTheShownTypeAgainShowsItsCells();
    void controlWithoutTypeIsAnError();
    void hiddenGridsAreStillCompared();
    void exerciseOfTypeReal();
    void badAnswerThenGoodAnswer();
    void referenceWindowsLeaveTheMainWindowAsItWas();
    void typesTableContents();
    void typesTableMarksItsCellOnFocus();
    void aboutWindow();
    void decimalSeparatorFollowsTheLocale();
    void applicationTitle_data();
    void applicationTitle();
    void exitClosesTheWindow();
    void anyFailureInAHandlerShowsAnErrorBox();
};

void TestForm1::startsAsDesigned() {
    Program p;
    auto& f = p.form1;
    QCOMPARE(f.windowTitle(), QStringLiteral("Форматы хранения данных в ОЗУ"));
    QVERIFY(f.N1->isChecked());
    QVERIFY(!f.N2->isChecked());
    QCOMPARE(f.ComboBox1->currentIndex(), -1);
    QCOMPARE(f.ComboBox1->currentText(), QString());
    QCOMPARE(f.ComboBox1->count(), 9);
    QCOMPARE(f.ComboBox1->itemText(0), QStringLiteral("Single"));
    QCOMPARE(f.ComboBox1->itemText(8), QStringLiteral("LongInt"));
    QCOMPARE(f.Edit1->text(), QString());
    QCOMPARE(f.Button1->text(), QStringLiteral("Перевод"));
    QVERIFY(f.Button2->isHidden());
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111111111"));
    for (int k = 1; k <= 10; ++k) QCOMPARE(p.row(k), QString());
    QCOMPARE(p.shownLabels(), QString());  // the first activation hid Label7..9 as well
    QCOMPARE(QApplication::focusWidget(), p.grid(1));
    // The captions as shown: the mnemonic marks are not underlined until Alt is pressed.
    const auto shown = [](QString caption) { return caption.remove(QLatin1Char('&')); };
    QCOMPARE(shown(f.FILE1->title()), QStringLiteral("Файл"));
    QCOMPARE(shown(f.MODE1->title()), QStringLiteral("Режим"));
    QCOMPARE(shown(f.HELP1->title()), QStringLiteral("Справка"));
    QCOMPARE(shown(f.N1->text()), QStringLiteral("Обучение (О)"));
    QCOMPARE(shown(f.N2->text()), QStringLiteral("Контроль (К)"));
    QCOMPARE(shown(f.EXIT1->text()), QStringLiteral("Выход"));
    QCOMPARE(shown(f.N3->text()), QStringLiteral("О программе"));
    QCOMPARE(shown(f.TYPES1->text()), QStringLiteral("ТИПЫ"));
    QVERIFY(!f.menuBar()->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, f.menuBar()));
    QCOMPARE(p.label(1)->text(), QStringLiteral("знаковый бит            /"));
    QCOMPARE(p.label(6)->text(), QStringLiteral("знаковый бит    /"));
    QCOMPARE(p.label(7)->text().size(), 11 + 51);
    // The blanks after the caption's break stay, so the "/" stands over the
    // sign bit, column 0 of the grid below.
    auto* sign = static_cast<bitlayout::ui::CaptionLabel*>(p.label(3));
    const QStringList lines = sign->wrappedLines(sign->width());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QString(11, QLatin1Char(' ')) + QLatin1Char('/'));
    const int slash = sign->x() + sign->fontMetrics().horizontalAdvance(lines[1]);
    QVERIFY2(slash > p.grid(4)->x() && slash <= p.grid(4)->x() + 16, qPrintable(QString::number(slash)));
}

void TestForm1::gridsKeepTheirDesignedSize() {
    Program p;
    const int lefts[] = {712, 638, 560, 480, 400, 320, 240, 160, 80, 0};
    for (int k = 1; k <= 10; ++k) {
        QTableWidget* g = p.grid(k);
        QCOMPARE(g->geometry(), QRect(lefts[k - 1], 56, 75, 20));
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->columnCount(), 8);
        for (int c = 0; c < 8; ++c) QCOMPARE(g->columnWidth(c), 8);
        QCOMPARE(g->rowHeight(0), 15);
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
    QCOMPARE(p.grid(1)->palette().color(QPalette::Base), p.grid(1)->palette().color(QPalette::Button));
    QCOMPARE(p.form1.Panel1->height(), 73);
    QCOMPARE(p.form1.Panel1->width(), 553);
    QCOMPARE(p.form1.ScrollBox1->geometry().top(), 73);
}

void TestForm1::opensScrolledToTheRightEnd() {
    Program p;
    QScrollBar* bar = p.form1.ScrollBox1->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    const QRect viewport = p.form1.ScrollBox1->viewport()->rect();
    const QRect grid1(p.grid(1)->mapTo(p.form1.ScrollBox1->viewport(), QPoint(0, 0)), p.grid(1)->size());
    QVERIFY(viewport.contains(grid1));
    const QRect grid10(p.grid(10)->mapTo(p.form1.ScrollBox1->viewport(), QPoint(0, 0)), p.grid(10)->size());
    QVERIFY(!viewport.intersects(grid10));
}

void TestForm1::tabScrollsAGridIntoView() {
    Program p;
    p.select(2);  // Double: grids 1..8, so grids 9 and 10 take no focus
    p.grid(1)->setFocus();
    for (int k = 2; k <= 8; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.grid(k));
    }
    const QRect viewport = p.form1.ScrollBox1->viewport()->rect();
    const QRect grid8(p.grid(8)->mapTo(p.form1.ScrollBox1->viewport(), QPoint(0, 0)), p.grid(8)->size());
    QVERIFY(viewport.contains(grid8));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.form1.ComboBox1);
}

void TestForm1::typeSelectionShowsGridsAndCaptions_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("grids");
    QTest::addColumn<QString>("labels");
    QTest::newRow("Single: sign in grid 4, significand") << 0 << "1111000000" << "37";
    QTest::newRow("Real: no significand line") << 1 << "1111110000" << "4";
    QTest::newRow("Double") << 2 << "1111111100" << "578";
    QTest::newRow("Extended shows all ten") << 3 << "1111111111" << "6789";
    QTest::newRow("Byte") << 4 << "1000000000" << "";
    QTest::newRow("ShortInt") << 5 << "1000000000" << "1";
    QTest::newRow("Word") << 6 << "1100000000" << "";
    QTest::newRow("Integer shows two bytes") << 7 << "1100000000" << "2";
    QTest::newRow("LongInt") << 8 << "1111000000" << "3";
}

void TestForm1::typeSelectionShowsGridsAndCaptions() {
    QFETCH(int, index);
    QFETCH(QString, grids);
    QFETCH(QString, labels);
    Program p;
    p.select(index);
    QCOMPARE(p.visibleGrids(), grids);
    QCOMPARE(p.shownLabels(), labels);
}

void TestForm1::selectionSequences() {
    Program p;
    p.select(3);
    p.select(4);
    QCOMPARE(p.visibleGrids(), QStringLiteral("1000000000"));
    p.select(0);
    p.select(8);
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111000000"));
    QCOMPARE(p.shownLabels(), QStringLiteral("3"));
    p.select(-1);
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    QCOMPARE(p.shownLabels(), QString());
}

void TestForm1::typingIntoTheSelectorAddsNoItem() {
    Program p;
    p.select(4);
    QComboBox* box = p.form1.ComboBox1;
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), "Nonsense");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->count(), 9);
    QCOMPARE(box->currentText(), QStringLiteral("Nonsense"));
    // Choosing from the list by keyboard still works.
    p.select(4);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 5);
    QCOMPARE(p.shownLabels(), QStringLiteral("1"));
}

// The selected index follows the text: a text that is no item selects
// nothing, a text equal to an item in any case selects it, and the typed
// text stays as typed.
void TestForm1::selectorIndexFollowsItsText() {
    Program p;
    QComboBox* box = p.form1.ComboBox1;
    QLineEdit* line = box->lineEdit();
    p.select(4);
    p.convert(QStringLiteral("5"));
    const auto retype = [&](const char* text) {
        box->setFocus();
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
    };
    retype("xyz");
    QCOMPARE(box->currentText(), QStringLiteral("xyz"));
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    QCOMPARE(p.shownLabels(), QString());
    // "Перевод" now converts for no type: nothing is written.
    p.convert(QStringLiteral("7"));
    QCOMPARE(p.row(1), QStringLiteral("00000101"));
    QVERIFY(p.errors.shown.empty());
    // The check reports the missing type.
    p.form1.N2->trigger();
    p.convert(QStringLiteral("5"));
    QCOMPARE(p.lastError(), QStringLiteral("Тип данных не выбран."));
    p.form1.N1->trigger();

    retype("DOUBLE");
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(box->currentText(), QStringLiteral("DOUBLE"));
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111111100"));
    QCOMPARE(p.shownLabels(), QStringLiteral("578"));
    // One more letter leaves the item behind; deleting it comes back to it.
    QTest::keyClick(line, Qt::Key_X);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(line->cursorPosition(), 6);
    // Clearing the text selects nothing.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    // The completion of a prefix is an item's text: that item is selected.
    QTest::keyClicks(line, "lo");
    QCOMPARE(box->currentText().toLower(), QStringLiteral("longint"));
    QCOMPARE(box->currentIndex(), 8);
    p.convert(QStringLiteral("-1"));
    QCOMPARE(p.row(4), QStringLiteral("11111111"));
    // Picking from the list works as before.
    p.select(0);
    QCOMPARE(box->currentText(), QStringLiteral("Single"));
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111000000"));
}

namespace {

// Whether `w` stands wholly inside the scrolling area's visible part.
bool wholeInView(const Program& p, const QWidget* w) {
    const QWidget* viewport = p.form1.ScrollBox1->viewport();
    return viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()));
}

// The focus chain from the focused widget on, `steps` presses of Tab.
QList<QWidget*> tabChain(int steps, bool backwards = false) {
    QList<QWidget*> chain;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        chain << QApplication::focusWidget();
    }
    return chain;
}

}  // namespace

void TestForm1::tabOrderHasNoExtraStop() {
    Program p;
    auto& f = p.form1;
    p.select(3);  // Extended: all ten grids take the focus
    QList<QWidget*> expected;
    for (int k = 2; k <= 10; ++k) expected << p.grid(k);
    expected << f.ComboBox1 << f.Edit1 << f.Button1 << p.grid(1);
    p.grid(1)->setFocus();
    QCOMPARE(tabChain(int(expected.size())), expected);
    // Control mode with a Single exercise: grids 1 to 4, then Button2 too.
    f.N2->trigger();
    p.click(f.Button2);
    QCOMPARE(f.ComboBox1->currentIndex(), 0);
    // "Показать ответ" and the score follow, the stops added after the designed order.
    QWidget* answer = f.lesson()->answerButton();
    QWidget* score = f.lesson()->scoreBoard()->button();
    expected = {p.grid(2), p.grid(3), p.grid(4), f.ComboBox1, f.Edit1, f.Button1, f.Button2, answer, score, p.grid(1)};
    p.grid(1)->setFocus();
    QCOMPARE(tabChain(int(expected.size())), expected);
    expected = {score, answer, f.Button2, f.Button1, f.Edit1, f.ComboBox1, p.grid(4)};
    QCOMPARE(tabChain(int(expected.size()), true), expected);
    // Reached by Tab, it works from the keyboard on any layout: Space and Enter press it.
    answer->setFocus();
    QTest::keyClick(answer, Qt::Key_Return);
    QVERIFY2(!f.lesson()->view().lines.empty() && f.lesson()->view().lines.front().text.rfind("ответ: ", 0) == 0,
             qPrintable(f.lesson()->line(1)->whole()));
}

void TestForm1::tabOnToGrid1ShowsItWhole() {
    Program p;
    auto& f = p.form1;
    p.select(3);
    // Back from the selector to StringGrid10 scrolls the area to its left end.
    f.ComboBox1->setFocus();
    QTest::keyClick(f.ComboBox1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), p.grid(10));
    QCOMPARE(f.ScrollBox1->horizontalScrollBar()->value(), 0);
    tabChain(4);  // the selector, the number field, Button1, StringGrid1
    QCOMPARE(QApplication::focusWidget(), p.grid(1));
    QVERIFY(wholeInView(p, p.grid(1)));
}

void TestForm1::chosenTypeIsScrolledIntoView() {
    Program p;
    auto& f = p.form1;
    QScrollBar* bar = f.ScrollBox1->horizontalScrollBar();
    const auto fromTheLeftEnd = [&] { bar->setValue(0); };
    fromTheLeftEnd();
    p.select(4);  // Byte: only StringGrid1, at the right end
    QVERIFY(wholeInView(p, p.grid(1)));
    fromTheLeftEnd();
    p.select(0);  // Single: grids 4 to 1 fit together
    QVERIFY(wholeInView(p, p.grid(4)) && wholeInView(p, p.grid(1)));
    p.select(3);  // Extended is wider than the area: StringGrid1 stays in view
    QVERIFY(wholeInView(p, p.grid(1)));
    bar->setValue(bar->maximum());
    // From the right end, a type whose grids are in view scrolls nothing.
    p.select(8);
    QCOMPARE(bar->value(), bar->maximum());
    // Chosen by the text.
    fromTheLeftEnd();
    f.ComboBox1->setFocus();
    f.ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(f.ComboBox1->lineEdit(), "word");
    QCOMPARE(f.ComboBox1->currentIndex(), 6);
    QVERIFY(wholeInView(p, p.grid(2)) && wholeInView(p, p.grid(1)));
    // Chosen by "Генерация числа".
    f.N2->trigger();
    for (int i = 0; i < 5; ++i) {
        fromTheLeftEnd();
        p.click(f.Button2);
        QVERIFY(wholeInView(p, p.grid(1)));
    }
}

void TestForm1::wheelScrollsTheBytesSideways() {
    Program p;
    QScrollBar* bar = p.form1.ScrollBox1->horizontalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    const auto wheel = [](QWidget* over, int delta) {
        const QPoint at = over->rect().center();
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // As from the mouse: unhandled, it goes on to the parents. sendEvent
        // would clear the mark, so hand it to the application directly.
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(over, &e);
    };
    wheel(p.grid(3)->viewport(), 120);  // away from the user: towards the left end
    const int afterOneStep = bar->value();
    QVERIFY(afterOneStep < bar->maximum());
    wheel(p.form1.ScrollBox1->viewport(), 120);  // over the empty part of the area
    QVERIFY(bar->value() < afterOneStep);
    for (int i = 0; i < 20; ++i) wheel(p.grid(5)->viewport(), 120);
    QCOMPARE(bar->value(), 0);
    wheel(p.grid(5)->viewport(), -120);
    QVERIFY(bar->value() > 0);
}

void TestForm1::enterOnAFocusedButtonPressesIt() {
    Program p;
    auto& f = p.form1;
    p.select(4);
    p.type(QStringLiteral("5"));
    f.Button1->setFocus();
    QTest::keyClick(f.Button1, Qt::Key_Return);
    QCOMPARE(p.row(1), QStringLiteral("00000101"));
    p.type(QStringLiteral("6"));
    f.Button1->setFocus();
    QTest::keyClick(f.Button1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(p.row(1), QStringLiteral("00000110"));
    f.N2->trigger();
    f.Button2->setFocus();
    QTest::keyClick(f.Button2, Qt::Key_Return);
    QCOMPARE(f.ComboBox1->currentIndex(), 0);  // the first exercise is a Single
    QCOMPARE(p.row(4) + p.row(3) + p.row(2) + p.row(1), QStringLiteral("00010001010111000000100101001000"));
    // Enter in the number field still converts once, with no verdict twice.
    p.type(QStringLiteral("1"));
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QCOMPARE(p.messages.shown.size(), size_t{1});
}

void TestForm1::minimumSizeKeepsThePanelWhole() {
    Program p;
    auto& f = p.form1;
    f.N2->trigger();  // Button2 shown: the panel's rightmost control
    f.resize(120, 60);
    QTest::qWait(0);
    QWidget* answer = f.lesson()->answerButton();
    const QList<QWidget*> controls{f.ComboBox1, f.Edit1, f.Button1, f.Button2, answer, f.lesson()->band()};
    for (QWidget* w : controls) {
        QVERIFY2(f.Panel1->contentsRect().contains(w->geometry()), qPrintable(w->objectName()));
        // The designed controls touch (ComboBox1 and Edit1 share a column); the added ones cover none.
        for (QWidget* other : controls)
            QVERIFY2(w == other || controls.indexOf(w) < 4 || !w->geometry().intersects(other->geometry()),
                     qPrintable(w->objectName() + QStringLiteral(" covers ") + other->objectName()));
    }
    // Learning mode: the lines take the band's whole width, no wider than the panel.
    f.N1->trigger();
    QVERIFY(f.Panel1->contentsRect().contains(f.lesson()->band()->geometry()));
    QVERIFY(f.lesson()->band()->geometry().right() >= answer->geometry().right());
    QVERIFY(f.centralWidget()->rect().contains(f.Panel1->geometry()));
    QCOMPARE(f.Panel1->height(), 73);
    // The row of grids stays in view below the panel, StringGrid1 whole at the right end.
    QVERIFY(f.ScrollBox1->viewport()->height() >= p.grid(1)->geometry().bottom() + 1);
    QVERIFY(wholeInView(p, p.grid(1)));
    // The designed size is well above the minimum.
    f.resize(f.minimumSize().expandedTo(QSize(553, 231)));
    QVERIFY(f.minimumWidth() <= 553);
}

void TestForm1::placementOnTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    // The designed window: 561 x 277 at 121, 127.
    QTest::newRow("fits: the designed place") << QRect(0, 0, 1280, 800) << QPoint(121, 127);
    QTest::newRow("just fits") << QRect(0, 0, 682, 404) << QPoint(121, 127);
    QTest::newRow("1280 x 800 at scale 2: moved left and up") << QRect(0, 0, 640, 400) << QPoint(79, 123);
    QTest::newRow("a panel on the left: moved right") << QRect(200, 0, 1080, 800) << QPoint(200, 127);
    QTest::newRow("larger than the area: its top left") << QRect(10, 20, 400, 200) << QPoint(10, 20);
}

void TestForm1::placementOnTheScreen() {
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(bitlayout::ui::placeOnScreen(QRect(121, 127, 561, 277), available), placed);
}

// "Разбор": 600 x 440 wanted, 360 x 240 the least that reads well, 80 x 80
// the least it can be at all.
void TestForm1::placementBesideTheMainWindow_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("room at the right: the wanted size there")
        << QRect(0, 0, 1280, 800) << QRect(121, 127, 561, 300) << QRect(682, 127, 598, 440);
    QTest::newRow("room only at the left") << QRect(0, 0, 1280, 800) << QRect(700, 100, 561, 300) << QRect(100, 100, 600, 440);
    // 1366 x 768 at 1.5 is 910 x 512: 228 pixels at the right, less elsewhere.
    QTest::newRow("1366 x 768 at scale 1.5: the narrower room at the right, moved up")
        << QRect(0, 0, 910, 512) << QRect(121, 127, 561, 310) << QRect(682, 72, 228, 440);
    // At 2 it is 683 x 384, the main window moved up to fit: 84 pixels above
    // it reach nearer to the least height than 121 at its left to the least width.
    QTest::newRow("1366 x 768 at scale 2: the strip above, kept off the main window")
        << QRect(0, 0, 683, 384) << QRect(121, 84, 561, 300) << QRect(83, 0, 600, 84);
    QTest::newRow("a main window as large as the area: over it, on the area")
        << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400);
}

void TestForm1::placementBesideTheMainWindow() {
    QFETCH(QRect, available);
    QFETCH(QRect, main);
    QFETCH(QRect, placed);
    const QRect r = bitlayout::ui::placeBeside(QSize(600, 440), QSize(360, 240), main, available, QSize(80, 80));
    QCOMPARE(r, placed);
    QVERIFY(available.contains(r));
}

void TestForm1::focusedGridIsMarked() {
    Program p;
    const QColor highlight = p.grid(1)->palette().color(QPalette::Highlight);
    const auto frameColour = [&](int k) {
        const QImage image = p.form1.grab().toImage();
        const QRectF place = bitlayout::test::devicePlace(p.grid(k), &p.form1);
        return QColor(image.pixel(place.toAlignedRect().right(), int(place.center().y())));  // the right line: the left one may lie under a neighbour
    };
    p.grid(1)->setFocus();
    QCOMPARE(frameColour(1), highlight);
    QVERIFY(frameColour(3) != highlight);
    QTest::keyClick(p.grid(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), p.grid(2));
    QCOMPARE(frameColour(3 - 1), highlight);
    QVERIFY(frameColour(1) != highlight);
}

// The cell Space flips is the one marked: the focused grid's current cell.
void TestForm1::currentCellIsMarked() {
    Program p;
    p.select(4);
    p.convert(QStringLiteral("0"));
    const QColor highlight = p.grid(1)->palette().color(QPalette::Highlight);
    const auto marked = [&](int k, int column) {
        QTableWidget* g = p.grid(k);
        const QImage image = g->viewport()->grab().toImage();
        const QRect cell = g->visualRect(g->model()->index(0, column));
        return QColor(image.pixel(int(cell.left() * image.devicePixelRatio()), int(cell.top() * image.devicePixelRatio()))) ==
               highlight;  // a corner of the cell, clear of the digit
    };
    p.grid(1)->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(p.grid(1), Qt::Key_Right);
    const int current = p.grid(1)->currentColumn();
    for (int c = 0; c < 8; ++c) QVERIFY2(marked(1, c) == (c == current), qPrintable(QString::number(c)));
    QTest::keyClick(p.grid(1), Qt::Key_Space);
    QCOMPARE(p.row(1).indexOf(QLatin1Char('1')), current);
    // Without the focus no cell is marked.
    p.form1.Edit1->setFocus();
    for (int c = 0; c < 8; ++c) QVERIFY(!marked(1, c));
}

namespace {

// A letter key as a Russian keyboard layout sends it, with Alt before it
// when `modifiers` has it.
void letter(QWidget* to, QChar ch, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, to, Qt::Key(ch.toUpper().unicode()), QString(ch), modifiers);
}

}  // namespace

void TestForm1::menusFromTheKeyboard() {
    Program p;
    auto& f = p.form1;
    QMenuBar* bar = f.menuBar();
    const auto underlined = [bar] { return bar->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, bar) != 0; };
    QVERIFY(!underlined());
    QTest::keyPress(&f, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(underlined());
    QTest::keyRelease(&f, Qt::Key_Alt, Qt::AltModifier);
    // Alt alone selects the bar; Escape gives the focus back.
    QVERIFY(bar->hasFocus());
    QVERIFY(underlined());
    QTest::keyClick(bar, Qt::Key_Escape);
    QVERIFY(!underlined());

    // F10 opens the first menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QCOMPARE(QApplication::activePopupWidget(), f.FILE1);
    QVERIFY(underlined());
    QTest::keyClick(f.FILE1, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());

    // Alt+Р opens "Режим", К chooses "Контроль (К)".
    letter(QApplication::focusWidget(), QChar(u'р'), Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), f.MODE1);
    letter(f.MODE1, QChar(u'к'));
    QVERIFY(f.N2->isChecked());
    QVERIFY(!f.Button2->isHidden());
    QVERIFY(!QApplication::activePopupWidget());
    // The mouse ends the keyboard's underlining.
    QTest::mouseClick(f.Edit1, Qt::LeftButton);
    QVERIFY(!underlined());

    // Alt+С, Т: the types window.
    bool typesShown = false;
    QTimer::singleShot(0, [&] {
        typesShown = QApplication::activeModalWidget() == &p.form2;
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    letter(QApplication::focusWidget(), QChar(u'с'), Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), f.HELP1);
    letter(f.HELP1, QChar(u'т'));
    QVERIFY(typesShown);

    // Alt+С, Р: "Разбор числа".
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    letter(QApplication::focusWidget(), QChar(u'с'), Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), f.HELP1);
    letter(f.HELP1, QChar(u'р'));
    QVERIFY(f.lesson()->explanation() && f.lesson()->explanation()->isVisible());
    f.lesson()->explanation()->close();

    // Alt+Ф, В: "Выход".
    QApplication::setActiveWindow(&f);  // the offscreen platform does not hand the activation back by itself
    QVERIFY(QTest::qWaitForWindowActive(&f));
    letter(QApplication::focusWidget(), QChar(u'ф'), Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), f.FILE1);
    letter(f.FILE1, QChar(u'в'));
    QVERIFY(!f.isVisible());
}

void TestForm1::accessibleNamesAndDescriptions() {
    Program p;
    auto& f = p.form1;
    const auto name = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); };
    const auto description = [](QObject* o) {
        return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description);
    };
    const auto cell = [&](int k, int column) {
        return QAccessible::queryAccessibleInterface(p.grid(k))->tableInterface()->cellAt(0, column);
    };
    // Before anything is written, with no type chosen.
    QCOMPARE(cell(10, 0)->text(QAccessible::Name), QStringLiteral("байт 9, бит 79: пусто"));
    // The name says it all once: no description repeats it.
    QVERIFY(cell(1, 7)->text(QAccessible::Description).isEmpty());
    for (int k = 1; k <= 10; ++k) {
        QCOMPARE(name(p.grid(k)), QStringLiteral("байт %1").arg(k - 1));
        QVERIFY(!description(p.grid(k)).isEmpty());
    }
    p.select(2);
    p.convert(p.local("-0.1"));  // BF B9 99 99 99 99 99 9A
    QCOMPARE(cell(8, 0)->text(QAccessible::Name), QStringLiteral("байт 7, бит 63: 1, знак"));
    QCOMPARE(cell(8, 1)->text(QAccessible::Name), QStringLiteral("байт 7, бит 62: 0, порядок, вес два в степени десять"));
    QCOMPARE(cell(1, 7)->text(QAccessible::Name),
             QStringLiteral("байт 0, бит 0: 0, мантисса, вес два в степени минус пятьдесят два"));
    QCOMPARE(cell(1, 6)->text(QAccessible::Name),
             QStringLiteral("байт 0, бит 1: 1, мантисса, вес два в степени минус пятьдесят один"));
    for (int k = 1; k <= 8; ++k)
        for (int c = 0; c < 8; ++c) QVERIFY(cell(k, c)->text(QAccessible::Description).isEmpty());
    // The hidden headers say nothing before a cell. Qt makes the header's
    // interface anew for each caller and leaves it to the caller: it is
    // registered here so that the registry deletes it.
    const QList<QAccessibleInterface*> headers =
        QAccessible::queryAccessibleInterface(p.grid(1))->tableInterface()->cellAt(0, 3)->tableCellInterface()->columnHeaderCells();
    QCOMPARE(headers.size(), 1);
    const QAccessible::Id header = QAccessible::registerAccessibleInterface(headers[0]);
    QCOMPARE(headers[0]->text(QAccessible::Name), QString());
    QAccessible::deleteAccessibleInterface(header);
    // The names follow the cells.
    p.convert(p.local("0.1"));
    QCOMPARE(cell(8, 0)->text(QAccessible::Name), QStringLiteral("байт 7, бит 63: 0, знак"));

    QCOMPARE(name(f.ComboBox1->lineEdit()), QStringLiteral("Тип данных"));
    QVERIFY(description(f.ComboBox1).contains(QStringLiteral("Extended")));
    QCOMPARE(name(f.Edit1), QStringLiteral("Число"));
    QVERIFY(!description(f.Edit1).isEmpty());
    QCOMPARE(name(f.Button1), QStringLiteral("Перевод"));
    QVERIFY(!description(f.Button1).isEmpty());
    f.N2->trigger();
    QCOMPARE(name(f.Button1), QStringLiteral("Контроль"));
    QCOMPARE(name(f.Button2), QStringLiteral("Генерация числа"));
    QVERIFY(!description(f.Button2).isEmpty());
    f.N1->trigger();
    QCOMPARE(name(f.Button1), QStringLiteral("PEREVOD"));
}

void TestForm1::learningShowsBits() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    QCOMPARE(p.lastError(), QString());
    QCOMPARE(p.form1.Edit1->text(), p.local("0.1"));
    const char* rows[] = {"10011010", "10011001", "10011001", "10011001",
                          "10011001", "10011001", "10111001", "00111111"};
    for (int k = 1; k <= 8; ++k) QCOMPARE(p.row(k), QString::fromLatin1(rows[k - 1]));
    QCOMPARE(p.row(9), QString());
    QVERIFY(p.errors.shown.empty());
    QVERIFY(p.messages.shown.empty());
    // "Integer" writes four bytes but shows two.
    p.select(7);
    p.convert(QStringLiteral("-2"));
    QCOMPARE(p.row(1), QStringLiteral("11111110"));
    QCOMPARE(p.row(2), QStringLiteral("11111111"));
    QCOMPARE(p.row(3), QStringLiteral("10011001"));
}

void TestForm1::enterInTheNumberFieldConverts() {
    Program p;
    p.select(4);
    p.type(QStringLiteral("5"));
    QTest::keyClick(p.form1.Edit1, Qt::Key_Return);
    QCOMPARE(p.row(1), QStringLiteral("00000101"));
    p.form1.N2->trigger();
    QTest::keyClick(p.form1.Edit1, Qt::Key_Return);
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
}

void TestForm1::rejectedTextShowsOnlyTheError() {
    Program p;
    p.select(4);
    p.convert(QStringLiteral("5"));
    struct {
        int type;
        const char* text;
        const char* error;
    } cases[] = {
        {4, "пять", "'пять' is not a valid integer value."},
        {4, "42 ", "'42 ' is not a valid integer value."},
        {0, "1e39", "Floating point overflow."},
        {1, "1.8e38", "Floating point overflow."},
        {2, "1;5", "'1;5' is not a valid floating point value."},
    };
    for (const auto& c : cases) {
        p.select(c.type);
        p.convert(p.local(c.text));
        QCOMPARE(p.lastError(), QString::fromUtf8(c.error));
        QCOMPARE(p.row(1), QStringLiteral("00000101"));
    }
    QCOMPARE(p.errors.shown.size(), std::size(cases));
    QVERIFY(p.messages.shown.empty());
}

void TestForm1::longTextReachesTheConversionWhole() {
    // Longer than a line edit keeps by default (32767 characters).
    Program p;
    p.select(4);
    const QString text = QStringLiteral("12 ").repeated(20000);
    p.form1.Edit1->setText(text);  // as a paste would, not key by key
    p.click(p.form1.Button1);
    QCOMPARE(p.form1.Edit1->text().size(), text.size());
    QCOMPARE(p.lastError(), QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value."));
}

void TestForm1::modeSwitching() {
    Program p;
    auto& f = p.form1;
    f.N1->trigger();  // already checked: nothing changes, not even the caption
    QCOMPARE(f.Button1->text(), QStringLiteral("Перевод"));
    p.select(3);
    f.N2->trigger();
    QVERIFY(f.N2->isChecked() && !f.N1->isChecked());
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    QCOMPARE(p.shownLabels(), QString());
    QVERIFY(!f.Button2->isHidden());
    QCOMPARE(f.Button1->text(), QStringLiteral("Контроль"));
    f.N2->trigger();
    QVERIFY(f.N2->isChecked());
    QCOMPARE(f.Button1->text(), QStringLiteral("Контроль"));
    f.N1->trigger();
    QVERIFY(f.N1->isChecked() && !f.N2->isChecked());
    QCOMPARE(f.Button1->text(), QStringLiteral("PEREVOD"));
    QVERIFY(f.Button2->isHidden());
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));  // until a type is selected
    p.select(0);
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111000000"));
}

// Control mode hides every grid and the line asks for a type; the selector
// still reads the last one, and picking that from the list shows its cells
// and captions again, as any other pick does.
void TestForm1::pickingTheShownTypeAgainShowsItsCells() {
    Program p;
    QComboBox* box = p.form1.ComboBox1;
    const auto pickFromList = [box](int index) {
        box->showPopup();
        QAbstractItemView* list = box->view();
        list->setCurrentIndex(box->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
    };
    p.select(8);
    p.convert(QStringLiteral("5"));
    p.form1.N2->trigger();
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    pickFromList(8);
    QCOMPARE(box->currentIndex(), 8);
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111000000"));
    QCOMPARE(p.shownLabels(), QStringLiteral("3"));
    QCOMPARE(p.form1.lesson()->line(1)->whole(), QStringLiteral("Какое число хранят эти биты?"));
    // Back in learning mode the captions are hidden over the shown grids.
    p.form1.N1->trigger();
    QCOMPARE(p.shownLabels(), QString());
    pickFromList(8);
    QCOMPARE(p.shownLabels(), QStringLiteral("3"));
    QCOMPARE(p.row(1), QStringLiteral("00000101"));
    // A pick of the type already on screen changes nothing.
    p.form1.N2->trigger();
    pickFromList(8);
    p.convert(QStringLiteral("5"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    pickFromList(8);
    QVERIFY2(!p.form1.lesson()->view().lines.empty() && p.form1.lesson()->view().lines.front().text == "значение: 5",
             qPrintable(p.form1.lesson()->line(1)->whole()));
    QVERIFY(p.errors.shown.empty());
}

void TestForm1::controlWithoutTypeIsAnError() {
    Program p;
    p.form1.N2->trigger();
    for (const char* text : {"abc", "5", ""}) {
        p.convert(QString::fromLatin1(text));
        QCOMPARE(p.lastError(), QStringLiteral("Тип данных не выбран."));
    }
    QVERIFY(p.messages.shown.empty());
}

void TestForm1::hiddenGridsAreStillCompared() {
    Program p;
    p.select(4);
    p.convert(QStringLiteral("5"));
    p.form1.N2->trigger();
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    p.convert(QStringLiteral("5"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    p.convert(QStringLiteral("4"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили неправильно!"));
    p.convert(QStringLiteral("$05"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    QVERIFY(p.errors.shown.empty());
}

void TestForm1::exerciseOfTypeReal() {
    Program p;
    p.form1.N2->trigger();
    // The sequence's first exercises are Single, Double, ShortInt, ...; draw
    // until a Real comes up.
    int type = -1;
    for (int i = 0; i < 200 && type != 1; ++i) {
        p.click(p.form1.Button2);
        type = p.form1.ComboBox1->currentIndex();
    }
    QCOMPARE(type, 1);
    QCOMPARE(p.form1.ComboBox1->currentText(), QStringLiteral("Real"));
    QCOMPARE(p.visibleGrids(), QStringLiteral("1111110000"));
    QCOMPARE(p.shownLabels(), QStringLiteral("4"));
    for (int k = 1; k <= 6; ++k) QCOMPARE(p.row(k).size(), 8);
    QCOMPARE(p.form1.Edit1->text(), QString());
}

void TestForm1::badAnswerThenGoodAnswer() {
    Program p;
    p.form1.N2->trigger();
    p.click(p.form1.Button2);  // the first exercise: Single 00010001 01011100 00001001 01001000
    QCOMPARE(p.form1.ComboBox1->currentIndex(), 0);
    QCOMPARE(p.row(4) + p.row(3) + p.row(2) + p.row(1), QStringLiteral("00010001010111000000100101001000"));
    p.convert(QStringLiteral("x"));
    QCOMPARE(p.lastError(), QStringLiteral("'x' is not a valid floating point value."));
    QVERIFY(p.messages.shown.empty());
    // 0x115C0948 as binary32 is about 1.73578e-28, the shortest text that reads back as it:
    p.convert(p.local("1.73578e-28"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    QCOMPARE(p.row(1), QStringLiteral("01001000"));
}

void TestForm1::referenceWindowsLeaveTheMainWindowAsItWas() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    const QString grids = p.visibleGrids(), labels = p.shownLabels(), bits = p.row(7);
    QCOMPARE(labels, QStringLiteral("578"));
    p.openAndClose(p.form1.TYPES1);
    p.openAndClose(p.form1.N3);
    QCOMPARE(p.visibleGrids(), grids);
    QCOMPARE(p.shownLabels(), labels);  // the first activation does not run again
    QCOMPARE(p.row(7), bits);
    QVERIFY(p.form2.isHidden());
    QVERIFY(p.form3.isHidden());
}

void TestForm1::typesTableContents() {
    Program p;
    QTableWidget* t = p.form2.StringGrid1;
    QCOMPARE(p.form2.windowTitle(), QStringLiteral("ТИПЫ ДАННЫХ"));
    QCOMPARE(t->rowCount(), 10);
    QCOMPARE(t->columnCount(), 5);
    QCOMPARE(t->columnWidth(0), 55);
    QCOMPARE(t->rowHeight(0), 20);
    auto cell = [t](int row, int column) {
        const QTableWidgetItem* item = t->item(row, column);
        return item ? item->text() : QString();
    };
    const char* expected[10][5] = {
        {"type", "znak", "poryadok", "mantissa", "vsego"}, {"single", "+", "8", "23", "32"},
        {"real", "+", "?", "?", "48"},                    {"double", "+", "11", "52", "64"},
        {"extended", "+", "15", "64", "80"},              {"byte", "", "", "", "8"},
        {"shortint", "+", "", "", "8"},                   {"word", "", "", "", "16"},
        {"integer", "+", "", "", "16"},                   {"longint", "+", "", "", "32"},
    };
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c) QCOMPARE(cell(r, c), QString::fromLatin1(expected[r][c]));
    QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
    // A screen reader hears the table's name and, beside a cell's "+" or
    // "8", which type and which part it gives.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(t);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Типы данных"));
    QCOMPARE(table->tableInterface()->cellAt(1, 2)->text(QAccessible::Description), QStringLiteral("single: порядок, бит"));
    QCOMPARE(table->tableInterface()->cellAt(6, 1)->text(QAccessible::Description), QStringLiteral("shortint: знак"));
    QCOMPARE(table->tableInterface()->cellAt(9, 4)->text(QAccessible::Description), QStringLiteral("longint: всего бит"));
}

// Given the focus, the types table marks a cell before any arrow key is
// pressed (the item view makes its first cell current), without selecting it.
void TestForm1::typesTableMarksItsCellOnFocus() {
    Program p;
    QTableWidget* t = p.form2.StringGrid1;
    p.form2.show();
    QApplication::setActiveWindow(&p.form2);
    QVERIFY(QTest::qWaitForWindowActive(&p.form2));
    t->setFocus();
    QVERIFY(t->hasFocus());
    const QImage image = t->viewport()->grab().toImage();
    const QRect cell = t->visualRect(t->model()->index(0, 0));
    const qreal dpr = image.devicePixelRatio();
    QCOMPARE(QColor(image.pixel(int(cell.left() * dpr), int(cell.top() * dpr))), t->palette().color(QPalette::Highlight));
    QVERIFY(t->selectedItems().isEmpty());  // marked, not selected
    p.form2.hide();
}

void TestForm1::aboutWindow() {
    Program p;
    QCOMPARE(p.form3.windowTitle(), QStringLiteral(" о программе"));
    const QStringList lines = p.form3.Label2->text().split(QLatin1Char('\n'));
    QCOMPARE(lines, QStringList({QStringLiteral("Программа работает в двух режимах:"), QStringLiteral("1-обучение"),
                                 QStringLiteral("2-контроль"),
                                 QStringLiteral("Программа работает с девятью типами данных(4 вещественных,"),
                                 QStringLiteral("5 целых )")}));
    QVERIFY(p.form3.Label1->wordWrap());
    QCOMPARE(p.form3.Label1->geometry(), QRect(0, 0, 201, 49));
    QCOMPARE(p.form3.Label2->geometry(), QRect(0, 56, 193, 81));
    QCOMPARE(p.form3.Label3->pos(), QPoint(40, 144));
}

void TestForm1::decimalSeparatorFollowsTheLocale() {
    // ctest runs this binary once in a "." locale and once in a "," one.
    Program p;
    const QString point = QLocale::system().decimalPoint();
    QCOMPARE(QString::fromStdString(std::string(p.form1.decimalSeparator().text())), point);
    p.select(0);
    p.convert(QStringLiteral("1") + point + QStringLiteral("5"));
    QCOMPARE(p.row(3), QStringLiteral("11000000"));
    QVERIFY(p.errors.shown.empty());
    const QString other = point == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    p.convert(QStringLiteral("1") + other + QStringLiteral("5"));
    QCOMPARE(p.errors.shown.size(), size_t{1});
}

void TestForm1::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/bitlayout" << "bitlayout";
    QTest::newRow("cut at the first full stop") << "/opt/x/Bit.Layout.bin" << "Bit";
    QTest::newRow("first letter kept, rest lowered") << "/tmp/BITLAYOUT" << "Bitlayout";
    QTest::newRow("relative") << "./bitlayout" << "bitlayout";
}

void TestForm1::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(bitlayout::ui::applicationTitle(path), title);
}

void TestForm1::exitClosesTheWindow() {
    Program p;
    QVERIFY(p.form1.isVisible());
    p.form1.EXIT1->trigger();
    QVERIFY(!p.form1.isVisible());
}

// A verdict display that fails in a chosen way, to reach the window's guard
// with something other than the core's error.
class FailingMessages final : public bitlayout::MessageDisplay {
public:
    int mode = 0;
    void showMessage(std::string_view) override {
        if (mode == 0) throw std::runtime_error("display failed");
        if (mode == 1) throw std::bad_alloc();
        throw 42;
    }
};

void TestForm1::anyFailureInAHandlerShowsAnErrorBox() {
    Program p;
    FailingMessages failing;
    p.form1.setDisplays(&failing, &p.errors);
    p.select(4);
    p.convert(QStringLiteral("5"));
    p.form1.N2->trigger();
    const char* expected[] = {"display failed.", "Недостаточно памяти.", "Внутренняя ошибка программы."};
    for (int mode = 0; mode < 3; ++mode) {
        failing.mode = mode;
        p.convert(QStringLiteral("5"));
        QCOMPARE(p.lastError(), QString::fromUtf8(expected[mode]));
    }
    // The program goes on, with its bits and state as they were.
    p.form1.setDisplays(&p.messages, &p.errors);
    p.convert(QStringLiteral("5"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    QCOMPARE(p.row(1), QStringLiteral("00000101"));
}

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
