// A read-only line of text the student can select and copy. It shows its
// whole text when that fits, else the short form it was given, else the
// whole text cut with "…"; the tooltip and a copy always carry the whole.
#pragma once

#include <QLabel>
#include <QString>

namespace bitlayout::ui {

class MeaningLine final : public QLabel {
    Q_OBJECT

public:
    explicit MeaningLine(QWidget* parent);

    // `whole` is what the line means; `brief` stands in for it where it is
    // too wide (empty: cut the whole).
    void setLine(const QString& whole, const QString& brief = {});
    const QString& whole() const { return whole_; }

    void copyWhole() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void fit();

    QString whole_;
    QString brief_;
};

}  // namespace bitlayout::ui
