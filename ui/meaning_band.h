// The band of meaning lines under the panel's controls: a column of
// MeaningLines, one per line given, each wrapped onto the rows it needs.
// Its height follows the lines (heightForWidth); the window makes room for
// it whenever the lines change.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

namespace bitlayout::ui {

class MeaningLine;

class MeaningBand final : public QWidget {
    Q_OBJECT

public:
    // A line of one row is as high as the designed line; lines stand
    // kRowGap apart, and the band keeps room for kLeastRows of them so that
    // the panel has its designed height while the lines are short.
    static constexpr int kRowHeight = 15;
    static constexpr int kRowGap = 2;
    static constexpr int kLeastRows = 2;

    explicit MeaningBand(QWidget* parent);

    // One line per entry, in order; `briefs[i]`, where given, stands in for
    // a line too long to show whole (MeaningLine). An empty line takes no room.
    // `spoken[i]`, where given, is what a screen reader says for line i.
    void setLines(const QStringList& lines, const QStringList& briefs = {}, const QStringList& spoken = {});
    QStringList lines() const;
    int count() const { return static_cast<int>(rows_.size()); }
    MeaningLine* line(int i) const { return i >= 0 && i < count() ? rows_[i] : nullptr; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void linesChanged();  // the band may need another height

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int rowHeight(const MeaningLine* row, int width) const;
    void layOutRows();

    QList<MeaningLine*> rows_;
};

}  // namespace bitlayout::ui
