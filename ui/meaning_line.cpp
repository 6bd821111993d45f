#include "ui/meaning_line.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace bitlayout::ui {

MeaningLine::MeaningLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::ClickFocus);  // no stop of its own in the tab order; Ctrl+C once clicked
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

void MeaningLine::setLine(const QString& whole, const QString& brief, const QString& spoken) {
    if (whole == whole_ && brief == brief_ && spoken == spoken_) return;
    whole_ = whole;
    brief_ = brief;
    spoken_ = spoken;
    fit();
    updateGeometry();
}

qreal MeaningLine::wrap(QTextLayout& layout, int width) const {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    const qreal leading = fontMetrics().leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(std::max(width, 1));
        height += leading;
        row.setPosition(QPointF(0, height));
        height += row.height();
    }
    layout.endLayout();
    return std::max<qreal>(height, 0);
}

int MeaningLine::textHeight(const QString& text, int width, int* rows) const {
    if (text.isEmpty()) {
        if (rows) *rows = 0;
        return 0;
    }
    QTextLayout layout(text);
    const qreal height = wrap(layout, width);
    if (rows) *rows = layout.lineCount();
    return static_cast<int>(std::ceil(height));
}

const QString& MeaningLine::shownAt(int width) const {
    if (brief_.isEmpty()) return whole_;
    // No glyph is narrower than a pixel or two: a text longer than that many
    // rows can hold is the brief's without laying out (a million digits
    // would take minutes).
    if (whole_.size() > static_cast<qsizetype>(kMostRows) * (std::max(width, 1) + 1)) return brief_;
    int rows = 0;
    textHeight(whole_, width, &rows);
    return rows <= kMostRows ? whole_ : brief_;
}

int MeaningLine::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    return textHeight(shownAt(inner), inner) + m.top() + m.bottom();
}

QSize MeaningLine::sizeHint() const {
    const int w = width() > 0 ? width() : fontMetrics().horizontalAdvance(brief_.isEmpty() ? whole_ : brief_);
    return {w, heightForWidth(w)};
}

QSize MeaningLine::minimumSizeHint() const { return {0, heightForWidth(width())}; }

void MeaningLine::fit() {
    const QString& shown = shownAt(contentsRect().width());
    // A screen reader reads the line by its name: the spoken form, which
    // says the symbols in words; the tooltip gives the whole of a brief.
    const bool brief = &shown == &brief_;
    if (text() != shown) setText(shown);
    setToolTip(brief ? whole_ : QString());
    const QString name = spoken_.isEmpty() ? shown : spoken_;
    if (accessibleName() != name) setAccessibleName(name);
    update();
}

void MeaningLine::paintEvent(QPaintEvent*) {
    const QRect r = contentsRect();
    QTextLayout layout(text());
    const qreal height = wrap(layout, r.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // A single row stands in the middle of the band's row height.
    layout.draw(&painter, QPointF(r.left(), r.top() + std::max<qreal>(0, (r.height() - height) / 2)));
}

void MeaningLine::copyWhole() const { QGuiApplication::clipboard()->setText(whole_); }

void MeaningLine::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    fit();
}

void MeaningLine::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) {
        copyWhole();
        return;
    }
    QLabel::keyPressEvent(e);
}

void MeaningLine::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("Копировать"), this, &MeaningLine::copyWhole);
    menu.exec(e->globalPos());
}

}  // namespace bitlayout::ui
