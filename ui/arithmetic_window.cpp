#include "ui/arithmetic_window.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>

#include <array>
#include <exception>
#include <optional>
#include <string>

#include "core/calc/calculation.h"
#include "core/formats/decode.h"
#include "explain/calc_text.h"
#include "explain/lesson_text.h"
#include "explain/spoken.h"
#include "explain/words.h"
#include "ui/Unit1.h"
#include "ui/announcer.h"
#include "ui/lesson.h"
#include "ui/bit_fields.h"
#include "ui/beside_main.h"

namespace bitlayout::ui {

namespace {

// The window's size where the screen has room, and the least that still
// reads well beside the main window; the page of bits and steps scrolls.
constexpr QSize kWanted{640, 560};
constexpr QSize kLeast{400, 320};

// A whole line up to this length; the brief form of a longer one (the
// exact value of a result at the ends of Extended's range).
constexpr size_t kWholeInPage = 20000;

constexpr std::array kOperations{Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide};

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A top-level plain widget reads as a pane to screen readers; this one is
// a window of its own, named by its title.
QAccessibleInterface* arithmeticAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String("bitlayout::ui::ArithmeticWindow")) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

QString lineText(const explain::Line& l) {
    return utf8(l.full().size() <= kWholeInPage ? l.full() : l.text).toHtmlEscaped();
}

QString paragraphs(const explain::Lines& lines, bool strong = false) {
    QString html;
    for (const explain::Line& l : lines) {
        if (l.kind == explain::LineKind::Heading)
            html += QStringLiteral("<h4>") + lineText(l) + QStringLiteral("</h4>");
        else if (strong)
            html += QStringLiteral("<p><b>") + lineText(l) + QStringLiteral("</b></p>");
        else
            html += QStringLiteral("<p>") + lineText(l) + QStringLiteral("</p>");
    }
    return html;
}

// A row of bits: its name, then under it the stored bits most significant
// first, field by field in the grids' colours, as wide as the page.
QString bitsRow(std::string_view name, TypeIndex type, const TypeBytes& bytes, const QColor& background) {
    const Decoded d = decode(type, bytes.span());
    QString bits;
    for (int i = 0; i < d.fieldCount; ++i) {
        const BitField& f = d.fields[static_cast<size_t>(i)];
        if (i != 0) bits += QLatin1Char(' ');
        const QString digits = utf8(explain::fieldBits(f)).toHtmlEscaped();
        const QColor c = fieldColour(f.kind, background);
        bits += c.isValid() ? QStringLiteral("<span style=\"color:%1\">%2</span>").arg(c.name(), digits) : digits;
    }
    return QStringLiteral("<p style=\"margin:0\">%1</p><p style=\"font-family:monospace; margin-top:0\">%2</p>")
        .arg(utf8(name).toHtmlEscaped(), bits);
}

QString joined(const explain::Lines& lines) {
    QString out;
    for (const explain::Line& l : lines) out += (out.isEmpty() ? QString() : QStringLiteral("\n")) + utf8(l.full());
    return out;
}

}  // namespace

QAction* ArithmeticWindow::addMenuItem(TForm1& form) {
    QAction* item = form.HELP1->addAction(utf8(explain::calcLabels().menuItem));
    item->setObjectName(QStringLiteral("ARITH1"));
    item->setShortcut(QKeySequence(Qt::Key_F2));
    item->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(item, &QAction::triggered, &form, [&form] {
        auto* w = form.findChild<ArithmeticWindow*>();
        if (!w) w = new ArithmeticWindow(form);
        w->show();
        w->raise();
        w->activateWindow();
    });
    return item;
}

ArithmeticWindow::ArithmeticWindow(TForm1& form)
    : QWidget(&form, Qt::Window),
      form_(form),
      type_(new QLabel(this)),
      a_(new QLineEdit(this)),
      operation_(new QComboBox(this)),
      b_(new QLineEdit(this)),
      c_(new QLineEdit(this)),
      button_(new QPushButton(this)),
      message_(new QLabel(this)),
      page_(new QTextBrowser(this)),
      announcer_(new Announcer(this)) {
    static const bool accessible = (QAccessible::installFactory(arithmeticAccessible), true);
    (void)accessible;
    const explain::CalcLabels& words = explain::calcLabels();
    setObjectName(QStringLiteral("Arithmetic"));
    setWindowTitle(utf8(words.title));

    type_->setObjectName(QStringLiteral("ArithmeticType"));
    type_->setTextFormat(Qt::PlainText);
    const auto caption = [this](std::string_view text, QWidget* buddy) {
        auto* l = new QLabel(utf8(text), this);
        l->setTextFormat(Qt::PlainText);
        l->setBuddy(buddy);
        return l;
    };
    const std::pair<QLineEdit*, std::string_view> fields[] = {{a_, words.aName}, {b_, words.bName}, {c_, words.cName}};
    for (const auto& [field, name] : fields) {
        field->setAccessibleName(utf8(name));
        field->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
        connect(field, &QLineEdit::returnPressed, this, [this] { compute(); });
    }
    a_->setObjectName(QStringLiteral("OperandA"));
    b_->setObjectName(QStringLiteral("OperandB"));
    c_->setObjectName(QStringLiteral("CompareWith"));
    operation_->setObjectName(QStringLiteral("Operation"));
    operation_->setAccessibleName(utf8(words.operation));
    for (const Operation op : kOperations) {
        operation_->addItem(utf8(explain::operationSign(op)));
        // A voice says the operation's name, not the sign.
        operation_->setItemData(operation_->count() - 1, utf8(explain::operationName(op)), Qt::AccessibleTextRole);
    }
    button_->setObjectName(QStringLiteral("Compute"));
    button_->setText(utf8(words.compute));
    connect(button_, &QPushButton::clicked, this, [this] { compute(); });
    message_->setObjectName(QStringLiteral("ArithmeticMessage"));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    page_->setObjectName(QStringLiteral("ArithmeticPage"));
    page_->setOpenLinks(false);
    // A document a reader moves through with the caret, line by line.
    page_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    page_->setTabChangesFocus(true);
    page_->setAccessibleName(utf8(words.bits));

    // One column of captions and fields, narrow enough to stand beside the
    // main window; on a small screen at a large scale the whole scrolls.
    auto* contents = new QWidget;
    auto* grid = new QGridLayout(contents);
    grid->addWidget(type_, 0, 0, 1, 2);
    grid->addWidget(caption(words.a, a_), 1, 0);
    grid->addWidget(a_, 1, 1);
    grid->addWidget(operation_, 2, 1, Qt::AlignLeft);
    grid->addWidget(caption(words.b, b_), 3, 0);
    grid->addWidget(b_, 3, 1);
    grid->addWidget(caption(words.compare, c_), 4, 0);
    grid->addWidget(c_, 4, 1);
    grid->addWidget(button_, 5, 1, Qt::AlignLeft);
    grid->addWidget(message_, 6, 0, 1, 2);
    grid->addWidget(page_, 7, 0, 1, 2);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ArithmeticScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(contents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The reading order: the operands and the operation between them, C,
    // the button, then what it gives.
    setTabOrder(a_, operation_);
    setTabOrder(operation_, b_);
    setTabOrder(b_, c_);
    setTabOrder(c_, button_);
    setTabOrder(button_, page_);

    resize(kWanted);
    // Escape closes it, as it closes the other windows.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // The type picked from the list or typed into the selector (which
    // selects it without a change signal): the lesson hears of both.
    connect(form.lesson(), &Lesson::changed, this, [this] {
        if (selectedType() != shownType_) typeChanged();
    });
    new BesideMain(this, kWanted, kLeast);
    typeChanged();
    a_->setFocus();
}

int ArithmeticWindow::selectedType() const { return form_.ComboBox1->currentIndex(); }

void ArithmeticWindow::typeChanged() {
    shownType_ = selectedType();
    type_->setText(utf8(explain::calcTypeLine(selectedType())));
    if (computed_) compute(false);
}

void ArithmeticWindow::say(const QString& message) {
    message_->setText(message);
    message_->setAccessibleName(message);
    message_->setVisible(!message.isEmpty());
}

void ArithmeticWindow::hear(const explain::Lines& lines) {
    if (asked_) announcer_->announce(utf8(explain::spoken(lines)));
}

void ArithmeticWindow::compute(bool asked) {
    asked_ = asked;
    computed_ = true;
    for (QLineEdit* field : {a_, b_, c_}) field->setAccessibleDescription(QString());
    const int t = selectedType();
    const std::optional<TypeIndex> type = typeAt(t);
    if (!type) {
        say(utf8(explain::noTypeSelected().text));
        hear({explain::noTypeSelected()});
        page_->clear();
        return;
    }
    const DecimalSeparator separator = form_.decimalSeparator();
    const std::string a = a_->text().toStdString(), b = b_->text().toStdString(), c = c_->text().toStdString();
    const Operation op = kOperations[static_cast<size_t>(std::max(operation_->currentIndex(), 0))];
    explain::CalcTexts texts{a, b, std::nullopt};
    if (!c.empty()) texts.c = c;

    Calculation calc;
    std::exception_ptr failure;
    try {
        calc = calculate({t, texts.a, op, texts.b, texts.c, separator});
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Said under the fields, with the caret in the refused one.
        const explain::CalcRefusal refusal = explain::calcRefusal(t, texts, separator, failure);
        QLineEdit* field = refusal.which >= 0 ? std::array{a_, b_, c_}[static_cast<size_t>(refusal.which)] : nullptr;
        if (field) {
            field->setFocus();
            field->selectAll();
        }
        say(joined(refusal.lines));
        hear(refusal.lines);
        if (field) field->setAccessibleDescription(message_->text());
        page_->clear();
        return;
    }

    const explain::CalcText text = explain::calcText(calc, texts, separator);
    say(calc.failure == CalcFailure::None ? QString() : utf8(explain::calcFailureMessage(calc, texts)));
    const QColor background = page_->palette().color(QPalette::Base);
    QString html;
    for (const explain::CalcRow& row : explain::calcRows(calc)) html += bitsRow(row.name, *type, row.bytes, background);
    // What the operation teaches first, then every step.
    html += paragraphs(text.comparison, true) + paragraphs(text.difference, true);
    for (const explain::Lines* part : {&text.a, &text.b, &text.inType, &text.viaUnit}) html += paragraphs(*part);
    page_->setHtml(html);
    hear(explain::calcHeard(calc, text, texts));
}

}  // namespace bitlayout::ui
