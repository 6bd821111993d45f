// The real error box and message box, and screenshots of the windows for
// review by eye (written into the build tree, never compared).
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "ui/displays.h"
#include "ui_fixture.h"

using bitlayout::test::Program;

namespace {

void save(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    QVERIFY(w->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/") + name));
}

// Runs `check` on the modal window that `action` opens, then closes it.
template <class Check>
void onModal(Check check, const std::function<void()>& action) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        seen = true;
        check(w);
        w->close();
    });
    action();
    QVERIFY(seen);
}

}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void errorBoxHasStopIconAndTitle();
    void messageBoxIsPlainAndCentred();
    void screenshots();
};

void TestDialogs::errorBoxHasStopIconAndTitle() {
    Program p(false);
    p.select(4);
    p.type(QStringLiteral("x"));
    const QString title = bitlayout::ui::currentApplicationTitle();
    QCOMPARE(title, QStringLiteral("test_dialogs"));
    onModal(
        [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->text(), QStringLiteral("'x' is not a valid integer value."));
            QCOMPARE(box->windowTitle(), title);
            QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
            save(box, QStringLiteral("error-box.png"));
        },
        [&] { p.click(p.form1.Button1); });
}

void TestDialogs::messageBoxIsPlainAndCentred() {
    Program p(false);
    p.form1.N2->trigger();
    p.click(p.form1.Button2);
    p.type(QStringLiteral("1"));
    onModal(
        [&](QWidget* w) {
            QVERIFY(!qobject_cast<QMessageBox*>(w));  // no icon: not a message box with one
            auto* text = w->findChild<QLabel*>(QStringLiteral("MessageText"));
            QVERIFY(text);
            QCOMPARE(text->text(), QStringLiteral("Вы ответили неправильно!"));
            QCOMPARE(w->windowTitle(), bitlayout::ui::currentApplicationTitle());
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(text->maximumWidth(), screen.width() / 2);
            QVERIFY2((w->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("box at %1,%2 %3x%4, screen %5x%6")
                                    .arg(w->frameGeometry().x()).arg(w->frameGeometry().y())
                                    .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())
                                    .arg(screen.width()).arg(screen.height())));
            auto* buttons = w->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            QCOMPARE(buttons->buttons().size(), 1);
            QCOMPARE(buttons->buttons().first()->text(), QStringLiteral("OK"));
            save(w, QStringLiteral("message-box.png"));
        },
        [&] { p.click(p.form1.Button1); });
}

void TestDialogs::screenshots() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    save(&p.form1, QStringLiteral("main-learning-double-0.1.png"));
    // The bit cells three times as large, to check the digits by eye.
    QVERIFY(p.form1.ScrollBox1->viewport()->grab(QRect(300, 40, 251, 60)).toImage().scaled(753, 180).save(
        QStringLiteral(BITLAYOUT_SCREENSHOTS "/main-learning-cells-x3.png")));
    p.form1.N2->trigger();
    p.click(p.form1.Button2);  // Single: its sign-bit caption stands in view
    save(&p.form1, QStringLiteral("main-control-exercise.png"));
    p.form2.show();
    save(&p.form2, QStringLiteral("types-window.png"));
    p.form2.hide();
    p.form3.show();
    save(&p.form3, QStringLiteral("about-window.png"));
    p.form3.hide();
}

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
