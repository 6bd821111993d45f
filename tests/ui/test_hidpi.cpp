// The main window at a scale factor (ctest runs this at QT_SCALE_FACTOR 1.5
// and 2 on a 1280 x 800 and a 1366 x 768 screen): placed on the screen, byte
// grids framed whole, the meaning lines readable whole, "Разбор" beside it.
#include <QDir>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>

#include "core/meaning/step.h"
#include "screen_image.h"
#include "ui/explanation_window.h"
#include "ui/lesson.h"
#include "ui/meaning_band.h"
#include "ui/meaning_line.h"
#include "ui/score_board.h"
#include "ui/sheet_dialog.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::test::Side;

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void windowStandsOnTheScreen();
    void gridFramesAreWhole();
    void linesAreShownWhole();
    void explanationFitsBesideTheWindow();
    void scoreListFitsBesideTheWindow();
    void sheetDialogFitsTheScreen();
};

namespace {

QString screenName(const Program& p) {
    const QSize s = p.form1.screen()->size();
    return QStringLiteral("%1x%2-scale-%3").arg(s.width()).arg(s.height()).arg(QString::fromLatin1(qgetenv("QT_SCALE_FACTOR")));
}

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// A window that goes with the main one stands inside the screen's available
// area, never over the main window, and no smaller than it can be.
void besideMain(const Program& p, const QWidget* w, const char* when) {
    const QRect area = p.form1.screen()->availableGeometry();
    const QRect main = p.form1.frameGeometry(), page = w->frameGeometry();
    const QString where = QStringLiteral("%11: %12 %1,%2 %3x%4, main %5,%6 %7x%8 on %9x%10")
                              .arg(page.x()).arg(page.y()).arg(page.width()).arg(page.height())
                              .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())
                              .arg(area.width()).arg(area.height()).arg(QString::fromUtf8(when), w->objectName());
    QVERIFY2(area.contains(page), qPrintable(where));
    QVERIFY2(!page.intersects(main), qPrintable(where));
    QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(), qPrintable(where));
}

// Back in control mode with the cells that learning mode left: choosing
// the type again shows them.
void toControl(Program& p) {
    const int type = p.form1.ComboBox1->currentIndex();
    p.form1.N2->trigger();
    p.select(-1);
    p.select(type);
}

}  // namespace

void TestHiDpi::windowStandsOnTheScreen() {
    Program p;
    const QRect area = p.form1.screen()->availableGeometry();
    const QRect frame = p.form1.frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("window %1,%2 %3x%4 on %5x%6")
                                                  .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                  .arg(frame.height()).arg(area.width()).arg(area.height())));
    // Where the designed place still holds the window, it stays there.
    if (area.contains(QRect(QPoint(121, 127), frame.size()))) QCOMPARE(frame.topLeft(), QPoint(121, 127));
}

void TestHiDpi::gridFramesAreWhole() {
    Program p;
    p.select(3);  // all ten grids
    p.grid(1)->setFocus();
    const QImage image = p.form1.grab().toImage();
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    image.save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/main-%1.png").arg(screenName(p)));
    const QWidget* viewport = p.form1.ScrollBox1->viewport();
    int checked = 0;
    for (int k = 1; k <= 10; ++k) {
        const QWidget* g = p.grid(k);
        if (!viewport->rect().contains(QRect(g->mapTo(viewport, QPoint(0, 0)), g->size()))) continue;
        const QRectF place = bitlayout::test::devicePlace(g, &p.form1);
        // StringGrid1 stands over the right line of StringGrid2.
        for (Side side : {Side::Left, Side::Top, Side::Right, Side::Bottom}) {
            if (k == 2 && side == Side::Right) continue;
            QVERIFY2(bitlayout::test::sideIsDrawn(image, place, side),
                     qPrintable(QStringLiteral("StringGrid%1, side %2").arg(k).arg(int(side))));
        }
        ++checked;
    }
    QVERIFY(checked >= 5);
}

// The lines students met cut ("…как модуль числ…", "…(целый бит 0) …",
// "…ни один текс…", "шаг +2^…"): each shows whole, its text fitting its
// label when wrapped at the label's width, the band in the panel above the
// bytes area, which keeps its height and only moves down.
void TestHiDpi::linesAreShownWhole() {
    using bitlayout::StepDirection;
    const std::pair<const char*, std::function<void(Program&)>> cases[] = {
        {"Double 0.1: the stored value and its conversion error",
         [](Program& p) {
             p.select(2);
             p.convert(p.local("0.1"));
         }},
        {"Extended with its integer bit cleared: the fields and why no text gives it",
         [](Program& p) {
             p.select(3);
             p.convert(QStringLiteral("1"));
             p.form1.lesson()->flip(8, 0);
         }},
        {"Single 1 stepped up: the gap", [](Program& p) {
             p.select(0);
             p.convert(QStringLiteral("1"));
             p.form1.lesson()->step(StepDirection::Up);
         }},
        {"Byte 300: what did not fit", [](Program& p) {
             p.select(4);
             p.convert(QStringLiteral("300"));
         }},
        {"ShortInt -5 answered -123: the misreading, beside the answer button",
         [](Program& p) {
             p.select(5);
             p.convert(QStringLiteral("-5"));
             toControl(p);
             p.convert(QStringLiteral("-123"));
         }},
        {"an Extended that no text gives, after Показать ответ",
         [](Program& p) {
             p.select(3);
             p.convert(QStringLiteral("1"));
             p.form1.lesson()->flip(8, 0);
             toControl(p);
             p.click(p.form1.lesson()->answerButton());
         }},
    };
    int n = 0;
    for (const auto& [name, act] : cases) {
        ++n;
        Program p;
        auto& f = p.form1;
        const int scrollHeight = f.ScrollBox1->height();
        act(p);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const bitlayout::ui::MeaningBand* band = f.lesson()->band();
        QVERIFY2(f.Panel1->contentsRect().contains(band->geometry()), name);
        QList<QRect> taken{f.ComboBox1->geometry(), f.Edit1->geometry(), f.Button1->geometry()};
        for (QWidget* w : {static_cast<QWidget*>(f.Button2), static_cast<QWidget*>(f.lesson()->answerButton()),
                           static_cast<QWidget*>(f.lesson()->scoreBoard()->button())})
            if (!w->isHidden()) {
                for (const QRect& other : taken) QVERIFY2(!w->geometry().intersects(other), qPrintable(w->objectName()));
                QVERIFY2(f.Panel1->contentsRect().contains(w->geometry()), qPrintable(w->objectName()));
                taken << w->geometry();
            }
        int shown = 0;
        for (int i = 0; i < band->count(); ++i) {
            const bitlayout::ui::MeaningLine* row = band->line(i);
            if (row->isHidden()) continue;
            ++shown;
            const QString what = QStringLiteral("%1, line %2: %3").arg(QString::fromUtf8(name)).arg(i + 1).arg(row->text());
            QCOMPARE(row->text(), row->whole());
            QVERIFY2(row->toolTip().isEmpty(), qPrintable(what));
            const QRect inner = row->contentsRect();
            const QRect needed = row->fontMetrics().boundingRect(QRect(0, 0, inner.width(), 100000), Qt::TextWordWrap, row->text());
            QVERIFY2(needed.width() <= inner.width() && needed.height() <= inner.height(),
                     qPrintable(what + QStringLiteral(" needs %1x%2 in %3x%4").arg(needed.width()).arg(needed.height())
                                           .arg(inner.width()).arg(inner.height())));
            const QRect place(row->mapTo(f.Panel1, QPoint(0, 0)), row->size());
            for (const QRect& other : taken) QVERIFY2(!place.intersects(other), qPrintable(what));
            taken << place;
            for (int k = 1; k <= 10; ++k)
                if (p.grid(k)->isVisible()) QVERIFY2(!globalRect(row).intersects(globalRect(p.grid(k))), qPrintable(what));
        }
        QVERIFY2(shown > 0, name);
        QVERIFY2(f.Panel1->geometry().bottom() < f.ScrollBox1->geometry().top(), name);
        QVERIFY2(f.ScrollBox1->height() == scrollHeight,
                 qPrintable(QStringLiteral("%1: the bytes area %2 high, was %3").arg(QString::fromUtf8(name)).arg(f.ScrollBox1->height()).arg(scrollHeight)));
        QVERIFY2(f.screen()->availableGeometry().contains(f.frameGeometry()), name);
        QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
        f.grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/lines-%1-%2.png")
                          .arg(screenName(p))
                          .arg(n));
    }
}

// "Разбор" stays inside the screen's available area and never over the
// main window, also when the main window grows with its lines.
void TestHiDpi::explanationFitsBesideTheWindow() {
    Program p;
    p.select(0);
    p.convert(QStringLiteral("1"));
    p.form1.lesson()->openExplanation();
    QWidget* w = p.form1.lesson()->explanation();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto check = [&](const char* when) { besideMain(p, w, when); };
    check("opened");
    // The lines of an Extended that no text gives take more rows.
    const int height = p.form1.height();
    p.select(3);
    p.convert(QStringLiteral("1"));
    p.form1.lesson()->flip(8, 0);
    toControl(p);
    p.click(p.form1.lesson()->answerButton());
    QVERIFY(p.form1.height() > height);
    check("after the main window grew");
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    w->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/explanation-%1.png").arg(screenName(p)));
    w->close();
}

// The list of exercises, also after the main window grew with a revealed
// answer's lines; its items wrap within the list, which never scrolls sideways.
void TestHiDpi::scoreListFitsBesideTheWindow() {
    Program p;
    p.form1.N2->trigger();
    for (int i = 0; i < 4; ++i) {
        p.click(p.form1.Button2);
        p.convert(QStringLiteral("1"));
    }
    p.click(p.form1.lesson()->answerButton());
    auto& board = *p.form1.lesson()->scoreBoard();
    board.openList();
    QWidget* w = board.window();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    besideMain(p, w, "opened after four exercises");
    QCOMPARE(board.window()->list()->count(), 4);
    QCOMPARE(board.window()->list()->horizontalScrollBar()->maximum(), 0);
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    w->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/score-list-%1.png").arg(screenName(p)));
    p.form1.grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/score-main-%1.png").arg(screenName(p)));
    w->close();
}

// "Лист заданий…" shows every field and command whole on the screen.
void TestHiDpi::sheetDialogFitsTheScreen() {
    Program p;
    bitlayout::ui::SheetDialog d(p.form1);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QRect area = p.form1.screen()->availableGeometry();
    QVERIFY2(area.contains(d.frameGeometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(d.width()).arg(d.height())
                                                              .arg(area.width()).arg(area.height())));
    QVERIFY(d.size().expandedTo(d.minimumSizeHint()) == d.size());
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    d.grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/sheet-dialog-%1.png").arg(screenName(p)));
}

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
