// Keeps a window that goes with the main window (its parent) beside it:
// placed when first shown, again once the window manager has framed it,
// and again whenever the main window grows or moves over it.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace bitlayout::ui {

class BesideMain final : public QObject {
    Q_OBJECT

public:
    // `wanted`: the window's size where the screen has room; `least`: the
    // least that still reads well beside the main window.
    BesideMain(QWidget* window, QSize wanted, QSize least);

    // Beside the main window where the screen has room, and within the screen's available area.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* window_;
    QSize wanted_, least_;
    bool placed_ = false;
    bool framed_ = false;
};

}  // namespace bitlayout::ui
