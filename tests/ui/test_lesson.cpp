// What the window teaches beside the bits: the meaning lines, the colours
// and the legend, the byte numbers, flipping bits, stepping, "Показать
// ответ" and the "Разбор" window, through the real widgets.
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QScrollArea>
#include <QTest>

#include "explain/spoken.h"
#include "ui/bit_fields.h"
#include "ui/explanation_window.h"
#include "ui/lesson.h"
#include "ui/meaning_band.h"
#include "ui/meaning_line.h"
#include "ui_fixture.h"

using bitlayout::test::clickBits;
using bitlayout::test::clickCell;
using bitlayout::test::Program;
using bitlayout::ui::Lesson;

namespace {

void save(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    QVERIFY(w->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/") + name));
}

Lesson& lesson(Program& p) { return *p.form1.lesson(); }
// The band's row n (from 1), empty where it has fewer rows.
QString line(Program& p, int n) {
    const bitlayout::ui::MeaningLine* l = lesson(p).line(n);
    return l ? l->whole() : QString();
}
// Every line the band says, whole, one a row: what the sentences are,
// whatever rows the band lays them out in.
QString said(Program& p) {
    QStringList out;
    for (const bitlayout::explain::Line& l : lesson(p).view().lines) out << QString::fromStdString(l.full());
    return out.join(QLatin1Char('\n'));
}

}  // namespace

class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void nothingShowsForNoType();
    void fieldColoursStandOutOnBothBackgrounds();
    void legendOnlyForFloatingTypes();
    void byteNumbersAndHexUnderTheVisibleGrids();
    void cellsDescribeTheirBit_data();
    void cellsDescribeTheirBit();
    void fieldsSayWhatTheBitsMean_data();
    void fieldsSayWhatTheBitsMean();
    void figuresAreNeverListedWithCommas();
    void learningFlipsBitsByClickAndSpace();
    void flipsAndStepsWriteTheAnswerIntoTheField();
    void controlNeverFlips();
    void linesDescribeOnlyBitsOnScreen();
    void ctrlArrowsStepToTheNeighbours();
    void stepStopsAtTheEnds();
    void controlLinesRevealNothingUntilAsked();
    void wrongAnswerNamesTheMistake();
    void refusedTextIsExplainedBesideTheBox();
    void explanationAnswersOnAMillionCharacters();
    void showAnswerSaysWhyNoTextGivesTheBits();
    void linesCopyTheirWholeText();
    void bandTakesAnyNumberOfLines();
    void verdictShowsOverTheLinesOfThisAnswer();
    void showAnswerFromEitherLayout();
    void ctrlCOnAGridCopiesTheWholePattern_data();
    void ctrlCOnAGridCopiesTheWholePattern();
    void explanationFollowsTheWindow();
    void explanationCountsBits_data();
    void explanationCountsBits();
    void explanationSaysTheRightAnswersValueOnce();
    void explanationWritesOnlyKnownBinaryDigits_data();
    void explanationWritesOnlyKnownBinaryDigits();
    void screenshots();
};

namespace {

QTableWidgetItem* cell(Program& p, int grid, int column) { return p.grid(grid)->item(0, column); }


// All shown cells from the most significant grid down ("0011...").
QString bits(Program& p, int n) {
    QString out;
    for (int k = n; k >= 1; --k) out += p.row(k);
    return out;
}


// Control mode over the cells learning mode left: choosing the type again
// shows them.
void toControl(Program& p) {
    const int type = p.form1.ComboBox1->currentIndex();
    p.form1.N2->trigger();
    p.select(-1);
    p.select(type);
}

// A verdict display that notes the first line as the box would show over it.
class LinesAtVerdict final : public bitlayout::MessageDisplay {
public:
    explicit LinesAtVerdict(Lesson& lesson) : lesson_(lesson) {}
    void showMessage(std::string_view text) override {
        seen.emplace_back(QString::fromUtf8(text.data(), qsizetype(text.size())), lesson_.line(1) ? lesson_.line(1)->whole() : QString());
    }
    std::vector<std::pair<QString, QString>> seen;  // verdict, line 1

private:
    Lesson& lesson_;
};

}  // namespace

void TestLesson::nothingShowsForNoType() {
    Program p;
    QCOMPARE(line(p, 1), QString());
    QCOMPARE(line(p, 2), QString());
    for (int k = 1; k <= 10; ++k) QVERIFY(lesson(p).byteLabel(k)->isHidden());
    QVERIFY(lesson(p).legend()->isHidden());
    // Clicks and steps with no type change nothing.
    clickCell(p, 1, 0);
    QTest::keyClick(p.form1.Edit1, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(p.row(1), QString());
    p.select(4);
    QCOMPARE(line(p, 1), QStringLiteral("Ячейки пусты."));
    p.select(-1);
    QCOMPARE(line(p, 1), QString());
}

void TestLesson::fieldColoursStandOutOnBothBackgrounds() {
    Program p;
    using bitlayout::ui::FieldKind;
    for (int type = 0; type < 9; ++type) {
        p.select(type);
        const int n = QList<int>{4, 6, 8, 10, 1, 1, 2, 2, 4}[type];
        QSet<QRgb> colours;
        for (int k = 1; k <= n; ++k) {
            const QColor background = p.grid(k)->palette().color(QPalette::Base);
            for (int c = 0; c < 8; ++c) {
                const QVariant fg = cell(p, k, c)->data(Qt::ForegroundRole);
                if (!fg.isValid()) continue;
                colours.insert(fg.value<QColor>().rgb());
                QVERIFY2(bitlayout::ui::contrastRatio(fg.value<QColor>(), background) >= 4.5,
                         qPrintable(QStringLiteral("type %1 grid %2 column %3").arg(type).arg(k).arg(c)));
            }
        }
        // Sign, exponent, significand, and Extended's integer bit; the signed
        // integers mark their sign only.
        const int expected = type == 3 ? 4 : type < 3 ? 3 : (type == 4 || type == 6) ? 0 : 1;
        QCOMPARE(colours.size(), expected);
    }
    // StringGrid1 has the button face, the others the window background: the
    // colours hold on both, and on a dark palette too.
    for (const QColor background : {p.grid(1)->palette().color(QPalette::Base), p.grid(2)->palette().color(QPalette::Base),
                                    QColor(0x202020), QColor(0x353535)})
        for (const FieldKind f : {FieldKind::Sign, FieldKind::Exponent, FieldKind::IntegerBit, FieldKind::Fraction})
            QVERIFY(bitlayout::ui::contrastRatio(bitlayout::ui::fieldColour(f, background), background) >= 4.5);
}

void TestLesson::legendOnlyForFloatingTypes() {
    Program p;
    QLabel* legend = lesson(p).legend();
    p.select(2);
    QVERIFY(!legend->isHidden());
    QCOMPARE(QTextDocumentFragment::fromHtml(legend->text()).toPlainText(), QStringLiteral("знак · порядок · мантисса"));
    p.select(3);
    QCOMPARE(QTextDocumentFragment::fromHtml(legend->text()).toPlainText(),
             QStringLiteral("знак · порядок · целый бит · мантисса"));
    // Under the grids, right-aligned with StringGrid1, and in view as the window opens.
    QVERIFY(legend->y() >= p.grid(1)->geometry().bottom());
    QCOMPARE(legend->geometry().right(), p.grid(1)->geometry().right());
    p.select(5);
    QVERIFY(legend->isHidden());
    p.select(1);
    QVERIFY(!legend->isHidden());
}

void TestLesson::byteNumbersAndHexUnderTheVisibleGrids() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    const char* hex[] = {"9A", "99", "99", "99", "99", "99", "B9", "3F"};
    for (int k = 1; k <= 8; ++k) {
        QLabel* label = lesson(p).byteLabel(k);
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("байт %1: %2").arg(k - 1).arg(QLatin1String(hex[k - 1])));
        QCOMPARE(label->x(), p.grid(k)->x());
        QVERIFY(label->y() > p.grid(k)->geometry().bottom());
    }
    QVERIFY(lesson(p).byteLabel(9)->isHidden());
    p.select(3);  // grids 9 and 10 are empty: their numbers without a value
    QCOMPARE(lesson(p).byteLabel(10)->text(), QStringLiteral("байт 9"));
    QCOMPARE(lesson(p).byteLabel(8)->text(), QStringLiteral("байт 7: 3F"));
    p.form1.N2->trigger();  // control mode hides every grid, and so every number
    for (int k = 1; k <= 10; ++k) QVERIFY(lesson(p).byteLabel(k)->isHidden());
}

void TestLesson::cellsDescribeTheirBit_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QString>("said");
    QTest::newRow("double sign") << 2 << 8 << 0 << "байт 7, бит 63 · знак" << "байт 7, бит 63: пусто, знак";
    QTest::newRow("double lowest exponent bit") << 2 << 7 << 3 << "байт 6, бит 52 · порядок · вес 2^0"
                                                << "байт 6, бит 52: пусто, порядок, вес два в степени ноль";
    QTest::newRow("double first significand bit") << 2 << 7 << 4 << "байт 6, бит 51 · мантисса · вес 2^-1"
                                                  << "байт 6, бит 51: пусто, мантисса, вес два в степени минус один";
    QTest::newRow("single last significand bit") << 0 << 1 << 7 << "байт 0, бит 0 · мантисса · вес 2^-23"
                                                 << "байт 0, бит 0: пусто, мантисса, вес два в степени минус двадцать три";
    QTest::newRow("extended integer bit") << 3 << 8 << 0 << "байт 7, бит 63 · целый бит · вес 2^0"
                                          << "байт 7, бит 63: пусто, целый бит, вес два в степени ноль";
    QTest::newRow("real exponent in byte 0") << 1 << 1 << 0 << "байт 0, бит 7 · порядок · вес 2^7"
                                             << "байт 0, бит 7: пусто, порядок, вес два в степени семь";
    QTest::newRow("real sign") << 1 << 6 << 0 << "байт 5, бит 47 · знак" << "байт 5, бит 47: пусто, знак";
    QTest::newRow("shortint sign weighs -128") << 5 << 1 << 0 << "байт 0, бит 7 · знак · вес -2^7"
                                               << "байт 0, бит 7: пусто, знак, вес минус два в степени семь";
    QTest::newRow("byte top bit") << 4 << 1 << 0 << "байт 0, бит 7 · вес 2^7" << "байт 0, бит 7: пусто, вес два в степени семь";
    QTest::newRow("word high byte") << 6 << 2 << 7 << "байт 1, бит 8 · вес 2^8" << "байт 1, бит 8: пусто, вес два в степени восемь";
}

void TestLesson::cellsDescribeTheirBit() {
    QFETCH(int, type);
    QFETCH(int, grid);
    QFETCH(int, column);
    QFETCH(QString, about);
    QFETCH(QString, said);
    Program p;
    p.select(type);
    QCOMPARE(cell(p, grid, column)->toolTip(), about);
    // A reader hears the field and weight in words, with no "·" and no "^".
    QCOMPARE(cell(p, grid, column)->data(Qt::AccessibleTextRole).toString(), said);
    QVERIFY(cell(p, grid, column)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
}

// The fields line and the table of "Разбор" say the same, from one reading:
// an exponent field 0 counts as 1, an exponent of all ones has no power of
// two and no hidden 1, and an infinity is no NaN.
void TestLesson::fieldsSayWhatTheBitsMean_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("value");      // the first line
    QTest::addColumn<QString>("exponent");   // in the exponent's line and in the table
    QTest::addColumn<QStringList>("never");  // in neither line nor the window
    const QStringList noPower{QStringLiteral("- 127 = 128"), QStringLiteral("1.000"), QStringLiteral("1,000")};
    QTest::newRow("single zero: field 0 counts as 1") << 0 << "00000000" << "значение: 0"
                                                      << "0, считается как 1: степень двойки 1 - 127 = -126" << QStringList{"0 - 127", "нуль"};
    QTest::newRow("single smallest subnormal") << 0 << "00000001" << "значение: 0.000000000000000000000000000000000000000000001401298464"
                                               << "0, считается как 1: степень двойки 1 - 127 = -126"
                                               << QStringList{"0 - 127", "денормализованное"};
    QTest::newRow("single infinity is no NaN") << 0 << "7F800000" << "значение: +∞"
                                               << "255: все единицы, степени двойки нет"
                                               << noPower + QStringList{"нечисло", "NaN"};
    QTest::newRow("single quiet NaN") << 0 << "7FC00000" << "значение: нет, эти биты не хранят числа"
                                      << "255: все единицы, степени двойки нет" << noPower;
    QTest::newRow("double minus infinity") << 2 << "FFF0000000000000" << "значение: -∞"
                                           << "2047: все единицы, степени двойки нет"
                                           << QStringList{"- 1023 = 1024", "1.000", "1,000", "нечисло"};
    QTest::newRow("extended infinity, integer bit stored") << 3 << "7FFF8000000000000000" << "значение: +∞"
                                                           << "32767: все единицы, степени двойки нет"
                                                           << QStringList{"- 16383 = 16384", "1.000", "1,000"};
    QTest::newRow("real exponent byte 0: zero") << 1 << "000000000100" << "значение: 0"
                                                << "0: при порядке 0 число равно нулю, какими бы ни были остальные биты" << QStringList{"0 - 129", "нуль", "не нулев"};
    QTest::newRow("single one, a normal") << 0 << "3F800000" << "значение: 1" << "127, степень двойки 127 - 127 = 0" << QStringList{};
}

void TestLesson::fieldsSayWhatTheBitsMean() {
    QFETCH(int, type);
    QFETCH(QString, hex);
    QFETCH(QString, value);
    QFETCH(QString, exponent);
    QFETCH(QStringList, never);
    Program p;
    clickBits(p, type, hex);
    QVERIFY2(said(p).startsWith(value.replace(QLatin1Char('.'), p.local("."))), qPrintable(said(p)));
    QVERIFY2(said(p).contains(QStringLiteral(" = ") + exponent), qPrintable(said(p)));
    lesson(p).openExplanation();
    const QString page = lesson(p).explanation()->text();
    QVERIFY2(page.contains(exponent), qPrintable(page));
    for (const QString& wrong : never)
        for (const QString& shown : {line(p, 1), line(p, 2), page}) QVERIFY2(!shown.contains(wrong), qPrintable(shown));
    lesson(p).explanation()->close();
    QVERIFY(p.errors.shown.empty());
}

// In a comma locale "0, 0" reads as the number 0,0: figures in one line
// are kept apart by "; " or " · ".
void TestLesson::figuresAreNeverListedWithCommas() {
    Program p;
    lesson(p).openExplanation();
    const QRegularExpression listComma(QStringLiteral("\\d, [−-]?\\d"));
    const struct {
        int type;
        const char* text;
    } cases[] = {{2, "1"}, {2, "0.1"}, {0, "1e-45"}, {4, "300"}, {5, "-5"}, {8, "-70000"}};
    for (const auto& c : cases) {
        p.select(c.type);
        p.convert(p.local(c.text));
        for (const QString& shown : {line(p, 1), line(p, 2), lesson(p).explanation()->text()})
            QVERIFY2(!shown.contains(listComma), qPrintable(shown));
    }
    p.select(2);
    p.convert(QStringLiteral("1"));
    QVERIFY2(said(p).contains(QStringLiteral("ошибка перевода: 0 — хранится само введённое число")), qPrintable(said(p)));
    lesson(p).explanation()->close();
}

void TestLesson::learningFlipsBitsByClickAndSpace() {
    Program p;
    p.select(0);
    p.convert(QStringLiteral("1"));
    QCOMPARE(bits(p, 4), QStringLiteral("00111111100000000000000000000000"));
    clickCell(p, 4, 0);  // the sign
    QCOMPARE(p.row(4), QStringLiteral("10111111"));
    QCOMPARE(lesson(p).byteLabel(4)->text(), QStringLiteral("байт 3: BF"));
    QVERIFY2(said(p).contains(QStringLiteral("\nзнак: 1 (минус)\n")), qPrintable(said(p)));
    // Space flips the focused grid's current cell.
    p.grid(1)->setFocus();
    p.grid(1)->setCurrentCell(0, 7);
    QTest::keyClick(p.grid(1), Qt::Key_Space);
    QCOMPARE(p.row(1), QStringLiteral("00000001"));
    QTest::keyClick(p.grid(1), Qt::Key_Space);
    QCOMPARE(p.row(1), QStringLiteral("00000000"));
    // A grid beyond the type's shown bytes is hidden and never flips.
    p.grid(5)->show();
    clickCell(p, 5, 0);
    QCOMPARE(p.row(5), QString());
    QVERIFY(p.errors.shown.empty());
}

void TestLesson::flipsAndStepsWriteTheAnswerIntoTheField() {
    Program p;
    p.select(0);
    p.convert(QStringLiteral("1"));
    clickCell(p, 4, 0);
    QCOMPARE(p.form1.Edit1->text(), QStringLiteral("-1"));
    QTest::keyClick(p.form1.Edit1, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(p.form1.Edit1->text(), p.local("-0.99999994"));
    // "Перевод" on the field's text gives the same bits back.
    const QString cells = bits(p, 4);
    p.click(p.form1.Button1);
    QCOMPARE(bits(p, 4), cells);
    // The exponent all ones: an infinity, which no text gives; the field keeps its text.
    p.convert(QStringLiteral("1"));
    clickCell(p, 4, 1);
    QCOMPARE(bits(p, 4), QStringLiteral("01111111100000000000000000000000"));
    QCOMPARE(p.form1.Edit1->text(), QStringLiteral("1"));
    QVERIFY2(said(p).contains(QStringLiteral("бесконечность")), qPrintable(said(p)));
    QVERIFY(p.errors.shown.empty());
}

void TestLesson::controlNeverFlips() {
    Program p;
    p.form1.N2->trigger();
    p.click(p.form1.Button2);  // a Single
    const QString before = bits(p, 4);
    clickCell(p, 1, 3);
    p.grid(2)->setFocus();
    QTest::keyClick(p.grid(2), Qt::Key_Space);
    QTest::keyClick(p.grid(2), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(p.form1.Edit1, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(bits(p, 4), before);
}

// Control mode hides every grid, and back in learning mode they stay hidden
// until a type is chosen: the lines and "Разбор" read no hidden bits.
void TestLesson::linesDescribeOnlyBitsOnScreen() {
    Program p;
    const QString hidden = QStringLiteral("Ячейки скрыты: выберите тип данных, чтобы их показать.");
    p.select(2);
    p.convert(p.local("0.1"));
    lesson(p).openExplanation();
    p.form1.N2->trigger();
    QCOMPARE(line(p, 1), hidden);
    QCOMPARE(line(p, 2), QString());
    p.form1.N1->trigger();
    QCOMPARE(p.visibleGrids(), QStringLiteral("0000000000"));
    QCOMPARE(line(p, 1), hidden);
    QCOMPARE(line(p, 2), QString());
    QCOMPARE(lesson(p).explanation()->text().trimmed(), hidden);
    const QString cells = bits(p, 8);
    QTest::keyClick(p.form1.Edit1, Qt::Key_Up, Qt::ControlModifier);  // hidden bits never step
    QCOMPARE(bits(p, 8), cells);
    QCOMPARE(line(p, 1), hidden);
    p.select(0);
    p.select(2);
    QVERIFY2(said(p).startsWith(p.local("значение: 0.1000000000000000055511151231257827021181583404541015625")),
             qPrintable(said(p)));
    QVERIFY(!line(p, 2).isEmpty());
    lesson(p).explanation()->close();
}

void TestLesson::ctrlArrowsStepToTheNeighbours() {
    Program p;
    p.select(0);
    p.convert(QStringLiteral("1"));
    QTest::keyClick(p.form1.Edit1, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(bits(p, 4), QStringLiteral("00111111100000000000000000000001"));
    QVERIFY2(said(p).contains(p.local("шаг +2^-23 = 1.1920928955078125e-7")), qPrintable(said(p)));
    p.grid(3)->setFocus();
    QTest::keyClick(p.grid(3), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(p.grid(3), Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(bits(p, 4), QStringLiteral("00111111011111111111111111111111"));
    // The gap's value carries the step's sign too.
    QVERIFY2(said(p).contains(p.local("шаг -2^-24 = -5.9604644775390625e-8")), qPrintable(said(p)));
    // Plain arrows still move the current cell.
    p.grid(3)->setCurrentCell(0, 2);
    QTest::keyClick(p.grid(3), Qt::Key_Right);
    QCOMPARE(p.grid(3)->currentColumn(), 3);
}

void TestLesson::stepStopsAtTheEnds() {
    Program p;
    p.select(4);
    p.convert(QStringLiteral("255"));
    QTest::keyClick(p.form1.Edit1, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(p.row(1), QStringLiteral("11111111"));
    QVERIFY(said(p).contains(QStringLiteral("Большего значения в типе Byte нет.")));
    p.select(2);  // grids 2..8 are empty: nothing to step from
    QTest::keyClick(p.form1.Edit1, Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(said(p).contains(QStringLiteral("Шагать не от чего")));
    QCOMPARE(p.row(2), QString());
}

void TestLesson::controlLinesRevealNothingUntilAsked() {
    Program p;
    QPushButton* answer = lesson(p).answerButton();
    QVERIFY(answer->isHidden());
    p.form1.N2->trigger();
    QVERIFY(!answer->isHidden());
    QCOMPARE(answer->text(), QStringLiteral("&Показать ответ"));
    QVERIFY(p.form1.Panel1->rect().contains(answer->geometry()));
    QCOMPARE(answer->geometry(), QRect(441, 40, 104, 25));  // at the designed size
    QVERIFY(answer->geometry().top() >= p.form1.Button1->geometry().bottom());
    p.click(p.form1.Button2);
    QCOMPARE(line(p, 1), QStringLiteral("Какое число хранят эти биты?"));
    QCOMPARE(line(p, 2), QString());
    p.click(answer);
    QVERIFY(!line(p, 2).isEmpty());
    // A new exercise hides it again; learning mode drops the button.
    p.click(p.form1.Button2);
    QCOMPARE(line(p, 1), QStringLiteral("Какое число хранят эти биты?"));
    p.form1.N1->trigger();
    QVERIFY(answer->isHidden());
    QVERIFY(p.messages.shown.empty() && p.errors.shown.empty());
}

void TestLesson::wrongAnswerNamesTheMistake() {
    Program p;
    p.select(0);
    p.convert(QStringLiteral("1"));  // 3F800000
    p.form1.N2->trigger();  // hides the grids; choosing the type again shows them
    p.select(-1);
    p.select(0);
    // 2^(127) read without the bias: the finder names it.
    p.convert(QStringLiteral("1,7014118346046923e38").replace(QLatin1Char(','), p.local(".")));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили неправильно!"));
    QVERIFY2(line(p, 1).contains(QStringLiteral("смещ")), qPrintable(line(p, 1)));
    QCOMPARE(line(p, 2), QString());
    p.convert(QStringLiteral("5"));
    QCOMPARE(line(p, 1), QStringLiteral("Ответ не совпадает с этими битами."));
    p.convert(QStringLiteral("1"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    QVERIFY(!line(p, 2).isEmpty());
    // A right answer that does not fit the type is right as designed, and the
    // line says what was stored.
    p.form1.N1->trigger();
    p.select(5);
    p.convert(QStringLiteral("-61"));
    p.form1.N2->trigger();
    p.select(-1);
    p.select(5);
    p.convert(QStringLiteral("195"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    QVERIFY2(said(p).contains(QStringLiteral("195 не помещается в ShortInt (-128…127): хранится 195 - 256 = -61")),
             qPrintable(said(p)));
    // Beside the verdict: right by the bits, but these bits are another number.
    QVERIFY2(said(p).contains(QStringLiteral("Биты те же, но 195 не помещается в ShortInt (-128…127): эти биты хранят -61.")),
             qPrintable(said(p)));
}

// The box keeps the designed English message; the lines say in Russian
// what the type takes, and drop the error of the conversion before.
void TestLesson::refusedTextIsExplainedBesideTheBox() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    QVERIFY(said(p).contains(QStringLiteral("ошибка перевода")));
    p.convert(QStringLiteral("0x1"));
    QCOMPARE(p.lastError(), QStringLiteral("'0x1' is not a valid floating point value."));
    QVERIFY2(said(p).contains(QStringLiteral("Не число: дробную часть отделяет «") + p.local(".") + QStringLiteral("»")),
             qPrintable(said(p)));
    QVERIFY2(!said(p).contains(QStringLiteral("ошибка перевода")), qPrintable(said(p)));
    p.select(4);
    p.convert(QStringLiteral("1.5"));
    QVERIFY2(said(p).contains(QStringLiteral("Не целое число: Byte принимает")), qPrintable(said(p)));
    p.select(0);
    p.convert(QStringLiteral("1e39"));
    QVERIFY2(said(p).contains(QStringLiteral("Число слишком велико для Single")), qPrintable(said(p)));
}

// The steps of a number far below every type are said without its binary
// digits, so "Разбор" opens on a text of a million characters.
void TestLesson::explanationAnswersOnAMillionCharacters() {
    Program p;
    p.select(3);
    // Pasted, not typed a key at a time.
    p.form1.Edit1->setText(QStringLiteral("0") + p.local(".") + QString(1000000, QLatin1Char('0')) + QStringLiteral("1"));
    p.click(p.form1.Button1);
    QVERIFY(p.errors.shown.empty());
    lesson(p).openExplanation();
    QVERIFY2(lesson(p).explanation()->text().contains(QStringLiteral("Число меньше 10^-4951")),
             qPrintable(lesson(p).explanation()->text().left(2000)));
    lesson(p).explanation()->close();
}

void TestLesson::linesCopyTheirWholeText() {
    Program p;
    p.select(3);
    p.convert(QStringLiteral("1e-4000"));
    bitlayout::ui::MeaningLine* l = lesson(p).line(1);
    QVERIFY(l->whole().size() > 4000);  // every digit of the stored value
    QVERIFY(l->text().size() < 200);    // the brief form on screen
    QCOMPARE(l->toolTip(), l->whole());
    l->setFocus();
    QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), l->whole());
    // A line that wraps onto a few rows shows whole, with no tooltip to read it in.
    p.convert(QStringLiteral("0.1").replace(QLatin1Char('.'), p.local(".")));
    QVERIFY(l->whole().contains(p.local("0.1000000000000000000013552527156068805425093160010874271392822265625")));
    QCOMPARE(l->text(), l->whole());
    QVERIFY(l->toolTip().isEmpty());
    // A reader reads the line by its spoken form.
    QCOMPARE(QAccessible::queryAccessibleInterface(l)->text(QAccessible::Name),
             QString::fromStdString(bitlayout::explain::spokenText(l->text().toStdString())));
    QTest::keyClick(l, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), l->whole());
}

// The band takes as many lines as it is given, each wrapped onto the rows
// it needs, an unbroken run of digits too; the window grows by what the
// band grew and the bytes area moves down whole, and both go back.
void TestLesson::bandTakesAnyNumberOfLines() {
    Program p;
    auto& f = p.form1;
    const int height = f.height();
    const QRect bytes = f.ScrollBox1->geometry();
    bitlayout::ui::MeaningBand* band = lesson(p).band();
    QStringList lines;
    for (int i = 1; i <= 4; ++i) lines << QStringLiteral("строка %1:").arg(i) + QStringLiteral(" слово").repeated(12 * i);
    lines << QString(300, QLatin1Char('7'));
    band->setLines(lines);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(band->lines(), lines);
    const int grown = f.Panel1->height() - 73;
    QVERIFY2(grown > 8 * 15, qPrintable(QString::number(grown)));
    QCOMPARE(f.height(), height + grown);
    QCOMPARE(f.ScrollBox1->geometry(), bytes.translated(0, grown));
    QVERIFY(f.Panel1->contentsRect().contains(band->geometry()));
    for (int i = 0; i < band->count(); ++i) {
        const bitlayout::ui::MeaningLine* row = band->line(i);
        QCOMPARE(row->text(), lines[i]);
        QVERIFY(band->rect().contains(row->geometry()));
        QVERIFY(row->heightForWidth(row->width()) <= row->height());
        if (i > 0) QVERIFY(band->line(i - 1)->geometry().bottom() < row->geometry().top());
    }
    QVERIFY(band->line(4)->height() >= 2 * band->line(4)->fontMetrics().height());  // the digits broke onto rows
    band->setLines({QStringLiteral("одна строка")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(band->count(), 1);
    QCOMPARE(f.Panel1->height(), 73);
    QCOMPARE(f.height(), height);
    QCOMPARE(f.ScrollBox1->geometry(), bytes);
}

// The verdict box stands over lines that already read this answer: the
// misreading with "неправильно", the stored value with "правильно", not
// the misreading of the wrong answer before it.
void TestLesson::verdictShowsOverTheLinesOfThisAnswer() {
    Program p;
    LinesAtVerdict verdicts(lesson(p));
    p.form1.setDisplays(&verdicts, &p.errors);
    p.select(0);
    p.convert(QStringLiteral("1"));
    toControl(p);
    p.convert(p.local("1.7014118346046923e38"));  // 2^127: the exponent read without its bias
    QCOMPARE(verdicts.seen.size(), size_t{1});
    QCOMPARE(verdicts.seen[0].first, QStringLiteral("Вы ответили неправильно!"));
    QVERIFY2(verdicts.seen[0].second.contains(QStringLiteral("смещ")), qPrintable(verdicts.seen[0].second));
    p.convert(QStringLiteral("1"));
    QCOMPARE(verdicts.seen.size(), size_t{2});
    QCOMPARE(verdicts.seen[1].first, QStringLiteral("Вы ответили правильно!"));
    QVERIFY2(verdicts.seen[1].second.startsWith(QStringLiteral("значение: 1")), qPrintable(verdicts.seen[1].second));
    p.form1.setDisplays(nullptr, nullptr);
}

// Alt+П on a Russian layout, Alt+G on a Latin one (the same key); no other
// Alt key of the window is either.
void TestLesson::showAnswerFromEitherLayout() {
    Program p;
    auto& f = p.form1;
    QList<QKeySequence> alt;
    for (QAction* a : f.menuBar()->actions()) alt << QKeySequence::mnemonic(a->text());
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>()) alt << QKeySequence::mnemonic(b->text());
    for (QShortcut* s : f.findChildren<QShortcut*>()) alt << s->key();
    for (QAction* a : f.findChildren<QAction*>()) alt << a->shortcuts();
    alt.removeAll(QKeySequence());
    QVERIFY(alt.contains(QKeySequence(Qt::ALT | Qt::Key_G)));
    QVERIFY(alt.contains(QKeySequence::mnemonic(QStringLiteral("&П"))));
    for (const QKeySequence& k : alt) QVERIFY2(alt.count(k) == 1, qPrintable(k.toString()));

    // Learning mode has no answer to show.
    QTest::keyClick(f.Edit1, Qt::Key_G, Qt::AltModifier);
    QVERIFY(p.errors.shown.empty());
    f.N2->trigger();
    const QString question = QStringLiteral("Какое число хранят эти биты?");
    for (const bool latin : {true, false}) {
        p.click(f.Button2);
        QCOMPARE(line(p, 1), question);
        if (latin)
            QTest::keyClick(f.Edit1, Qt::Key_G, Qt::AltModifier);
        else
            QTest::sendKeyEvent(QTest::Click, f.Edit1, Qt::Key(QChar(u'П').unicode()), QStringLiteral("п"), Qt::AltModifier);
        // A mnemonic presses its button with a moment's animation.
        QTRY_VERIFY2(line(p, 1) != question && !line(p, 2).isEmpty(), latin ? "Alt+G" : "Alt+П");
    }
    QVERIFY(p.errors.shown.empty());
}

// Ctrl+C on any grid of the type: its whole pattern, most significant byte
// first, as the companion prints BITS.
void TestLesson::ctrlCOnAGridCopiesTheWholePattern_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("Double 0.1 from byte 0")
        << 2 << "0.1" << 1 << "00111111 10111001 10011001 10011001 10011001 10011001 10011001 10011010";
    QTest::newRow("Double 0.1 from byte 7, the sign's")
        << 2 << "0.1" << 8 << "00111111 10111001 10011001 10011001 10011001 10011001 10011001 10011010";
    QTest::newRow("Integer -2: its two shown bytes") << 7 << "-2" << 1 << "11111111 11111110";
    QTest::newRow("Byte 5: one byte, no blank") << 4 << "5" << 1 << "00000101";
}

void TestLesson::ctrlCOnAGridCopiesTheWholePattern() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, grid);
    QFETCH(QString, pattern);
    Program p;
    p.select(type);
    p.convert(p.local(text.toUtf8().constData()));
    QGuiApplication::clipboard()->clear();
    p.grid(grid)->setFocus();
    QTest::keyClick(p.grid(grid), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), pattern);
    // The same in control mode, over an exercise's bits.
    toControl(p);
    p.grid(grid)->setFocus();
    QTest::keyClick(p.grid(grid), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), pattern);
}

// An Extended exercise whose integer bit is 0: "Показать ответ" says that no
// text gives it, and the verdict stays as designed.
void TestLesson::showAnswerSaysWhyNoTextGivesTheBits() {
    Program p;
    p.form1.N2->trigger();
    for (int i = 0; i < 200; ++i) {
        p.click(p.form1.Button2);
        if (p.form1.ComboBox1->currentIndex() == 3 && p.row(8).startsWith(QLatin1Char('0'))) break;
    }
    QCOMPARE(p.form1.ComboBox1->currentIndex(), 3);
    // No text gives these bits: said as soon as they are drawn, why stays behind the answer.
    QCOMPARE(said(p), QStringLiteral("Какое число хранят эти биты?\nЭти биты не даёт ни одно число; почему — скажет «Показать ответ»."));
    p.click(lesson(p).answerButton());
    QVERIFY2(line(p, 1).contains(QStringLiteral("сопроцессор отвергает")), qPrintable(line(p, 1)));
    QVERIFY(said(p).contains(QStringLiteral("целый бит 0")));
    p.convert(QStringLiteral("1"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили неправильно!"));
    QVERIFY(line(p, 1).contains(QStringLiteral("сопроцессор отвергает")));  // the answer stays shown
}

void TestLesson::explanationFollowsTheWindow() {
    Program p;
    QCOMPARE(lesson(p).explainAction()->text(), QStringLiteral("&Разбор числа"));
    QVERIFY(p.form1.HELP1->actions().contains(lesson(p).explainAction()));
    QCOMPARE(lesson(p).explainAction()->shortcut(), QKeySequence(Qt::Key_F1));
    p.select(4);
    p.convert(QStringLiteral("5"));
    QTest::keyClick(p.form1.Edit1, Qt::Key_F1);
    auto* w = lesson(p).explanation();
    QVERIFY(w && w->isVisible());
    QVERIFY(!w->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // A screen reader meets a window of its own, by its title.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Разбор числа"));
    QVERIFY(w->text().contains(QStringLiteral("00000101")));
    clickCell(p, 1, 0);
    QVERIFY(w->text().contains(QStringLiteral("10000101")));
    // The textbook steps of the typed number.
    QVERIFY(w->text().contains(QStringLiteral("133 в двоичной записи")));  // the flip's answer
    p.convert(QStringLiteral("-1"));
    QVERIFY(w->text().contains(QStringLiteral("Инвертируем все биты: 11111111111111111111111111111110")));
    QVERIFY(w->text().contains(QStringLiteral("Byte хранит младшие 8 бит: 11111111")));
    p.select(0);
    p.convert(p.local("0.1"));
    QVERIFY2(w->text().contains(QStringLiteral("Порядок: -4 + 127 (смещение) = 123 = 01111011₂")), qPrintable(w->text()));
    QVERIFY(w->text().contains(QStringLiteral("Итог (старший байт слева): 3D CC CC CD")));
    QVERIFY(w->text().contains(QStringLiteral("Перевод этой программы даёт те же биты.")));
    p.select(2);
    p.convert(QStringLiteral("89306e27"));
    QVERIFY(w->text().contains(QStringLiteral("Эта программа хранит другие биты")));
    QVERIFY(w->text().contains(QStringLiteral("ещё раз — до 53 бит")));
    // 2^40 + 1 is exact in Extended and a tie for Real's 40 bits: no first
    // rounding to blame, only Real's own half up.
    p.select(1);
    p.convert(QStringLiteral("1099511627777"));
    QVERIFY(w->text().contains(QStringLiteral("Эта программа хранит другие биты: 00 00 00 00 01 A9.")));
    QVERIFY2(w->text().contains(QStringLiteral("точно")) && !w->text().contains(QStringLiteral("видит уже округлённое")),
             qPrintable(w->text()));
    // Below 2^-128 Real stores zero, whatever the roundings before gave.
    for (const char* tiny : {"2.9e-39", "2e-39"}) {
        p.convert(p.local(tiny));
        QVERIFY2(w->text().contains(QStringLiteral("Эта программа хранит другие биты: 00 00 00 00 00 00.")), tiny);
        QVERIFY2(w->text().contains(QStringLiteral("нулём")) && !w->text().contains(QStringLiteral("видит уже округлённое")) &&
                     !w->text().contains(QStringLiteral("накапливает цифры")),
                 qPrintable(w->text()));
    }
    // A flip leaves the typed number behind: its steps go with it.
    clickCell(p, 1, 7);
    QVERIFY(!w->text().contains(QStringLiteral("89306e27")) || !w->text().contains(QStringLiteral("ещё раз")));
    // Control mode: only what the main window revealed.
    p.form1.N2->trigger();
    p.click(p.form1.Button2);
    QVERIFY(w->text().contains(QStringLiteral("Какое число хранят эти биты?")));
    QVERIFY(!w->text().contains(bits(p, 4)));
    // Escape closes it, as it closes the other windows; F1 brings it back.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->findChild<QTextBrowser*>(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QTest::keyClick(p.form1.Edit1, Qt::Key_F1);
    QVERIFY(w->isVisible());
    w->close();
}

// Russian counts: 24, 53 and 64 take "бита", 40, 8 and 16 take "бит";
// 23 "разряда", 51 "разряд".
void TestLesson::explanationCountsBits_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("counted");
    QTest::newRow("single keeps 24") << 0 << "0.1" << "Мантисса: остаются 24 бита 1";
    QTest::newRow("real keeps 40") << 1 << "0.1" << "Мантисса: остаются 40 бит 1";
    QTest::newRow("double keeps 53") << 2 << "0.1" << "Мантисса: остаются 53 бита 1";
    QTest::newRow("extended keeps 64") << 3 << "0.1" << "Мантисса: остаются 64 бита 1";
    QTest::newRow("single subnormal shifts by 23") << 0 << "2e-45" << "мантисса сдвигается вправо на 23 разряда.";
    QTest::newRow("double subnormal shifts by 51") << 2 << "1e-323" << "мантисса сдвигается вправо на 51 разряд.";
    QTest::newRow("byte keeps 8") << 4 << "5" << "Byte хранит младшие 8 бит: 00000101";
    QTest::newRow("word keeps 16") << 6 << "5" << "Word хранит младшие 16 бит: ";
    QTest::newRow("longint keeps 32") << 8 << "5" << "LongInt хранит младшие 32 бита: ";
}

void TestLesson::explanationCountsBits() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, counted);
    Program p;
    p.select(type);
    p.convert(p.local(text.toUtf8().constData()));
    lesson(p).openExplanation();
    const QString page = lesson(p).explanation()->text();
    QVERIFY2(page.contains(counted), qPrintable(page.mid(page.indexOf(QStringLiteral("Нормализуем")))));
    lesson(p).explanation()->close();
}

// After a right answer the lines show the stored value: "Разбор" says it
// once, as in learning mode.
void TestLesson::explanationSaysTheRightAnswersValueOnce() {
    Program p;
    p.form1.N2->trigger();
    p.click(p.form1.Button2);  // the first exercise: Single 11 5C 09 48
    lesson(p).openExplanation();
    p.convert(QStringLiteral("173578e-33"));
    QCOMPARE(p.lastMessage(), QStringLiteral("Вы ответили правильно!"));
    const QString page = lesson(p).explanation()->text();
    QCOMPARE(page.count(QStringLiteral("значение:")), 1);
    QVERIFY2(page.contains(QStringLiteral("Итог (старший байт слева): 11 5C 09 48")), qPrintable(page));
    lesson(p).explanation()->close();
}

// The plain binary line shows digits the number has: no point after a whole
// number, and no line at all where the digits kept stop inside the integer
// part (2^39 + 1 would read 1 and 39 zeros).
void TestLesson::explanationWritesOnlyKnownBinaryDigits_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("binary");  // the line's text, or empty where there is none
    QTest::newRow("whole number, no point") << 2 << "3" << "Число в двоичной записи: 11₂";
    QTest::newRow("whole and fraction") << 2 << "2.5" << "Число в двоичной записи: 10.1₂";
    QTest::newRow("whole digits all kept, fraction cut") << 0 << "16777217.1"
                                                         << "Число в двоичной записи: 1000000000000000000000001.0001100…₂";
    QTest::newRow("integer part cut: no line") << 0 << "549755813889" << "";
}

void TestLesson::explanationWritesOnlyKnownBinaryDigits() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, binary);
    Program p;
    p.select(type);
    p.convert(p.local(text.toUtf8().constData()));
    lesson(p).openExplanation();
    const QString page = lesson(p).explanation()->text();
    QVERIFY2(page.contains(QStringLiteral("Нормализуем: ")), qPrintable(page));
    const qsizetype at = page.indexOf(QStringLiteral("Число в двоичной записи: "));
    const QString line = at < 0 ? QString() : page.mid(at, page.indexOf(QLatin1Char('\n'), at) - at);
    QCOMPARE(line, binary.replace(QLatin1Char('.'), p.local(".")));
    lesson(p).explanation()->close();
}

void TestLesson::screenshots() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    save(&p.form1, QStringLiteral("lesson-double-0.1.png"));
    {
        // The README's picture: the window widened until every byte of the
        // Double shows, the sign's byte 7 too.
        const QSize designed = p.form1.size();
        QScrollArea* area = p.form1.ScrollBox1;
        p.form1.resize(area->widget()->width() + 2 * area->frameWidth(), designed.height());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QVERIFY(area->viewport()->rect().contains(QRect(p.grid(8)->mapTo(area->viewport(), QPoint(0, 0)), p.grid(8)->size())));
        save(&p.form1, QStringLiteral("readme-double-0.1.png"));
        p.form1.resize(designed);
    }
    clickCell(p, 7, 3);  // the lowest exponent bit: 0.1 becomes 0.2
    save(&p.form1, QStringLiteral("lesson-double-flipped-exponent.png"));

    p.select(0);
    p.convert(p.local("0.1"));
    lesson(p).openExplanation();
    auto* w = lesson(p).explanation();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    save(w, QStringLiteral("lesson-explanation-single-0.1.png"));
    w->close();

    p.convert(QStringLiteral("1"));  // 3F800000: 2^0
    p.form1.N2->trigger();
    p.select(4);
    p.select(0);  // the grids again, with the bits of 1
    p.convert(p.local("1.7014118346046923e38"));  // 2^127: the exponent field read without its bias
    QVERIFY(line(p, 1).contains(QStringLiteral("смещ")));
    save(&p.form1, QStringLiteral("lesson-control-wrong.png"));
    for (int i = 0; i < 200; ++i) {
        p.click(p.form1.Button2);
        if (p.form1.ComboBox1->currentIndex() == 3 && p.row(8).startsWith(QLatin1Char('0'))) break;
    }
    p.click(lesson(p).answerButton());
    save(&p.form1, QStringLiteral("lesson-control-extended-no-answer.png"));
}

QTEST_MAIN(TestLesson)
#include "test_lesson.moc"
