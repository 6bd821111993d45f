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
    void showEvent(QShowEvent* e) override;

private:
    void update();

    const Lesson& lesson_;
    QTextBrowser* page_;
};

}  // namespace bitlayout::ui
