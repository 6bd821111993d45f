// One line of the meaning band: a read-only label that wraps onto as many
// rows as its width needs, breaking inside a word only where the word alone
// is wider than a row. It shows its whole text unless that takes more than
// kMostRows rows and a brief form was given (every digit of a tiny
// Extended); then the brief, with the whole in the tooltip. A copy always
// carries the whole.
#pragma once

#include <QLabel>
#include <QString>

class QTextLayout;

namespace bitlayout::ui {

class MeaningLine final : public QLabel {
    Q_OBJECT

public:
    static constexpr int kMostRows = 4;

    explicit MeaningLine(QWidget* parent);

    // `whole` is what the line means; `brief` stands in for it where the
    // whole would take more than kMostRows rows (empty: the whole, however long).
    // `spoken` is what a screen reader says for it (empty: the text shown).
    void setLine(const QString& whole, const QString& brief = {}, const QString& spoken = {});
    const QString& whole() const { return whole_; }

    void copyWhole() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // What the line shows at `width`: the whole or the brief.
    const QString& shownAt(int width) const;
    // Lays `text` out in rows of `width`, as QFontMetrics::boundingRect
    // does with Qt::TextWordWrap; returns the height.
    qreal wrap(QTextLayout& layout, int width) const;
    int textHeight(const QString& text, int width, int* rows = nullptr) const;
    void fit();

    QString whole_;
    QString brief_;
    QString spoken_;
};

}  // namespace bitlayout::ui
