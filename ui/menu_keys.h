// The menu bar from the keyboard, as on the desktop the program was designed
// for: F10 opens the first menu, Alt alone selects the bar, Alt and a
// caption's underlined letter opens that menu, the letter alone chooses an
// item in an open menu. The letters are underlined only while Alt is held
// or the menus are in use from the keyboard, so the captions otherwise read
// exactly as designed.
#pragma once

#include <QProxyStyle>

class QMenuBar;

namespace bitlayout::ui {

class MenuKeys final : public QProxyStyle {
public:
    // Serves `bar` and the menus it holds now; owned by `bar`.
    explicit MenuKeys(QMenuBar* bar);

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    bool underlined() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool menuOpen() const;
    void repaint();

    QMenuBar* bar_;
    bool altHeld_ = false;
    bool fromKeyboard_ = false;  // since the last Alt or F10, no mouse button was pressed
};

}  // namespace bitlayout::ui
