// "Разбор": a window beside the main one that explains the bits the main
// window shows, and follows it live. It shows only what the main window
// has revealed.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace bitlayout::ui {

class Lesson;

class ExplanationWindow final : public QWidget {
    Q_OBJECT

public:
    ExplanationWindow(const Lesson& lesson, QWidget* mainWindow);

    // The page as shown, for the tests.
    QString text() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void update();
    // Beside the main window where the screen has room, and within the screen's available area.
    void place();

    const Lesson& lesson_;
    QTextBrowser* page_;
    bool placed_ = false;
    bool framed_ = false;
};

}  // namespace bitlayout::ui
