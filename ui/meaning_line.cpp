#include "ui/meaning_line.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace bitlayout::ui {

MeaningLine::MeaningLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::ClickFocus);  // no stop of its own in the tab order
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void MeaningLine::setLine(const QString& whole, const QString& brief) {
    if (whole == whole_ && brief == brief_) return;
    whole_ = whole;
    brief_ = brief;
    setToolTip(whole_);
    setAccessibleDescription(whole_);
    fit();
}

void MeaningLine::fit() {
    const QFontMetrics m = fontMetrics();
    QString shown = whole_;
    if (m.horizontalAdvance(shown) > width()) {
        if (!brief_.isEmpty()) shown = brief_;
        if (m.horizontalAdvance(shown) > width()) shown = m.elidedText(shown, Qt::ElideRight, width());
    }
    setText(shown);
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
