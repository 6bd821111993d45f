#include "ui/caption_label.h"

#include <QPainter>

namespace bitlayout::ui {

QStringList CaptionLabel::wrappedLines(int width) const {
    const QFontMetrics fm = fontMetrics();
    QStringList lines;
    QString rest = text();
    while (!rest.isEmpty()) {
        if (fm.horizontalAdvance(rest) <= width) {
            lines << rest;
            break;
        }
        // The last blank that ends a word and before which the line still
        // fits; with none, the first such blank (a word wider than the label
        // overflows it).
        qsizetype cut = -1;
        for (qsizetype i = rest.indexOf(QLatin1Char(' ')); i > 0; i = rest.indexOf(QLatin1Char(' '), i + 1)) {
            if (rest[i - 1] == QLatin1Char(' ')) continue;
            if (fm.horizontalAdvance(rest.left(i)) > width) break;
            cut = i;
        }
        if (cut < 0) cut = rest.indexOf(QLatin1Char(' '), 1);
        if (cut <= 0) {
            lines << rest;
            break;
        }
        lines << rest.left(cut);
        rest = rest.mid(cut + 1);
    }
    return lines;
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm = fontMetrics();
    int y = fm.ascent();
    for (const QString& line : wrappedLines(width())) {
        painter.drawText(0, y, line);
        y += fm.lineSpacing();
    }
}

}  // namespace bitlayout::ui
