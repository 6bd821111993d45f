// A byte grid: one row of eight bit cells. It draws its own frame, on whole
// device pixels, so that all four lines stay at fractional scale factors
// (at 1.5 the style's one-pixel frame loses its left, right and bottom lines
// to rounding), and draws the frame in the highlight colour while it has the
// focus, as the style marks a focused text field.
#pragma once

#include <QTableWidget>

namespace bitlayout::ui {

// A bit cell. What a screen reader reads is worked out from the cell's
// place and text: the name "байт 7, бит 63: 0"; the description is what was
// set for it (the bit's field and weight for the selected type), else the
// bit's place in its byte.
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
