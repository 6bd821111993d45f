// The main window: the type selector, the number field, the two buttons,
// the ten byte grids laid out right to left with their caption labels, and
// the menu. It only forwards to the core; the core does every conversion.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/state.h"
#include "ui/displays.h"
#include "ui/widget_grids.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace bitlayout::ui {

class TForm2;
class TForm3;
class Lesson;
class ByteTools;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(ProgramState& state, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows the help menu opens; until they are given, its items do nothing.
    void setReferenceWindows(TForm2* types, TForm3* about);
    // Where verdicts and errors go; the dialogs unless replaced (tests record them).
    void setDisplays(MessageDisplay* messages, ErrorDisplay* errors);

    // Handlers, named after their component and event.
    void ComboBox1Change();
    void Button1Click();
    void Button2Click();
    void N1Click();
    void N2Click();
    void EXIT1Click();
    void N3Click();
    void TYPES1Click();
    void FormActivate();

    // Panel1 as high as its band of meaning lines needs, never below the
    // designed height; the window grows or shrinks by as much, so that the
    // bytes area keeps its size, and stays on the screen.
    void setPanelHeight(int height);

    DecimalSeparator decimalSeparator() const { return separator_; }
    // The meaning lines, the bit flips and steps, the "Разбор" window.
    Lesson* lesson() const { return lesson_.get(); }
    // The bytes in memory order, pasted in and copied out.
    ByteTools* byteTools() const { return byteTools_; }

    QWidget* Panel1;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QScrollArea* ScrollBox1;
    std::array<QTableWidget*, kGridCount> ByteGrids{};           // StringGrid1 .. StringGrid10
    std::array<QLabel*, kCaptionLabelCount> CaptionLabels{};     // Label1 .. Label9
    QMenu* FILE1;
    QMenu* MODE1;
    QMenu* HELP1;
    QAction* EXIT1;
    QAction* N1;
    QAction* N2;
    QAction* N3;
    QAction* TYPES1;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void createPanel(QWidget* central);
    void createScrollBox(QWidget* central);
    void createMenu();
    void placeWindow(QSize outer);
    void readDecimalSeparator();
    void hideCaptionLabels();
    void followSelectorText(const QString& text);
    bool showsSelectedType() const;  // grids and captions as ComboBox1Change leaves them
    void showInBytesArea(const QWidget* w);  // the least scrolling that shows w whole
    void scrollTypeIntoView(int n);  // n: the selected type's size
    NumberInput input() const;

    // Runs a handler so that no failure escapes into Qt's event dispatch:
    // the core's errors, and anything else, end up in the error box.
    template <class Handler>
    auto guarded(Handler handler) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    }
    void runGuarded(const std::function<void()>& action);

    ProgramState& state_;
    std::unique_ptr<WidgetGrids> grids_;
    std::unique_ptr<DialogMessageDisplay> dialogMessages_;
    std::unique_ptr<DialogErrorDisplay> dialogErrors_;
    MessageDisplay* messages_;
    ErrorDisplay* errors_;
    TForm2* types_ = nullptr;
    TForm3* about_ = nullptr;
    DecimalSeparator separator_;
    bool learning_ = true;
    bool activated_ = false;
    bool shown_ = false;
    std::string text_;  // the number field's text as UTF-8, for the core
    std::unique_ptr<Lesson> lesson_;
    ByteTools* byteTools_ = nullptr;  // a child of the window
};

}  // namespace bitlayout::ui
