// The main window at a scale factor (ctest runs this at QT_SCALE_FACTOR 1.5
// and 2 on a 1280 x 800 screen): placed on the screen, byte grids framed
// whole.
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "screen_image.h"
#include "ui/explanation_window.h"
#include "ui/lesson.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::test::Side;

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void windowStandsOnTheScreen();
    void gridFramesAreWhole();
    void explanationFitsBesideTheWindow();
};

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
    image.save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/main-scale-%1.png").arg(qgetenv("QT_SCALE_FACTOR")));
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

// "Разбор" stays inside the screen's available area, and beside the main
// window, not over it, where the area has room for it there.
void TestHiDpi::explanationFitsBesideTheWindow() {
    Program p;
    p.select(0);
    p.convert(QStringLiteral("1"));
    p.form1.lesson()->openExplanation();
    QWidget* w = p.form1.lesson()->explanation();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = p.form1.screen()->availableGeometry();
    const QRect main = p.form1.frameGeometry(), page = w->frameGeometry();
    const QString where = QStringLiteral("page %1,%2 %3x%4, main %5,%6 %7x%8 on %9x%10")
                              .arg(page.x()).arg(page.y()).arg(page.width()).arg(page.height())
                              .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())
                              .arg(area.width()).arg(area.height());
    QVERIFY2(area.contains(page), qPrintable(where));
    const bool room = area.right() - main.right() >= 360 || main.left() - area.left() >= 360 ||
                      area.bottom() - main.bottom() >= 240 || main.top() - area.top() >= 240;
    if (room) QVERIFY2(!page.intersects(main), qPrintable(where));
    QVERIFY(w->width() >= 360 || w->width() == area.width());
    w->close();
}

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
