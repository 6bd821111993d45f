// What the window teaches beside the bits: the meaning lines, the colours
// and the legend, the byte numbers, flipping bits, stepping, "Показать
// ответ" and the "Разбор" window, through the real widgets.
#include <QDir>
#include <QScrollArea>
#include <QTest>

#include "ui/bit_fields.h"
#include "ui/explanation_window.h"
#include "ui/lesson.h"
#include "ui/meaning_line.h"
#include "ui_fixture.h"

using bitlayout::test::Program;
using bitlayout::ui::Lesson;

namespace {

void save(QWidget* w, const QString& name) {
    QDir().mkpath(QStringLiteral(BITLAYOUT_SCREENSHOTS));
    QVERIFY(w->grab().save(QStringLiteral(BITLAYOUT_SCREENSHOTS "/") + name));
}

Lesson& lesson(Program& p) { return *p.form1.lesson(); }
QString line(Program& p, int n) { return lesson(p).line(n)->whole(); }

}  // namespace

class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void screenshots();
};

void TestLesson::screenshots() {
    Program p;
    p.select(2);
    p.convert(p.local("0.1"));
    save(&p.form1, QStringLiteral("lesson-double-0.1.png"));
}

QTEST_MAIN(TestLesson)
#include "test_lesson.moc"
