// The two ways results reach the user: verdicts in a plain message box,
// failures in an error box. Both are interfaces so that tests can record
// what would have been shown.
#pragma once

#include <QString>
#include <string_view>

#include "core/bitrows.h"

class QWidget;

namespace bitlayout::ui {

class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // `message` is shown as given; the caller has applied the full-stop rule.
    virtual void showError(const QString& message) = 0;
};

// A modal box without icon, with "OK", titled with the application title,
// centred on the screen, the text wrapping at half the screen's width.
class DialogMessageDisplay final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override;
};

// A modal box with the stop icon and "OK", titled with the application title.
class DialogErrorDisplay final : public ErrorDisplay {
public:
    void showError(const QString& message) override;
};

// The program file's name without its folder, cut before its first full
// stop, its first letter as it is and the rest in lower case.
QString applicationTitle(const QString& programPath);

// The title the dialogs use: applicationTitle of the running program.
QString currentApplicationTitle();

}  // namespace bitlayout::ui
