// "Файл" → "Лист заданий…": the sheets it saves are the companion's, byte
// for byte; bad input is said in the dialog, which keeps its values and
// writes nothing; the printed sheet has a page per student and the key.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "explain/lesson_text.h"
#include "explain/sheet_text.h"
#include "ui/sheet_dialog.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::ui::SheetDialog;
using bitlayout::ui::SheetFile;

namespace {

// The length is passed because a string_view need not end in a null byte.
QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A failure comes back as text starting with "(", which no sheet does, so the caller's check for a
// leading "<" fails and prints the companion's own error.
QByteArray companion(const QStringList& args) {
    QProcess cli;
    cli.start(QStringLiteral(BITLAYOUT_CLI), QStringList{QStringLiteral("sheet")} + args);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0) return "(failed: " + cli.readAllStandardError() + ")";
    return cli.readAllStandardOutput();
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A failed QVERIFY here returns only from this helper: the test is marked as failed, but its
// caller runs on. The file is flushed and closed when f goes out of scope, before the dialog reads
// it.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The dialog as the menu item makes it.
SheetDialog& dialog(Program& p) {
    // A dialog already under the form is reused, so a test calling this and then the menu item
    // works with one dialog and one set of values.
    auto* d = p.form1.findChild<SheetDialog*>();
    if (!d) d = new SheetDialog(p.form1);
    return *d;
}

// The types the companion's --types names, checked, the others not.
void checkTypes(SheetDialog& d, const QString& list) {
    // An empty list checks all nine types, as leaving out --types does for the companion. Names
    // must match a box's text exactly, so a word that is no type, such as "none", unchecks them
    // all.
    for (int t = 0; t < 9; ++t) d.type(t)->setChecked(list.isEmpty() || list.split(QLatin1Char(',')).contains(d.type(t)->text()));
}

}  // namespace

// Each test makes its own Program and dialog, so no values carry over from one to the next. Saving
// and printing are called directly on the dialog with a path or printer, which keeps file and
// print choosers out of the tests; the menu item is triggered only to show that it reuses the
// dialog.
class TestSheetDialog : public QObject {
    Q_OBJECT

private slots:
    void menuItemStandsBeforeExit();
    void savedSheetsAreTheCompanions_data();
    void savedSheetsAreTheCompanions();
    void badInputIsSaidAndNothingWritten_data();
    void badInputIsSaidAndNothingWritten();
    void failedSaveIsSaidAndKeepsTheValues();
    void printsAPagePerStudentAndTheKey();
    void keyboardComplete();
};

void TestSheetDialog::menuItemStandsBeforeExit() {
    Program p;
    const QList<QAction*> items = p.form1.FILE1->actions();
    // The size is checked before the indexing below, and a new item in this menu must be added
    // here too.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), QStringLiteral("&Лист заданий…"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2], p.form1.EXIT1);
}

void TestSheetDialog::savedSheetsAreTheCompanions_data() {
    QTest::addColumn<QString>("seed");
    QTest::addColumn<int>("count");
    // The index in the dialog's kind box: 0 is number, 1 is bits, 2 is both. The test turns the
    // same index into the companion's word, so the two orders must agree.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("types");
    QTest::addColumn<bool>("roster");
    QTest::newRow("a seed's exercises, every type") << "7" << 3 << 0 << "" << false;
    QTest::newRow("a roster, both kinds, two types") << "2024" << 4 << 2 << "Single,ShortInt" << true;
    // 4294967295 is 2^32 - 1, the last seed accepted; the refusal table below starts one higher.
    QTest::newRow("bits only, the largest seed, one question") << "4294967295" << 1 << 1 << "Extended" << false;
}

void TestSheetDialog::savedSheetsAreTheCompanions() {
    QFETCH(QString, seed);
    QFETCH(int, count);
    QFETCH(int, kind);
    QFETCH(QString, types);
    QFETCH(bool, roster);
    Program p;
    QTemporaryDir dir;
    const QString rosterPath = dir.filePath(QStringLiteral("class.txt"));
    // A byte order mark, a blank line, blanks around a name and CRLF endings, as a spreadsheet leaves them.
    write(rosterPath, "\xEF\xBB\xBF\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xD0\xA1\xD0\xBC\xD0\xB8\xD1\x80\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\r\n\r\n"
                      "  Boris Ivanov\t\r\nVera & <Kuznetsova>\n");
    SheetDialog& d = dialog(p);
    d.seed()->setText(seed);
    d.count()->setValue(count);
    d.kind()->setCurrentIndex(kind);
    checkTypes(d, types);
    // An empty path means no roster, matched by leaving --roster out of the companion's arguments.
    d.roster()->setText(roster ? rosterPath : QString());
    QStringList args{QStringLiteral("--seed"), seed, QStringLiteral("--count"), QString::number(count), QStringLiteral("--kind"),
                     QStringList{QStringLiteral("number"), QStringLiteral("bits"), QStringLiteral("both")}[kind]};
    if (!types.isEmpty()) args << QStringLiteral("--types") << types;
    if (roster) args << QStringLiteral("--roster") << rosterPath;
    // Both formats are saved from the same dialog without setting its fields again, so the second
    // comparison also shows that the first save left the values alone.
    for (const auto& [file, format] : {std::pair{SheetFile::Html, QStringLiteral("html")}, std::pair{SheetFile::Moodle, QStringLiteral("moodle")}}) {
        const QString path = dir.filePath(QStringLiteral("sheet.") + format);
        QVERIFY(d.save(file, path));
        QCOMPARE(d.message()->text(), utf8(bitlayout::explain::sheetSaved(path.toStdString())));
        const QByteArray expected = companion(args + QStringList{QStringLiteral("--format"), format});
        // Checked before the comparison so that a companion failure is reported in its own words
        // and not as a difference between two files.
        QVERIFY2(expected.startsWith('<'), expected.constData());
        QCOMPARE(contents(path), expected);
    }
}

void TestSheetDialog::badInputIsSaidAndNothingWritten_data() {
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("roster");  // "{dir}" stands for the test's folder
    // Null and empty differ here: QByteArray() writes no file, so the roster is missing, while
    // QByteArray("") writes a file of no bytes.
    QTest::addColumn<QByteArray>("rosterText");  // written to the roster first, unless null
    QTest::addColumn<bool>("noType");
    QTest::addColumn<QString>("field");  // where the caret goes
    QTest::addColumn<QString>("message");  // "{path}": the roster's path
    const QString seedRefused = utf8(bitlayout::explain::variantRefusal());
    QTest::newRow("a negative seed") << "-1" << "" << QByteArray() << false << "SheetSeed" << seedRefused;
    QTest::newRow("a seed past 2^32 - 1") << "4294967296" << "" << QByteArray() << false << "SheetSeed" << seedRefused;
    QTest::newRow("a seed with a blank") << "1 2" << "" << QByteArray() << false << "SheetSeed" << seedRefused;
    QTest::newRow("no seed") << "" << "" << QByteArray() << false << "SheetSeed" << seedRefused;
    QTest::newRow("no type") << "1" << "" << QByteArray() << true << "SheetType0" << utf8(bitlayout::explain::noTypeChosen());
    // The message stops at the colon because the system's reason follows it and varies; the test
    // compares only the beginning.
    QTest::newRow("a roster that is not there") << "1" << "{dir}/nobody.txt" << QByteArray() << false << "SheetRoster"
                                                << "Не удалось прочитать список учеников «{path}»:";
    // The placeholder goes through rosterEmpty as if it were a path, since the test's folder isn't
    // known until the test runs.
    QTest::newRow("a roster of blank lines") << "1" << "{dir}/blank.txt" << QByteArray(" \r\n\t\n\n") << false << "SheetRoster"
                                             << utf8(bitlayout::explain::rosterEmpty("{path}"));
    QTest::newRow("an empty roster") << "1" << "{dir}/empty.txt" << QByteArray("") << false << "SheetRoster"
                                     << utf8(bitlayout::explain::rosterEmpty("{path}"));
}

void TestSheetDialog::badInputIsSaidAndNothingWritten() {
    QFETCH(QString, seed);
    QFETCH(QString, roster);
    QFETCH(QByteArray, rosterText);
    QFETCH(bool, noType);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Program p;
    QTemporaryDir dir;
    // The order matters: the folder must be filled in before the roster is written, and the
    // message then takes the finished path.
    roster.replace(QStringLiteral("{dir}"), dir.path());
    if (!rosterText.isNull()) write(roster, rosterText);
    message.replace(QStringLiteral("{path}"), roster);
    SheetDialog& d = dialog(p);
    d.show();
    QApplication::setActiveWindow(&d);
    // Focus is given only within an active window, so without this wait focusWidget() below could
    // be null or belong to another window.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.seed()->setText(seed);
    d.roster()->setText(roster);
    if (noType) checkTypes(d, QStringLiteral("none"));
    const QString out = dir.filePath(QStringLiteral("sheet.html"));
    QVERIFY(!d.save(SheetFile::Html, out));
    QVERIFY2(d.message()->text().startsWith(message), qPrintable(d.message()->text()));
    QVERIFY(d.message()->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), field);
    // The field that takes the focus also carries the message as its description, so a screen
    // reader can speak the reason along with the field.
    QCOMPARE(QApplication::focusWidget()->accessibleDescription(), d.message()->text());
    QVERIFY(!QFile::exists(out));
    // The values stay as typed, to be mended.
    QCOMPARE(d.seed()->text(), seed);
    QCOMPARE(d.roster()->text(), roster);
    d.close();
}

void TestSheetDialog::failedSaveIsSaidAndKeepsTheValues() {
    Program p;
    QTemporaryDir dir;
    SheetDialog& d = dialog(p);
    d.seed()->setText(QStringLiteral("5"));
    d.count()->setValue(3);
    // The folder in this path doesn't exist and the save must not create it, so opening the file
    // fails whatever rights the user has.
    const QString path = dir.filePath(QStringLiteral("no such folder/sheet.xml"));
    QVERIFY(!d.save(SheetFile::Moodle, path));
    // The expected text is made with an empty reason and loses its last character, leaving the
    // part that comes before the system's own reason.
    QVERIFY2(d.message()->text().startsWith(utf8(bitlayout::explain::sheetNotSaved(path.toStdString(), "")).chopped(1)),
             qPrintable(d.message()->text()));
    QVERIFY(!QFile::exists(path));
    // Opened again from the menu, the dialog is the one left, with its values.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    p.form1.FILE1->actions().first()->trigger();
    // A second dialog here would mean the menu had made a new one, with the typed values lost.
    QCOMPARE(p.form1.findChildren<SheetDialog*>().size(), 1);
    QCOMPARE(d.seed()->text(), QStringLiteral("5"));
    QCOMPARE(d.count()->value(), 3);
}

// Printed to a PDF file as the print dialog's "print to file" does: a page
// per student while a student's questions fit one, then the key.
void TestSheetDialog::printsAPagePerStudentAndTheKey() {
    Program p;
    QTemporaryDir dir;
    const QString rosterPath = dir.filePath(QStringLiteral("class.txt"));
    write(rosterPath, "Anna\nBoris\nVera\n");
    SheetDialog& d = dialog(p);
    d.seed()->setText(QStringLiteral("2024"));
    d.count()->setValue(4);
    d.kind()->setCurrentIndex(2);
    d.roster()->setText(rosterPath);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The page count below depends on the paper size, so it is fixed here and not left to the
    // machine's default.
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QString pdf = QStringLiteral(BITLAYOUT_SCREENSHOTS "/sheet-printed.pdf");
    // The folder must exist before printing, since the PDF is kept there for viewing and not in
    // the temporary one.
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    printer.setOutputFileName(pdf);
    QVERIFY(d.print(printer));
    QCOMPARE(d.message()->text(), utf8(bitlayout::explain::sheetPrinted()));
    const QByteArray bytes = contents(pdf);
    // The line ending is part of the pattern so that the page tree's "/Type /Pages" isn't counted
    // as a page.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 4);  // three students, then the key
    // The pages as pictures, to look at, where poppler's pdftoppm is installed.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Without pdftoppm the pictures are skipped and the test still passes; where it is installed,
    // it must exit with 0.
    if (!pdftoppm.isEmpty())
        QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf,
                                              QStringLiteral(BITLAYOUT_SCREENSHOTS "/sheet-printed")}),
                 0);
}

void TestSheetDialog::keyboardComplete() {
    Program p;
    SheetDialog& d = dialog(p);
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.seed()->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Seventeen Tabs from the seed visit the other seventeen controls, giving the eighteen names
    // below. A control added to the dialog changes both this number and the list.
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        order << w->objectName();
        // Edits, spin boxes and combo boxes show a value and not their own label, so each needs an
        // accessible name; buttons and check boxes are read by their text.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w))
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    QCOMPARE(order.join(QLatin1Char(' ')),
             QStringLiteral("SheetSeed SheetCount SheetKind SheetRoster SheetBrowse SheetType0 SheetType1 SheetType2 SheetType3 "
                            "SheetType4 SheetType5 SheetType6 SheetType7 SheetType8 SheetSaveHtml SheetSaveMoodle SheetPrint "
                            "SheetClose"));
    QCOMPARE(d.seed()->accessibleName(), QStringLiteral("Вариант"));
    QCOMPARE(d.count()->accessibleName(), QStringLiteral("Число вопросов"));
    // Escape closes it, as it closes every box.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
}

// Makes the QApplication that widgets need and runs the private slots. The .moc include after it
// is required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestSheetDialog)
#include "test_sheet_dialog.moc"
