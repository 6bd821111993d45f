#include "ui/Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "core/program/bitrows.h"
#include "explain/failure.h"
#include "core/program/errors.h"
#include "core/program/exercise.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/arithmetic_window.h"
#include "ui/bit_cell_delegate.h"
#include "ui/byte_tools.h"
#include "ui/byte_grid.h"
#include "ui/caption_label.h"
#include "ui/fonts.h"
#include "ui/lesson.h"
#include "ui/menu_focus.h"
#include "ui/menu_keys.h"
#include "ui/placement.h"
#include "ui/sheet_dialog.h"

namespace bitlayout::ui {

namespace {

// Geometry at 96 dpi, in pixels.
constexpr QRect kWindow{121, 127, 561, 277};  // outer size
constexpr int kPanelHeight = 73;
constexpr int kClientWidth = 553;
constexpr int kScrollHeight = 158;
constexpr QSize kScrollContents{789, 123};  // Label7's right end; under the labels, the byte numbers and legend

// Byte grids, StringGrid1 (byte 0) rightmost.
constexpr int kGridLeft[kGridCount] = {712, 638, 560, 480, 400, 320, 240, 160, 80, 0};
constexpr int kGridTop = 56;
constexpr QSize kGridSize{75, 20};
constexpr int kColumnWidth = 8;
constexpr int kRowHeight = 15;

// Caption labels: six sign-bit labels over column 0 of the grid holding a
// type's sign, three dashed pieces under the grids holding a significand.
struct LabelPlace {
    QRect rect;
    const char* caption;
    bool signLabel;
};
const QString kSignCaption = QString::fromUtf8(kSignBitCaption.data(), static_cast<qsizetype>(kSignBitCaption.size()));
const LabelPlace kLabels[kCaptionLabelCount] = {
    {{686, 24, 73, 26}, "            /", true},  // Label1 over StringGrid1
    {{614, 24, 73, 26}, "            /", true},  // Label2 over StringGrid2
    {{454, 24, 73, 26}, "            /", true},  // Label3 over StringGrid4
    {{294, 24, 73, 26}, "            /", true},  // Label4 over StringGrid6
    {{134, 24, 73, 26}, "            /", true},  // Label5 over StringGrid8
    {{0, 24, 73, 26}, "    /", true},          // Label6 over StringGrid10
    {{567, 80, 222, 13}, nullptr, false},        // Label7 under grids 1..3
    {{280, 80, 285, 13}, nullptr, false},        // Label8 under grids 4..6 and half of 7
    {{160, 80, 120, 13}, nullptr, false},        // Label9 under grid 8 and half of 7
};
// The panel's rightmost control, Button2, ends at 401 + 99; the window keeps
// the same 8-pixel margin after it that ComboBox1 has before it.
constexpr int kMinimumClientWidth = 401 + 99 + 8;

// The bytes area scrolls only sideways, so the wheel moves it sideways.
class BytesArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void wheelEvent(QWheelEvent* e) override {
        const QPoint delta = e->angleDelta();
        if (verticalScrollBar()->maximum() == 0 && std::abs(delta.y()) > std::abs(delta.x())) {
            QApplication::sendEvent(horizontalScrollBar(), e);
            return;
        }
        QScrollArea::wheelEvent(e);
    }

    // Scrolled to the right end, where StringGrid1 stands, it stays there
    // when the window is made narrower or wider.
    void resizeEvent(QResizeEvent* e) override {
        QScrollBar* bar = horizontalScrollBar();
        const bool atRightEnd = bar->value() == bar->maximum();
        QScrollArea::resizeEvent(e);
        if (atRightEnd) bar->setValue(bar->maximum());
    }
};

// Messages kept back to be shown later.
class HeldMessages final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

QString dashedCaption(int label) {
    switch (label) {
        case 7:
            return QStringLiteral("---") + QString::fromUtf8(kSignificandCaption.data(), static_cast<qsizetype>(kSignificandCaption.size())) +
                   QString(51, QLatin1Char('-'));
        case 8: return QString(95, QLatin1Char('-'));
        default: return QString(40, QLatin1Char('-'));
    }
}

}  // namespace

TForm1::TForm1(ProgramState& state, QWidget* parent)
    : QMainWindow(parent),
      state_(state),
      dialogMessages_(std::make_unique<DialogMessageDisplay>()),
      dialogErrors_(std::make_unique<DialogErrorDisplay>()),
      messages_(dialogMessages_.get()),
      errors_(dialogErrors_.get()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Форматы хранения данных в ОЗУ"));
    setFont(windowFont());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createPanel(central);
    createScrollBox(central);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);
    setCentralWidget(central);
    createMenu();

    grids_ = std::make_unique<WidgetGrids>(ByteGrids);

    // Tab order: the grids, then the selector, the number field, the buttons.
    QWidget* previous = ByteGrids[0];
    for (QWidget* next : {static_cast<QWidget*>(ByteGrids[1]), static_cast<QWidget*>(ByteGrids[2]),
                          static_cast<QWidget*>(ByteGrids[3]), static_cast<QWidget*>(ByteGrids[4]),
                          static_cast<QWidget*>(ByteGrids[5]), static_cast<QWidget*>(ByteGrids[6]),
                          static_cast<QWidget*>(ByteGrids[7]), static_cast<QWidget*>(ByteGrids[8]),
                          static_cast<QWidget*>(ByteGrids[9]), static_cast<QWidget*>(ComboBox1),
                          static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Button1),
                          static_cast<QWidget*>(Button2)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    ByteGrids[0]->setFocus();

    // A control inside the scrolling area that takes the focus is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && ScrollBox1->widget()->isAncestorOf(now)) showInBytesArea(now);
    });

    readDecimalSeparator();

    // The outer size includes the frame and title bar: 4-pixel borders and
    // what is left of the height below the menu for the client area.
    resize(kClientWidth, kPanelHeight + kScrollHeight + menuBar()->sizeHint().height());
    placeWindow(kWindow.size());

    lesson_ = std::make_unique<Lesson>(*this, *grids_, [this](const std::function<void()>& a) { runGuarded(a); });
    byteTools_ = new ByteTools(*this, *grids_, *lesson_);
    ArithmeticWindow::addMenuItem(*this);
    SheetDialog::addMenuItem(*this);
}

// At the designed position while the window fits on the screen there; its
// outer size is the designed one until the window manager has framed it.
void TForm1::placeWindow(QSize outer) {
    const QScreen* screen = QGuiApplication::screenAt(kWindow.topLeft());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) {
        move(kWindow.topLeft());
        return;
    }
    move(placeOnScreen(QRect(kWindow.topLeft(), outer), screen->availableGeometry()));
}

TForm1::~TForm1() = default;

void TForm1::setPanelHeight(int height) {
    height = std::max(height, kPanelHeight);
    const int delta = height - Panel1->height();
    if (delta == 0) return;
    const QRect frame = frameGeometry();
    const int target = this->height() + delta;
    Panel1->setFixedHeight(height);
    if (isMaximized() || isFullScreen()) return;
    // The minimum height follows the panel before the resize: the central
    // widget's layout first, which tells the window's.
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(width(), target);
    if (!isVisible()) return;
    if (const QScreen* s = screen()) {
        const QPoint at = placeOnScreen(QRect(frame.topLeft(), frame.size() + QSize(0, delta)), s->availableGeometry());
        if (at != frame.topLeft()) move(at);
    }
}

void TForm1::createPanel(QWidget* central) {
    auto* panel = new QFrame(central);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1 = panel;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    Panel1->setMinimumWidth(kMinimumClientWidth);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 8, 169, 21);
    ComboBox1->setEditable(true);
    // For screen readers; the buttons are named by their captions. On Linux
    // an editable combo box is read by its text: its field carries the name.
    ComboBox1->setAccessibleName(QStringLiteral("Тип данных"));
    ComboBox1->lineEdit()->setAccessibleName(QStringLiteral("Тип данных"));
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);  // typing never adds an item
    for (int i = 0; i < kTypeCount; ++i) {
        const std::string_view name = typeName(i);
        ComboBox1->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    QStringList items;
    for (int i = 0; i < ComboBox1->count(); ++i) items << ComboBox1->itemText(i);
    ComboBox1->setAccessibleDescription(items.join(QStringLiteral(", ")));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    // The handler runs on every selection and text change, and reads only
    // the selected index, which follows the text first.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded(&TForm1::ComboBox1Change));
    // Picking the item already selected changes no index; it still shows
    // that type's grids and captions when control mode or a return from it
    // hid them.
    connect(ComboBox1, &QComboBox::activated, this, [this] {
        runGuarded([this] {
            if (!showsSelectedType()) ComboBox1Change();
        });
    });
    connect(ComboBox1, &QComboBox::editTextChanged, this, [this](const QString& text) {
        runGuarded([this, &text] {
            followSelectorText(text);
            ComboBox1Change();
        });
    });

    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(176, 8, 121, 21);
    // No length limit of its own: a pasted text reaches the conversion (and
    // its error message) whole, as on the command line.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setAccessibleName(QStringLiteral("Число"));
    Edit1->setAccessibleDescription(QStringLiteral("число для перевода, в контроле ответ"));
    // Enter in the number field does what the button does.
    connect(Edit1, &QLineEdit::returnPressed, this, guarded(&TForm1::Button1Click));

    Button1 = new QPushButton(QStringLiteral("Перевод"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(312, 8, 89, 25);
    Button1->setAutoDefault(true);  // Enter presses the focused button, as Space does
    Button1->setAccessibleDescription(QStringLiteral("показать биты числа, в контроле проверить ответ"));
    connect(Button1, &QPushButton::clicked, this, guarded(&TForm1::Button1Click));

    Button2 = new QPushButton(QStringLiteral("Генерация числа"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(401, 8, 99, 25);
    Button2->setAutoDefault(true);
    Button2->setAccessibleDescription(QStringLiteral("случайный тип и случайные биты для упражнения"));
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, guarded(&TForm1::Button2Click));
}

void TForm1::createScrollBox(QWidget* central) {
    ScrollBox1 = new BytesArea(central);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFocusPolicy(Qt::NoFocus);  // the grids inside take the focus, the area itself never
    ScrollBox1->setAccessibleName(QStringLiteral("Байты"));
    ScrollBox1->setAccessibleDescription(QStringLiteral("байты значения, старший слева"));
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("ScrollBox1Contents"));
    contents->setFixedSize(kScrollContents);

    auto* delegate = new BitCellDelegate(Qt::AlignHCenter, 0, this);
    for (int k = 0; k < kGridCount; ++k) {
        auto* g = new ByteGrid(k, contents);
        g->setObjectName(QStringLiteral("StringGrid%1").arg(k + 1));
        g->setGeometry(QRect(QPoint(kGridLeft[k], kGridTop), kGridSize));
        for (QHeaderView* h : {g->horizontalHeader(), g->verticalHeader()}) {
            h->setMinimumSectionSize(1);  // or 8 x 15 silently grows to the style's minimum
            h->hide();
        }
        g->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
        g->verticalHeader()->setDefaultSectionSize(kRowHeight);
        for (int c = 0; c < kGridColumns; ++c) g->setColumnWidth(c, kColumnWidth);
        g->setRowHeight(0, kRowHeight);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->setFocusPolicy(Qt::StrongFocus);
        g->setTabKeyNavigation(false);  // Tab moves on to the next control
        g->setItemDelegate(delegate);
        if (k == 0) {  // byte 0 on the button face colour, the others on the window colour
            QPalette p = g->palette();
            p.setColor(QPalette::Base, p.color(QPalette::Button));
            g->setPalette(p);
        }
        ByteGrids[static_cast<size_t>(k)] = g;
    }

    for (int i = 0; i < kCaptionLabelCount; ++i) {
        const LabelPlace& place = kLabels[i];
        QLabel* label = place.signLabel ? new CaptionLabel(contents) : new QLabel(contents);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(place.rect);
        if (place.signLabel) {
            label->setText(kSignCaption + QString::fromLatin1(place.caption));
            label->setWordWrap(true);
            label->hide();
        } else {
            label->setText(dashedCaption(i + 1));  // visible until the first activation
        }
        CaptionLabels[static_cast<size_t>(i)] = label;
    }
    ScrollBox1->setWidget(contents);
    // Never so low that the grids and captions need scrolling up and down.
    ScrollBox1->setMinimumHeight(kScrollContents.height() + ScrollBox1->horizontalScrollBar()->sizeHint().height() +
                                 2 * ScrollBox1->frameWidth());
}

// Each caption's first letter is its mnemonic ("&"), shown underlined only
// while the keyboard works the menus (MenuKeys).
void TForm1::createMenu() {
    FILE1 = menuBar()->addMenu(QStringLiteral("&Файл"));
    FILE1->setObjectName(QStringLiteral("FILE1"));
    EXIT1 = FILE1->addAction(QStringLiteral("&Выход"));
    EXIT1->setObjectName(QStringLiteral("EXIT1"));
    connect(EXIT1, &QAction::triggered, this, guarded(&TForm1::EXIT1Click));

    MODE1 = menuBar()->addMenu(QStringLiteral("&Режим"));
    MODE1->setObjectName(QStringLiteral("MODE1"));
    auto* group1 = new QActionGroup(this);
    group1->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    N1 = MODE1->addAction(QStringLiteral("&Обучение (О)"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = MODE1->addAction(QStringLiteral("&Контроль (К)"));
    N2->setObjectName(QStringLiteral("N2"));
    for (QAction* a : {N1, N2}) {
        a->setCheckable(true);
        group1->addAction(a);
    }
    N1->setChecked(true);
    connect(N1, &QAction::triggered, this, guarded(&TForm1::N1Click));
    connect(N2, &QAction::triggered, this, guarded(&TForm1::N2Click));

    HELP1 = menuBar()->addMenu(QStringLiteral("&Справка"));
    HELP1->setObjectName(QStringLiteral("HELP1"));
    N3 = HELP1->addAction(QStringLiteral("&О программе"));
    N3->setObjectName(QStringLiteral("N3"));
    TYPES1 = HELP1->addAction(QStringLiteral("&ТИПЫ"));
    TYPES1->setObjectName(QStringLiteral("TYPES1"));
    connect(N3, &QAction::triggered, this, guarded(&TForm1::N3Click));
    connect(TYPES1, &QAction::triggered, this, guarded(&TForm1::TYPES1Click));
    new MenuKeys(menuBar());
    keepFocusQuietInMenus(menuBar());
}

void TForm1::setReferenceWindows(TForm2* types, TForm3* about) {
    types_ = types;
    about_ = about;
}

void TForm1::setDisplays(MessageDisplay* messages, ErrorDisplay* errors) {
    messages_ = messages ? messages : dialogMessages_.get();
    errors_ = errors ? errors : dialogErrors_.get();
}

void TForm1::runGuarded(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        errors_->showError(QString::fromStdString(explain::failureMessage(std::current_exception())));
    }
}

NumberInput TForm1::input() const { return {ComboBox1->currentIndex(), text_, separator_}; }

void TForm1::readDecimalSeparator() {
    separator_ = DecimalSeparator::fromLocaleSymbol(QLocale::system().decimalPoint().toStdString());
}

void TForm1::hideCaptionLabels() {
    for (QLabel* label : CaptionLabels) label->hide();
}

void TForm1::followSelectorText(const QString& text) {
    const int match = ComboBox1->findText(text, Qt::MatchFixedString);  // ignoring case
    if (match == ComboBox1->currentIndex()) return;
    // Selecting writes the item's text (or none) into the field: put back
    // what was typed, with its cursor and selection.
    QLineEdit* line = ComboBox1->lineEdit();
    const int cursor = line->cursorPosition();
    const int start = line->selectionStart();
    const int length = line->selectionLength();
    const QSignalBlocker blockBox(ComboBox1);
    const QSignalBlocker blockLine(line);
    ComboBox1->setCurrentIndex(match);
    if (line->text() == text) return;
    line->setText(text);
    if (length > 0) {
        const int anchor = cursor == start ? start + length : start;
        line->setSelection(anchor, cursor - anchor);
    } else {
        line->setCursorPosition(cursor);
    }
}

// QScrollArea::ensureWidgetVisible would show only a grid's current cell
// (its input cursor rectangle): eight pixels of it.
void TForm1::showInBytesArea(const QWidget* w) {
    const QRect r(w->mapTo(ScrollBox1->widget(), QPoint(0, 0)), w->size());
    QScrollBar* bar = ScrollBox1->horizontalScrollBar();
    const int value = std::max(bar->value(), r.x() + r.width() - ScrollBox1->viewport()->width());
    bar->setValue(std::min(value, r.x()));
}

void TForm1::scrollTypeIntoView(int n) {
    if (n == 0) return;
    // The leftmost grid first, then StringGrid1: both show when they fit,
    // StringGrid1 when they do not.
    showInBytesArea(ByteGrids[static_cast<size_t>(n - 1)]);
    showInBytesArea(ByteGrids[0]);
}

bool TForm1::showsSelectedType() const {
    const int type = ComboBox1->currentIndex();
    const int n = typeSize(type);
    for (int k = 1; k <= kGridCount; ++k)
        if (grids_->isVisible(k) != (k <= n)) return false;
    const uint16_t labels = captionLabels(type);
    for (int i = 0; i < kCaptionLabelCount; ++i)
        if (CaptionLabels[static_cast<size_t>(i)]->isHidden() == ((labels & (1u << i)) != 0)) return false;
    return true;
}

void TForm1::ComboBox1Change() {
    const int type = ComboBox1->currentIndex();
    const int n = typeSize(type);
    for (int k = 1; k <= n; ++k) grids_->setVisible(k, true);
    for (int k = kGridCount; k > n; --k) grids_->setVisible(k, false);
    hideCaptionLabels();
    const uint16_t labels = captionLabels(type);
    for (int i = 0; i < kCaptionLabelCount; ++i)
        if ((labels & (1u << i)) != 0) CaptionLabels[static_cast<size_t>(i)]->show();
    scrollTypeIntoView(n);
    if (lesson_) lesson_->typeChanged();
}

void TForm1::Button1Click() {
    text_ = Edit1->text().toStdString();
    // A refused text still gets the box; the lines say beside it why.
    try {
        if (learning_) {
            ShowBits(state_, input(), *grids_);
            lesson_->converted(Edit1->text());
        } else {
            // The verdict box shows over lines that already read this answer,
            // not the one before it.
            HeldMessages verdicts;
            const Verdict verdict = CheckAnswer(state_, input(), *grids_, verdicts);
            lesson_->answered(Edit1->text(), verdict == Verdict::Right);
            for (const std::string& text : verdicts.texts) messages_->showMessage(text);
        }
    } catch (const Error&) {
        lesson_->refused(Edit1->text());
        throw;
    }
}

void TForm1::Button2Click() {
    const int type = drawExerciseType(state_);
    {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(type);
    }
    ComboBox1Change();
    fillRandomBits(state_, typeSize(type), *grids_);
    lesson_->exerciseDrawn();
}

void TForm1::N1Click() {
    if (learning_) {
        N1->setChecked(true);
        return;
    }
    learning_ = true;
    N1->setChecked(true);
    Button1->setText(QStringLiteral("PEREVOD"));
    Button2->hide();
    hideCaptionLabels();
    lesson_->modeChanged();
}

void TForm1::N2Click() {
    if (!learning_) {
        N2->setChecked(true);
        return;
    }
    learning_ = false;
    N2->setChecked(true);
    for (int k = kGridCount; k >= 1; --k) grids_->setVisible(k, false);
    Button2->show();
    Button1->setText(QStringLiteral("Контроль"));
    hideCaptionLabels();
    lesson_->modeChanged();
}

void TForm1::EXIT1Click() { close(); }

void TForm1::N3Click() {
    if (about_) about_->exec();
}

void TForm1::TYPES1Click() {
    if (types_) types_->exec();
}

void TForm1::FormActivate() { hideCaptionLabels(); }

bool TForm1::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::WindowActivate:
            // Only the first activation: closing a modal window or coming
            // back from another program hands the focus back, nothing more.
            if (!activated_) {
                activated_ = true;
                // Framed now: a frame larger than the designed one may not fit.
                placeWindow(frameGeometry().size());
                runGuarded([this] { FormActivate(); });
            }
            break;
        case QEvent::LocaleChange:
            readDecimalSeparator();
            break;
        default:
            break;
    }
    return QMainWindow::event(e);
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        // The window opens with the scrolling area at its right end, where
        // StringGrid1 stands.
        ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->maximum());
    }
}

}  // namespace bitlayout::ui
