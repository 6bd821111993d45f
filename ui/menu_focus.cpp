/*
 * Installs an accessibility update handler that drops the focus events focusHeldBack picks out and
 * passes the others to the earlier handler, or to Qt's default path if there was none. The bar is
 * held by a QPointer, so once it is destroyed no event is held back.
 */
#include "ui/menu_focus.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace bitlayout::ui {

namespace {

QPointer<QMenuBar> quietBar;
QAccessible::UpdateHandler previous = nullptr;

bool inMenus() { return quietBar && quietBar->activeAction(); }

void filter(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus && focusHeldBack(event->object())) return;
    if (previous) {
        previous(event);
        return;
    }
    // To the platform's bridge: the default path, with this filter out of it for the call.
    QAccessible::installUpdateHandler(nullptr);
    // With the filter still installed, this call would come back into it without end.
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filter);
}

}  // namespace

bool focusHeldBack(const QObject* o) {
    if (!inMenus()) return false;
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && !qobject_cast<const QMenu*>(w) && !qobject_cast<const QMenuBar*>(w) && w->window() == quietBar->window();
}

void keepFocusQuietInMenus(QMenuBar* bar) {
    if (!quietBar) {
        const QAccessible::UpdateHandler old = QAccessible::installUpdateHandler(filter);
        // The filter may still be installed from an earlier bar; stored as `previous` it would
        // call itself.
        if (old != filter) previous = old;
    }
    quietBar = bar;
}

}  // namespace bitlayout::ui
