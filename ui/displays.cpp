#include "ui/displays.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTranslator>
#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

namespace bitlayout::ui {

QString applicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    return name.left(1) + name.mid(1).toLower();
}

QString currentApplicationTitle() {
    const QStringList args = QCoreApplication::arguments();
    return applicationTitle(args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first());
}

QString boxText(const QString& message) {
    const qsizetype open = message.indexOf(QLatin1Char('\''));
    const qsizetype close = message.lastIndexOf(QLatin1Char('\''));
    const bool quoted = open >= 0 && close > open;
    const qsizetype from = quoted ? open + 1 : 0;
    const qsizetype to = quoted ? close : message.size();
    if (to - from <= kBoxQuoteLimit) return message;
    qsizetype headEnd = from + kBoxQuoteHead, tailStart = to - kBoxQuoteTail;
    // Never between the two halves of a character outside the BMP.
    if (message[headEnd - 1].isHighSurrogate()) --headEnd;
    if (message[tailStart].isLowSurrogate()) --tailStart;
    return message.left(headEnd) + QChar(0x2026) + message.mid(tailStart);
}

namespace {

// A box's label wraps only at blanks: a longer run of other characters gets
// a zero-width space, a place to break, after every kRun of them.
QString breakable(const QString& text) {
    constexpr qsizetype kRun = 60;  // 60 digits are about 400 pixels, under half a small screen
    QString out;
    out.reserve(text.size() + text.size() / kRun);
    qsizetype run = 0;
    for (const QChar ch : text) {
        run = ch.isSpace() ? 0 : run + 1;
        if (run > kRun && !ch.isLowSurrogate()) {
            out += QChar(0x200B);
            run = 1;
        }
        out += ch;
    }
    return out;
}

// Centres itself on the screen once its final size is known; announced to
// screen readers as an alert, as a message box is.
class CentredDialog final : public QDialog {
public:
    CentredDialog(QWidget* parent, QRect area) : QDialog(parent), area_(area) {}

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        const QRect frame = frameGeometry();
        move(pos() + area_.center() - frame.center());
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

private:
    QRect area_;
};

// The verdict box is an alert to screen readers, as a message box is: its
// name the title, its description the text.
QAccessibleInterface* messageDialogAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String("QDialog") || object->objectName() != QLatin1String("MessageDialog")) return nullptr;
    auto* dialog = static_cast<QWidget*>(object);
    return new QAccessibleWidget(dialog, QAccessible::AlertMessage, dialog->windowTitle());
}

const QString kShowDetails = QStringLiteral("Показать подробности...");
const QString kHideDetails = QStringLiteral("Скрыть подробности...");

}  // namespace

// The message box's own details button says "Show Details..." through
// Qt's translation: these are its captions.
class DialogErrorDisplay::Captions final : public QTranslator {
public:
    Captions() { QCoreApplication::installTranslator(this); }
    ~Captions() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QMessageBox") != 0) return {};
        if (qstrcmp(source, "Show Details...") == 0) return kShowDetails;
        if (qstrcmp(source, "Hide Details...") == 0) return kHideDetails;
        return {};
    }
};

DialogErrorDisplay::DialogErrorDisplay() : captions_(std::make_unique<Captions>()) {}
DialogErrorDisplay::~DialogErrorDisplay() = default;

void DialogMessageDisplay::showMessage(std::string_view text) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    static const bool accessible = (QAccessible::installFactory(messageDialogAccessible), true);
    (void)accessible;
    CentredDialog box(QApplication::activeWindow(), area);
    box.setObjectName(QStringLiteral("MessageDialog"));
    box.setWindowTitle(currentApplicationTitle());
    const QString whole = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QString shown = boxText(whole);
    // No description: a reader says the box's text from its label, once.
    auto* label = new QLabel(breakable(shown), &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // One line while it fits in half the screen, wrapped beyond that.
    label->setMaximumWidth(area.width() / 2);
    label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(label->text()), area.width() / 2));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->setCenterButtons(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    if (shown != whole) {
        // The whole text, to read and to copy.
        auto* details = new QPlainTextEdit(whole, &box);
        details->setObjectName(QStringLiteral("MessageDetailsText"));
        details->setReadOnly(true);
        details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        details->setFixedHeight(100);
        details->hide();
        layout->addWidget(details);
        QPushButton* toggle = buttons->addButton(kShowDetails, QDialogButtonBox::ActionRole);
        toggle->setObjectName(QStringLiteral("MessageDetails"));
        QObject::connect(toggle, &QPushButton::clicked, &box, [details, toggle] {
            details->setVisible(!details->isVisible());
            toggle->setText(details->isVisible() ? kHideDetails : kShowDetails);
        });
    }
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
}

void DialogErrorDisplay::showError(const QString& message) {
    const QString shown = boxText(message);
    QMessageBox box(QMessageBox::Critical, currentApplicationTitle(), breakable(shown), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    if (shown != message) {
        box.setDetailedText(message);
        // Selectable from the keyboard too, for Ctrl+A and Ctrl+C.
        if (auto* details = box.findChild<QTextEdit*>())
            details->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    box.exec();
}

}  // namespace bitlayout::ui
