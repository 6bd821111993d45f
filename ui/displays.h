// The two ways results reach the user: verdicts in a plain message box,
// failures in an error box. Both are interfaces so that tests can record
// what would have been shown.
#pragma once

#include <QString>
#include <memory>
#include <string_view>

#include "core/program/bitrows.h"

class QWidget;

namespace bitlayout::ui {

class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // `message` is shown as given; the caller has applied the full-stop rule.
    virtual void showError(const QString& message) = 0;
};

// A modal box without icon, with "OK", titled with the application title,
// centred on the screen, the text wrapping at half the screen's width. A
// long text is shown cut (boxText), the whole of it behind "Показать
// подробности...".
class DialogMessageDisplay final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override;
};

// A modal box with the stop icon and "OK", titled with the application
// title; a long message cut as in the message box, the whole of it in the
// box's details.
class DialogErrorDisplay final : public ErrorDisplay {
public:
    DialogErrorDisplay();
    ~DialogErrorDisplay() override;
    void showError(const QString& message) override;

private:
    class Captions;
    std::unique_ptr<Captions> captions_;  // the details button's captions in Russian
};

// A message as a box shows it, so that the box stays smaller than a
// screen: a quoted text (from the first "'" to the last) of more than
// kBoxQuoteLimit characters keeps its first kBoxQuoteHead and last
// kBoxQuoteTail characters with "…" between them; a message without quotes
// is cut the same way as a whole. Anything else stays as it is.
inline constexpr qsizetype kBoxQuoteHead = 200;
inline constexpr qsizetype kBoxQuoteTail = 100;
inline constexpr qsizetype kBoxQuoteLimit = kBoxQuoteHead + kBoxQuoteTail;
QString boxText(const QString& message);

// The program file's name without its folder, cut before its first full
// stop, its first letter as it is and the rest in lower case.
QString applicationTitle(const QString& programPath);

// The title the dialogs use: applicationTitle of the running program.
QString currentApplicationTitle();

}  // namespace bitlayout::ui
