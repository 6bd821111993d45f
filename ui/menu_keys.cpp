/*
 * Works as a style and as an application-wide event filter at once. The filter keeps two flags,
 * whether Alt is down and whether the menus were reached from the keyboard, and the style answers
 * the underline hint from them. Since a hint is read only while painting, key and mouse changes to
 * the flags are followed by a repaint of the bar and its open menus.
 */
#include "ui/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace bitlayout::ui {

MenuKeys::MenuKeys(QMenuBar* bar) : bar_(bar) {
    setParent(bar);
    // setStyle takes no ownership, so the parent set above is what deletes the style along with
    // the bar.
    bar->setStyle(this);
    // A style set on a widget does not reach its child widgets, so the menus need it one by one.
    for (QAction* a : bar->actions())
        if (QMenu* menu = a->menu()) menu->setStyle(this);
    // Alt and the mouse matter wherever they happen: in the window or in an open menu.
    qApp->installEventFilter(this);
}

int MenuKeys::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                        QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_UnderlineShortcut: return underlined() ? 1 : 0;
        case SH_MenuBar_AltKeyNavigation: return 1;
        default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// After F10 with Alt up, the letters stay underlined while the bar has the focus or a menu is
// open; a mouse press ends that.
bool MenuKeys::underlined() const { return altHeld_ || (fromKeyboard_ && (bar_->hasFocus() || menuOpen())); }

bool MenuKeys::menuOpen() const {
    for (QAction* a : bar_->actions())
        if (a->menu() && a->menu()->isVisible()) return true;
    return false;
}

void MenuKeys::repaint() {
    bar_->update();
    for (QAction* a : bar_->actions())
        if (a->menu() && a->menu()->isVisible()) a->menu()->update();
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Testing altHeld_ skips auto-repeat and the same press filtered again at another
            // receiver.
            if (key->key() == Qt::Key_Alt && !altHeld_) {
                altHeld_ = fromKeyboard_ = true;
                repaint();
            } else if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && watched->isWidgetType() &&
                       static_cast<QWidget*>(watched)->window() == bar_->window() && !bar_->actions().isEmpty()) {
                fromKeyboard_ = true;
                bar_->setActiveAction(bar_->actions().first());  // opens the first menu
                repaint();
                // Consumed here, so the focused widget does not act on F10 too.
                return true;
            }
            break;
        }
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && altHeld_) {
                altHeld_ = false;
                repaint();
            }
            break;
        case QEvent::MouseButtonPress:
            if (fromKeyboard_) {
                fromKeyboard_ = false;
                repaint();
            }
            break;
        case QEvent::ApplicationStateChange:
        case QEvent::WindowDeactivate:
            // fromKeyboard_ stays as it was: only a mouse press clears it.
            altHeld_ = false;  // Alt may be released in another window
            break;
        default:
            break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

}  // namespace bitlayout::ui
