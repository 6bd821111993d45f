// A byte grid: one row of eight bit cells. It draws its own frame, on whole
// device pixels, so that all four lines stay at fractional scale factors
// (at 1.5 the style's one-pixel frame loses its left, right and bottom lines
// to rounding), and draws the frame in the highlight colour while it has the
// focus, as the style marks a focused text field.
#pragma once

#include <QTableWidget>

namespace bitlayout::ui {

// The role in which a bit cell holds the selected type's index, for its
// spoken name; none while no type's bits stand in it.
inline constexpr int kCellTypeRole = Qt::UserRole + 1;

// A bit cell. What a screen reader reads is worked out from the cell's
// place and text: the name "байт 3, бит 29: 0, порядок, вес два в степени
// шесть", with the field and weight where a type is set; no description
// (the name says it all, once).
class BitCell final : public QTableWidgetItem {
public:
    BitCell(int byte, int column);
    QVariant data(int role) const override;

private:
    int byte_;
    int column_;
};

// "байт 7, бит 63: 0"; column 0 holds bit 7 of its byte; an empty cell
// reads "пусто".
QString bitCellName(int byte, int column, const QString& text);

class ByteGrid final : public QTableWidget {
public:
    // StringGrid(byte + 1), with a BitCell in each column.
    ByteGrid(int byte, QWidget* parent);

protected:
    bool event(QEvent* e) override;

private:
    void paintFrame();
};

}  // namespace bitlayout::ui
