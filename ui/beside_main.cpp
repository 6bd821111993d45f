#include "ui/beside_main.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "ui/placement.h"

namespace bitlayout::ui {

BesideMain::BesideMain(QWidget* window, QSize wanted, QSize least)
    : QObject(window), window_(window), wanted_(wanted), least_(least) {
    window->installEventFilter(this);
    if (QWidget* main = window->parentWidget()) main->installEventFilter(this);
}

bool BesideMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == window_) {
        if (e->type() == QEvent::Show && !placed_) {
            placed_ = true;
            place();
        }
        // Framed now: placed again with the frame the window manager gave it (a
        // window placed before could have had its title bar above the screen).
        if (e->type() == QEvent::WindowActivate && !framed_) {
            framed_ = true;
            place();
        }
    } else if (watched == window_->parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Move) &&
               window_->isVisible() && window_->frameGeometry().intersects(window_->parentWidget()->frameGeometry())) {
        place();
    }
    return QObject::eventFilter(watched, e);
}

void BesideMain::place() {
    const QWidget* main = window_->parentWidget();
    const QScreen* screen = main ? main->screen() : window_->screen();
    if (!main || !screen) return;
    // Until the window manager has framed the window, its frame is taken to
    // be the main window's.
    QSize frame = window_->frameGeometry().size() - window_->size();
    if (frame.isEmpty()) frame = main->frameGeometry().size() - main->size();
    const QRect outer = placeBeside(wanted_ + frame, least_ + frame, main->frameGeometry(), screen->availableGeometry(),
                                    window_->minimumSizeHint().expandedTo(window_->minimumSize()) + frame);
    window_->resize(outer.size() - frame);
    window_->move(outer.topLeft());
}

}  // namespace bitlayout::ui
