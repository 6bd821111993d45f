// Bytes in and out of the window: the memory-order view beside the grids,
// each form pasted into the cells (and each refused, the cells untouched),
// and the shown bytes copied in each form, through the real widgets.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "core/text/byte_forms.h"
#include "ui/byte_tools.h"
#include "ui/lesson.h"
#include "ui/memory_view.h"
#include "ui_fixture.h"

using bitlayout::ByteForm;
using bitlayout::test::Program;
using bitlayout::ui::ByteTools;

Q_DECLARE_METATYPE(bitlayout::ByteForm)

namespace {

constexpr int kSingle = 0, kDouble = 2, kExtended = 3, kWord = 6;

ByteTools& tools(Program& p) { return *p.form1.byteTools(); }

QString said(Program& p) {
    QStringList out;
    for (const bitlayout::explain::Line& l : p.form1.lesson()->view().lines) out << QString::fromStdString(l.full());
    return out.join(QLatin1Char('\n'));
}

// The type's cells, most significant byte first, as the grids show them.
QString pattern(Program& p, int n) {
    QStringList bytes;
    for (int k = n; k >= 1; --k) bytes << p.row(k);
    return bytes.join(QLatin1Char(' '));
}

const QString kTenthBits = QStringLiteral("00111101 11001100 11001100 11001101");

}  // namespace

class TestBytes : public QObject {
    Q_OBJECT

private slots:
    void memoryViewStandsBesideTheGrids();
    void eachFormPastesIntoTheCells_data();
    void eachFormPastesIntoTheCells();
    void refusedTextsChangeNothing_data();
    void refusedTextsChangeNothing();
    void ctrlShiftVAndTheBoxPaste();
    void eachFormCopiesAndPastesBack();
    void controlModeNeitherPastesNorShowsMemory();
};

// Checked, the view shows Single 0.1's bytes +0 … +3 under the bytes area
// with the line on the byte order; the grids, captions and bytes area stay
// as designed, and the window grows by the view and shrinks back.
void TestBytes::memoryViewStandsBesideTheGrids() {
    Program p;
    p.select(kSingle);
    p.convert(QStringLiteral("0.1"));
    const QString grids = p.visibleGrids(), labels = p.shownLabels();
    const QRect area = p.form1.ScrollBox1->geometry();
    const int height = p.form1.height();
    bitlayout::ui::MemoryView* view = tools(p).memoryView();
    QVERIFY(view->isHidden());

    tools(p).memoryAction()->trigger();
    QVERIFY(view->isVisible());
    QCOMPARE(view->bytesLabel()->accessibleName(),
             QStringLiteral("адрес +0: CD, биты 11001101; адрес +1: CC, биты 11001100; адрес +2: CC, биты 11001100; "
                            "адрес +3: 3D, биты 00111101"));
    const QString shown = view->bytesLabel()->text();
    QVERIFY(shown.indexOf(QStringLiteral("+0")) < shown.indexOf(QStringLiteral("+3")));
    QVERIFY2(shown.contains(QStringLiteral("color:")), qPrintable(shown));  // the fields' colours
    QCOMPARE(view->orderLabel()->text(),
             QStringLiteral("Знак — в старшем бите байта +3: эта машина хранит младший байт первым, по адресу +0, а "
                            "старший — последним, по адресу +3."));
    QCOMPARE(pattern(p, 4), kTenthBits);
    QCOMPARE(p.visibleGrids(), grids);
    QCOMPARE(p.shownLabels(), labels);
    QCOMPARE(p.form1.ScrollBox1->geometry().size(), area.size());
    QVERIFY(view->geometry().top() >= p.form1.ScrollBox1->geometry().bottom());
    QCOMPARE(p.form1.height(), height + view->height());
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    QVERIFY(p.form1.grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/memory_view_single_0.1.png")));

    tools(p).memoryAction()->trigger();
    QVERIFY(view->isHidden());
    QCOMPARE(p.form1.height(), height);
    QCOMPARE(p.form1.ScrollBox1->geometry().size(), area.size());

    // A flip shows at once; another type, its own bytes and sign byte.
    tools(p).memoryAction()->trigger();
    bitlayout::test::clickCell(p, 1, 7);
    QVERIFY(view->bytesLabel()->accessibleName().startsWith(QStringLiteral("адрес +0: CC, биты 11001100;")));
    p.select(kWord);
    p.convert(QStringLiteral("65290"));
    QCOMPARE(view->bytesLabel()->accessibleName(), QStringLiteral("адрес +0: 0A, биты 00001010; адрес +1: FF, биты 11111111"));
    QVERIFY(view->orderLabel()->text().startsWith(QStringLiteral("Знака нет;")));
}

void TestBytes::eachFormPastesIntoTheCells_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("form");  // the words the note names it by
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("number");
    const QString dump = QStringLiteral("шестнадцатеричные байты в порядке памяти");
    QTest::newRow("dump") << kSingle << "CD CC CC 3D" << dump << kTenthBits << "0.1";
    QTest::newRow("dump with dashes") << kSingle << "cd-cc-cc-3d" << dump << kTenthBits << "0.1";
    QTest::newRow("dump in one run") << kSingle << "cdcccc3d\n" << dump << kTenthBits << "0.1";
    QTest::newRow("word 0x") << kSingle << "0x3DCCCCCD" << "шестнадцатеричное слово в порядке значения" << kTenthBits << "0.1";
    QTest::newRow("word $") << kSingle << "$3DCCCCCD" << "шестнадцатеричное слово в порядке значения" << kTenthBits << "0.1";
    QTest::newRow("C array") << kSingle << "{0xCD, 0xCC, 0xCC, 0x3D}" << "массив байтов C" << kTenthBits << "0.1";
    QTest::newRow("C declaration") << kSingle << "unsigned char x[4] = {0xCD, 0xCC, 0xCC, 0x3D};" << "массив байтов C"
                                   << kTenthBits << "0.1";
    QTest::newRow("Pascal array") << kSingle << "($CD,$CC,$CC,$3D)" << "массив байтов Паскаля" << kTenthBits << "0.1";
    QTest::newRow("bits") << kSingle << kTenthBits << "биты, как их показывают клетки" << kTenthBits << "0.1";
    QTest::newRow("Word from a value word") << kWord << "$FF0A" << "шестнадцатеричное слово в порядке значения"
                                            << "11111111 00001010" << "65290";
}

// The cells take the bytes; the number field and the lines follow as after
// a flip, the note naming the form read.
void TestBytes::eachFormPastesIntoTheCells() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, form);
    QFETCH(QString, bits);
    QFETCH(QString, number);
    Program p;
    p.select(type);
    p.convert(QStringLiteral("0"));
    tools(p).paste(text);
    const int n = type == kWord ? 2 : 4;
    QCOMPARE(pattern(p, n), bits);
    QCOMPARE(p.form1.Edit1->text(), p.local(number.toUtf8().constData()));
    QVERIFY2(said(p).contains(QStringLiteral("\nПрочитано: ") + form + QStringLiteral("; в памяти с адреса +0: ")), qPrintable(said(p)));
    QVERIFY2(said(p).startsWith(QStringLiteral("значение: ")), qPrintable(said(p)));
    QVERIFY(p.errors.shown.empty());
}

void TestBytes::refusedTextsChangeNothing_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("a byte short") << kSingle << "CD CC CC"
                                  << "Байты не прочитаны: Single занимает 4 байта, а в тексте 6 шестнадцатеричных цифр "
                                     "вместо 8 (текст прочитан как шестнадцатеричные байты в порядке памяти).";
    QTest::newRow("Single's word for a Double") << kDouble << "0x3DCCCCCD"
                                                << "Байты не прочитаны: Double занимает 8 байт, а в тексте 8 "
                                                   "шестнадцатеричных цифр вместо 16 (текст прочитан как "
                                                   "шестнадцатеричное слово в порядке значения).";
    QTest::newRow("an array too long") << kWord << "($01, $02, $03)"
                                       << "Байты не прочитаны: Word занимает 2 байта, а в тексте 3 элемента вместо 2 "
                                          "(текст прочитан как массив байтов Паскаля).";
    QTest::newRow("no form") << kExtended << "пи"
                             << "Байты не прочитаны: текст не похож ни на байты в порядке памяти (CD CC), ни на слово с "
                                "0x или $ (0xCCCD), ни на массив байтов C ({0xCD, 0xCC}) или Паскаля (($CD, $CC)), ни на "
                                "биты, как их показывают клетки; Extended занимает 10 байт.";
}

void TestBytes::refusedTextsChangeNothing() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, line);
    Program p;
    p.select(type);
    p.convert(QStringLiteral("1"));
    const int n = type == kWord ? 2 : type == kDouble ? 8 : type == kExtended ? 10 : 4;
    const QString before = pattern(p, n);
    tools(p).paste(text);
    QCOMPARE(pattern(p, n), before);
    QCOMPARE(p.form1.Edit1->text(), QStringLiteral("1"));
    QVERIFY2(said(p).endsWith(QStringLiteral("\n") + line), qPrintable(said(p)));
    QVERIFY(said(p).startsWith(QStringLiteral("значение: 1\n")));
}

// Ctrl+Shift+V on a grid pastes the clipboard as it is; the menu's item
// shows it in a box first, where it can be changed.
void TestBytes::ctrlShiftVAndTheBoxPaste() {
    Program p;
    p.select(kSingle);
    p.convert(QStringLiteral("0"));
    QGuiApplication::clipboard()->setText(QStringLiteral("0x3DCCCCCD"));
    p.grid(2)->setFocus();
    QTest::keyClick(p.grid(2), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(pattern(p, 4), kTenthBits);

    QGuiApplication::clipboard()->setText(QStringLiteral("00 00 80 3F"));
    QString prefilled;
    QTimer::singleShot(0, [&prefilled] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        prefilled = box->textValue();
        box->setTextValue(QStringLiteral("00 00 C0 3F"));  // changed before it is pasted
        box->accept();
    });
    tools(p).pasteAction()->trigger();
    QCOMPARE(prefilled, QStringLiteral("00 00 80 3F"));
    QCOMPARE(p.form1.Edit1->text(), p.local("1.5"));

    // The grids' own menu holds the same commands.
    QMenu* menu = tools(p).gridMenu();
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled()) items << a->text();
    QCOMPARE(items.size(), 6);
    QCOMPARE(items.first(), QStringLiteral("Вставить байты"));
    QCOMPARE(menu->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    QVERIFY(p.form1.menuBar()->actions().contains(tools(p).menu()->menuAction()));
}

// Each copy is the form itself, and pasting it back gives the same cells.
void TestBytes::eachFormCopiesAndPastesBack() {
    Program p;
    p.select(kSingle);
    p.convert(QStringLiteral("0.1"));
    const std::pair<ByteForm, QString> copies[] = {
        {ByteForm::Bits, kTenthBits},
        {ByteForm::MemoryHex, QStringLiteral("CD CC CC 3D")},
        {ByteForm::ValueWord, QStringLiteral("0x3DCCCCCD")},
        {ByteForm::CArray, QStringLiteral("unsigned char x[4] = {0xCD, 0xCC, 0xCC, 0x3D};")},
        {ByteForm::PascalArray, QStringLiteral("const x: array[0..3] of Byte = ($CD, $CC, $CC, $3D);")},
    };
    for (const auto& [form, text] : copies) {
        QGuiApplication::clipboard()->clear();
        tools(p).copyAction(form)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        p.convert(QStringLiteral("0"));
        tools(p).paste(QGuiApplication::clipboard()->text());
        QCOMPARE(pattern(p, 4), kTenthBits);
    }
    // Nothing to copy while the cells hold no whole value.
    bitlayout::test::clickCell(p, 1, 0);
    p.form1.Edit1->clear();
    p.select(kDouble);
    QVERIFY(!tools(p).copyAction(ByteForm::MemoryHex)->isEnabled());
}

// Control mode keeps the exercise's cells: no paste, no memory view.
void TestBytes::controlModeNeitherPastesNorShowsMemory() {
    Program p;
    tools(p).memoryAction()->trigger();
    p.form1.N2->trigger();
    p.click(p.form1.Button2);
    const int n = bitlayout::typeSize(p.form1.ComboBox1->currentIndex());
    const QString before = pattern(p, n);
    QVERIFY(!tools(p).pasteAction()->isEnabled());
    tools(p).paste(QStringLiteral("00 00 00 00 00 00 00 00 00 00").left(3 * n - 1));
    QCOMPARE(pattern(p, n), before);
    QVERIFY(tools(p).memoryView()->isHidden());
    QVERIFY(tools(p).copyAction(ByteForm::CArray)->isEnabled());  // copying reveals nothing the grids do not
}

QTEST_MAIN(TestBytes)
#include "test_bytes.moc"
