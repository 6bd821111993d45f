// While the keyboard moves through the menus, the window's focused control
// keeps the focus but tells no screen reader about it: moving from one menu
// to the next closes one popup before the next opens, and Qt reports the
// focus back on the window in between, which a reader would say.
#pragma once

class QMenuBar;
class QObject;

namespace bitlayout::ui {

// For `bar`'s window; one bar at a time.
void keepFocusQuietInMenus(QMenuBar* bar);

// Whether a focus event for `o` is held back now: the bar's window has a
// menu active, and `o` is one of its controls, not a menu.
bool focusHeldBack(const QObject* o);

}  // namespace bitlayout::ui
