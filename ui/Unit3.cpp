/*
 * Builds a fixed about box from three labels placed by hand, without a layout. All the work is
 * done in the constructor, and the dialog owns the labels as their parent.
 */
#include "ui/Unit3.h"

#include <QLabel>
#include <QStringList>

#include "ui/fonts.h"

namespace bitlayout::ui {

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral(" о программе"));
    setFont(windowFont());

    Label1 = new QLabel(QStringLiteral("Разработчики bitlayout: учебная программа для курса информатики"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The labels stack with 7-pixel gaps: this one ends at 49 and the next starts at 56, which
    // ends at 137, with the last at 144. A taller text needs the positions below it moved too.
    Label1->setGeometry(0, 0, 201, 49);
    Label1->setWordWrap(true);

    // Five pieces, each on its own line; a long one wraps within the label.
    const QStringList pieces = {QStringLiteral("Программа работает в двух режимах:"), QStringLiteral("1-обучение"),
                                QStringLiteral("2-контроль"),
                                QStringLiteral("Программа работает с девятью типами данных(4 вещественных,"),
                                QStringLiteral("5 целых )")};
    Label2 = new QLabel(pieces.join(QLatin1Char('\n')), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(0, 56, 193, 81);
    Label2->setWordWrap(true);

    Label3 = new QLabel(QStringLiteral("bitlayout, 2026"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(40, 144);
    // Sizes the label to its text in the font inherited from the dialog, so the font has to be set
    // earlier.
    Label3->adjustSize();

    for (QLabel* l : {Label1, Label2, Label3}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Outer size 215 x 199 with 4-pixel borders and a 23-pixel title bar.
    resize(207, 168);
    move(211, 187);
}

}  // namespace bitlayout::ui
