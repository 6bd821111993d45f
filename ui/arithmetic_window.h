// "Арифметика": a window beside the main one that does one operation A op B
// in the main window's selected type, and follows that type. It shows the
// operands' and the result's bits in the fields' colours, both results
// where the 80-bit unit stores other bits, the comparison with an optional
// C, and every step as a document read with the caret. A refused text is
// said in the window, under the fields.
#pragma once

#include <QWidget>

#include "explain/line.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace bitlayout::ui {

class Announcer;
class TForm1;

class ArithmeticWindow final : public QWidget {
    Q_OBJECT

public:
    explicit ArithmeticWindow(TForm1& form);

    // The item of the main window's "Справка" menu that opens the window (F2),
    // made on first use.
    static QAction* addMenuItem(TForm1& form);

    // `asked`: by the student (Enter, the button), and so said by a voice;
    // following the main window's type, only shown.
    void compute(bool asked = true);

    QLineEdit* a() const { return a_; }
    QLineEdit* b() const { return b_; }
    QLineEdit* c() const { return c_; }
    QComboBox* operation() const { return operation_; }
    QPushButton* computeButton() const { return button_; }
    QLabel* typeLabel() const { return type_; }
    QLabel* message() const { return message_; }
    QTextBrowser* page() const { return page_; }
    Announcer* announcer() const { return announcer_; }

private:
    int selectedType() const;
    void typeChanged();
    // The message under the fields; `heard` what a voice says of it.
    void say(const QString& message);
    void hear(const explain::Lines& lines);

    TForm1& form_;
    QLabel* type_;
    QLineEdit* a_;
    QComboBox* operation_;
    QLineEdit* b_;
    QLineEdit* c_;
    QPushButton* button_;
    QLabel* message_;
    QTextBrowser* page_;
    Announcer* announcer_;
    bool computed_ = false;
    int shownType_ = -1;
    bool asked_ = false;  // the operation in hand was asked for by the student
};

}  // namespace bitlayout::ui
