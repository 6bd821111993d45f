// A byte grid: one row of eight bit cells. It draws its own frame, on whole
// device pixels, so that all four lines stay at fractional scale factors
// (at 1.5 the style's one-pixel frame loses its left, right and bottom lines
// to rounding), and draws the frame in the highlight colour while it has the
// focus, as the style marks a focused text field.
#pragma once

#include <QTableWidget>

namespace bitlayout::ui {

class ByteGrid final : public QTableWidget {
public:
    explicit ByteGrid(QWidget* parent);

protected:
    bool event(QEvent* e) override;

private:
    void paintFrame();
};

}  // namespace bitlayout::ui
