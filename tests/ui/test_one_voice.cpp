// One voice: the cases of tests/one_voice.tsv through the companion (the
// built binary) and the window (offscreen) must give the same sentences.
// The page is held to the companion's lines by tests/web/test_page.py on
// the same table.
#include <QFile>
#include <QProcess>
#include <QTest>

#include "core/program/catalogue.h"
#include "explain/line.h"
#include "ui/lesson.h"
#include "ui_fixture.h"

using bitlayout::test::clickBits;
using bitlayout::test::Program;
using bitlayout::explain::LineKind;

// Each table row is one test: the window is driven through its widgets and its lesson lines are
// compared with the companion's output or, for the last kind of row, with a sentence held in the
// row.
class TestOneVoice : public QObject {
    Q_OBJECT

private slots:
    void sameSentences_data();
    void sameSentences();
};

namespace {

// "3F80" as the companion takes BITS: "00111111 10000000".
QString bitsOf(const QString& hex) {
    QStringList bytes;
    // Padding to eight digits keeps the leading zeros: "0A" is 10, in binary "1010", and goes out
    // as "00001010".
    for (int i = 0; i < hex.size(); i += 2) bytes << QStringLiteral("%1").arg(hex.mid(i, 2).toInt(nullptr, 16), 8, 2, QLatin1Char('0'));
    return bytes.join(QLatin1Char(' '));
}

QStringList companion(const QStringList& args) {
    QProcess cli;
    QProcessEnvironment env;
    // The child's environment is built from this one variable, not copied from the test's own, so
    // the machine's locale doesn't change the text read back as UTF-8.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(BITLAYOUT_CLI), args);
    cli.waitForFinished();
    // Blank lines are dropped, so callers count and index only lines with text. A companion that
    // fails to start gives an empty list, which the callers' size checks catch.
    return QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The companion's lines under its picture: from the value line on.
QStringList meaningRows(const QStringList& out) {
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out[i].startsWith(QStringLiteral("значение: "))) return out.mid(i);
    return {};
}

QStringList said(const Program& p, std::initializer_list<LineKind> leaveOut = {}) {
    QStringList out;
    for (const bitlayout::explain::Line& l : p.form1.lesson()->view().lines)
        if (std::find(leaveOut.begin(), leaveOut.end(), l.kind) == leaveOut.end()) out << QString::fromStdString(l.text);
    return out;
}

}  // namespace

void TestOneVoice::sameSentences_data() {
    QTest::addColumn<QStringList>("row");
    QFile table(QStringLiteral(BITLAYOUT_ONE_VOICE));
    QVERIFY(table.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        const QStringList row = line.split(QLatin1Char('\t'));
        QTest::newRow(qPrintable(row.join(QLatin1Char(' ')))) << row;
    }
}

// The first two columns are the kind and the type name. The rest depend on the kind: typed text
// for "number", hex for "bits", a wrong answer and then hex for "mistake", and otherwise hex, a
// direction and the expected sentence.
void TestOneVoice::sameSentences() {
    QFETCH(QStringList, row);
    const QString kind = row[0], typeName = row[1];
    const std::optional<int> type = bitlayout::findType(typeName.toStdString());
    QVERIFY(type.has_value());
    Program p;
    if (kind == QLatin1String("number")) {
        p.select(*type);
        p.convert(row[2]);
        QStringList cli = meaningRows(companion({QStringLiteral("show"), typeName, row[2]}));
        QVERIFY(!cli.isEmpty() && cli.back().startsWith(QStringLiteral("ответ: ")));
        cli.removeLast();  // the window puts the answer in the number field
        QCOMPARE(said(p), cli);
    } else if (kind == QLatin1String("bits")) {
        clickBits(p, *type, row[2]);
        QStringList cli = meaningRows(companion({QStringLiteral("decode"), typeName, bitsOf(row[2])}));
        QVERIFY(!cli.isEmpty());
        // The answer line is taken off first because the window has no such lesson line: a number
        // stands in Edit1, and a refusal after the dash is the lesson's last line.
        const QString answer = cli.takeLast();
        // The window reads the answer's conversion error; the companion's
        // decode has no typed text.
        QCOMPARE(said(p, {LineKind::Error, LineKind::Note}), cli);
        if (answer.startsWith(QStringLiteral("ответ: — ")))
            QCOMPARE(said(p).last(), answer.mid(int(QStringLiteral("ответ: — ").size())));
        else
            QCOMPARE(QStringLiteral("ответ: ") + p.form1.Edit1->text(), answer);
    } else if (kind == QLatin1String("mistake")) {
        clickBits(p, *type, row[3]);
        p.form1.N2->trigger();
        // Control mode hides cells left from learning mode; dropping the type and choosing it
        // again shows them, so the answer is judged against these bits.
        p.select(-1);
        p.select(*type);
        p.convert(row[2]);
        const QStringList cli = companion({QStringLiteral("check"), QStringLiteral("--explain"), typeName, row[2], bitsOf(row[3])});
        QCOMPARE(cli.size(), 2);
        QCOMPARE(said(p), QStringList{cli[1]});
    } else {
        clickBits(p, *type, row[2]);
        QTest::keyClick(p.form1.Edit1, row[3] == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
        // With these kinds left out, the first line remaining must be the step's own sentence.
        const QStringList notes = said(p, {LineKind::Value, LineKind::Class, LineKind::Field, LineKind::Error, LineKind::Accepted});
        QVERIFY2(!notes.isEmpty(), qPrintable(said(p).join(QLatin1Char('\n'))));
        QCOMPARE(notes.first(), row[4]);
    }
    QVERIFY(p.errors.shown.empty());
}

QTEST_MAIN(TestOneVoice)
#include "test_one_voice.moc"
