// The real error box and message box, and screenshots of the windows for
// review by eye (written into the build tree, never compared).
#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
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
    void boxText_data();
    void boxText();
    void longErrorStaysOnTheScreen_data();
    void longErrorStaysOnTheScreen();
    void longMessageStaysOnTheScreen();
    void boxesAreAlerts();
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

void TestDialogs::boxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    const QString head(200, QLatin1Char('a')), tail(100, QLatin1Char('z'));
    QTest::newRow("short: as it is") << "'12 ' is not a valid integer value." << "'12 ' is not a valid integer value.";
    const QString longest = head + QString(100, QLatin1Char('m'));
    QTest::newRow("300 quoted characters: as they are")
        << "'" + longest + "' is not a valid integer value." << "'" + longest + "' is not a valid integer value.";
    QTest::newRow("301: cut in the middle")
        << "'" + head + "m" + tail + "' is not a valid integer value."
        << "'" + head + "…" + tail + "' is not a valid integer value.";
    QTest::newRow("no quote: the whole text cut") << head + QString(5000, QLatin1Char('m')) + tail
                                                  << head + "…" + tail;
    QTest::newRow("a quote inside the text") << "'" + head + "'" + QString(400, QLatin1Char('m')) + tail + "' is bad."
                                             << "'" + head + "…" + tail + "' is bad.";
}

void TestDialogs::boxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(bitlayout::ui::boxText(message), shown);
}

namespace {

// The box, its button and its text stand wholly on the screen.
void checkOnScreen(QWidget* box) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = box->frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("box %1x%2 at %3,%4 on %5x%6")
                                                    .arg(frame.width()).arg(frame.height()).arg(frame.x())
                                                    .arg(frame.y()).arg(screen.width()).arg(screen.height())));
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->isVisible()) QVERIFY(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() == false) continue;
        // All of the text fits the label: nothing is cut at its edge.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(), qPrintable(label->text().left(40)));
        QVERIFY(label->width() <= screen.width());
    }
}

}  // namespace

void TestDialogs::longErrorStaysOnTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("\"12 \" 20,000 times") << QString("12 ").repeated(20000);
    QTest::newRow("no blanks") << QString("1").repeated(5000);
    QTest::newRow("no blanks, under the cut") << QString("9").repeated(290);
}

void TestDialogs::longErrorStaysOnTheScreen() {
    QFETCH(QString, text);
    Program p(false);
    p.select(4);
    p.form1.Edit1->setText(text);
    // The field keeps at most its maximum length of what was typed.
    const QString message = QStringLiteral("'") + p.form1.Edit1->text() + QStringLiteral("' is not a valid integer value.");
    onModal(
        [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QString shown = box->text();
            shown.remove(QChar(0x200B));  // where a line may break in a text without blanks
            QCOMPARE(shown, bitlayout::ui::boxText(message));
            QVERIFY(shown.endsWith(QStringLiteral("' is not a valid integer value.")));
            // The whole message one click away, to read and to copy.
            if (shown != message) {
                QCOMPARE(box->detailedText(), message);
                QPushButton* details = nullptr;
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::ActionRole) details = qobject_cast<QPushButton*>(b);
                QVERIFY(details);
                QCOMPARE(details->text(), QStringLiteral("Показать подробности..."));
                details->click();
                auto* whole = box->findChild<QTextEdit*>();
                QVERIFY(whole && whole->isVisible());
                QCOMPARE(whole->toPlainText(), message);
                QVERIFY(whole->isReadOnly());
                QVERIFY(whole->textInteractionFlags() & Qt::TextSelectableByKeyboard);
                QCOMPARE(details->text(), QStringLiteral("Скрыть подробности..."));
            } else {
                QVERIFY(box->detailedText().isEmpty());
            }
            QApplication::processEvents();
            checkOnScreen(box);
            const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
            save(box, QStringLiteral("error-box-long%1.png").arg(tag));
        },
        [&] { p.click(p.form1.Button1); });
}

void TestDialogs::longMessageStaysOnTheScreen() {
    // Verdicts are short; a long text reaches the same box only from a
    // display's caller, and is shown the same way as an error's.
    const std::string text = "'" + std::string(20000, 'x') + "'";
    bitlayout::ui::DialogMessageDisplay display;
    onModal(
        [&](QWidget* w) {
            auto* label = w->findChild<QLabel*>(QStringLiteral("MessageText"));
            QVERIFY(label);
            QCOMPARE(label->text().remove(QChar(0x200B)), bitlayout::ui::boxText(QString::fromStdString(text)));
            auto* details = w->findChild<QPushButton*>(QStringLiteral("MessageDetails"));
            QVERIFY(details);
            details->click();
            auto* whole = w->findChild<QPlainTextEdit*>();
            QVERIFY(whole && whole->isVisible());
            QCOMPARE(whole->toPlainText(), QString::fromStdString(text));
            QApplication::processEvents();
            checkOnScreen(w);
        },
        [&] { display.showMessage(text); });
}

// A screen reader meets both boxes as alerts and reads their text once.
void TestDialogs::boxesAreAlerts() {
    Program p(false);
    p.select(4);
    p.type(QStringLiteral("x"));
    const auto check = [](QWidget* w, const QString& text) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(box->role(), QAccessible::AlertMessage);
        QCOMPARE(box->text(QAccessible::Name), bitlayout::ui::currentApplicationTitle());
        // Read once: from its description or from its label, never from both.
        QString read = box->text(QAccessible::Description);
        for (int i = 0; i < box->childCount(); ++i)
            if (box->child(i)->role() == QAccessible::StaticText) read += QLatin1Char('|') + box->child(i)->text(QAccessible::Name);
        QCOMPARE(read.count(text), 1);
    };
    onModal([&](QWidget* w) { check(w, QStringLiteral("'x' is not a valid integer value.")); },
            [&] { p.click(p.form1.Button1); });
    p.form1.N2->trigger();
    p.click(p.form1.Button2);
    p.type(QStringLiteral("1"));
    onModal([&](QWidget* w) { check(w, QStringLiteral("Вы ответили неправильно!")); },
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
