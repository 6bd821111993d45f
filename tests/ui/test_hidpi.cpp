// The main window at a scale factor (ctest runs this at QT_SCALE_FACTOR 1.5
// and 2 on a 1280 x 800 screen): placed on the screen, byte grids framed
// whole.
#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "screen_image.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::test::Side;

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void windowStandsOnTheScreen();
    void gridFramesAreWhole();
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

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
