// A label that wraps its caption at blanks but keeps the blanks that begin
// the next line, the way the sign-bit captions are laid out: the run of
// blanks after "знаковый бит" moves the "/" on the second line over the
// grid's sign bit.
#pragma once

#include <QLabel>
#include <QStringList>

namespace bitlayout::ui {

class CaptionLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // The caption broken into lines that fit `width` pixels: each break is at
    // a blank, which is dropped; the blanks after it stay.
    QStringList wrappedLines(int width) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace bitlayout::ui
