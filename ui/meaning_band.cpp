/*
 * Keeps one MeaningLine per text in a vertical column. setLines matches the number of rows to the
 * texts, fills them, places them and then emits linesChanged; a resize places them again.
 * heightForWidth and layOutRows must skip the same empty rows and share rowHeight, or the rows
 * would not fit the height reported.
 */
#include "ui/meaning_band.h"

#include <algorithm>

#include "ui/meaning_line.h"

namespace bitlayout::ui {

MeaningBand::MeaningBand(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("MeaningBand")); }

void MeaningBand::setLines(const QStringList& lines, const QStringList& briefs, const QStringList& spoken) {
    while (count() < lines.size()) {
        auto* row = new MeaningLine(this);
        row->setObjectName(QStringLiteral("MeaningLine%1").arg(count() + 1));
        rows_.append(row);
    }
    while (count() > lines.size()) delete rows_.takeLast();
    for (int i = 0; i < count(); ++i) {
        rows_[i]->setLine(lines[i], i < briefs.size() ? briefs[i] : QString(), i < spoken.size() ? spoken[i] : QString());
        // A child added to a parent already on screen stays hidden until shown, so new rows need
        // this too.
        rows_[i]->setVisible(!lines[i].isEmpty());
    }
    layOutRows();
    emit linesChanged();
}

QStringList MeaningBand::lines() const {
    QStringList out;
    for (const MeaningLine* row : rows_) out << row->whole();
    return out;
}

int MeaningBand::rowHeight(const MeaningLine* row, int width) const {
    return std::max(kRowHeight, row->heightForWidth(width));
}

int MeaningBand::heightForWidth(int width) const {
    int height = 0, shown = 0;
    for (const MeaningLine* row : rows_) {
        if (row->whole().isEmpty()) continue;
        // The gap goes before each shown row but the first: heights 15 and 30 give 15 + 2 + 30 =
        // 47.
        height += (shown++ == 0 ? 0 : kRowGap) + rowHeight(row, width);
    }
    // The floor is 2 * 15 + 1 * 2 = 32 pixels, even with no lines.
    return std::max(height, kLeastRows * kRowHeight + (kLeastRows - 1) * kRowGap);
}

void MeaningBand::layOutRows() {
    int top = 0;
    for (MeaningLine* row : rows_) {
        if (row->whole().isEmpty()) continue;
        const int h = rowHeight(row, width());
        row->setGeometry(0, top, width(), h);
        top += h + kRowGap;
    }
}

void MeaningBand::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOutRows();
}

}  // namespace bitlayout::ui
