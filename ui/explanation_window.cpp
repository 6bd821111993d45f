#include "ui/explanation_window.h"

#include <QAccessibleWidget>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"
#include "ui/bit_fields.h"
#include "ui/lesson.h"
#include "explain/meaning.h"
#include "explain/textbook_text.h"
#include "explain/words.h"
#include "ui/beside_main.h"

namespace bitlayout::ui {

namespace {

// The page's size where the screen has room, and the least that still reads
// well beside the main window; the page scrolls.
constexpr QSize kWanted{600, 440};
constexpr QSize kLeast{360, 240};

// A top-level plain widget reads as a pane to screen readers; this one is
// a window of its own, named by its title.
QAccessibleInterface* explanationAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String("bitlayout::ui::ExplanationWindow")) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

QString coloured(const QString& text, FieldKind kind, const QColor& background) {
    const QColor c = fieldColour(kind, background);
    if (!c.isValid()) return text.toHtmlEscaped();
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(c.name(), text.toHtmlEscaped());
}

QString paragraph(const QString& text) { return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>"); }

QString bitNumbers(const BitField& f) {
    return f.lowBit == f.highBit ? QString::number(f.lowBit) : QStringLiteral("%1…%2").arg(f.highBit).arg(f.lowBit);
}

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The textbook steps as a heading, a numbered list and, for this program's
// own conversion, a paragraph in bold where it stores other bits.
QString steps(const explain::Lines& lines) {
    QString html;
    bool inList = false;
    for (const explain::Line& l : lines) {
        const QString t = utf8(l.full()).toHtmlEscaped();
        if (l.kind == explain::LineKind::Step) {
            if (!inList) html += QStringLiteral("<ol>");
            inList = true;
            html += QStringLiteral("<li>") + t + QStringLiteral("</li>");
            continue;
        }
        if (inList) html += QStringLiteral("</ol>");
        inList = false;
        if (l.kind == explain::LineKind::Heading)
            html += QStringLiteral("<h4>") + t + QStringLiteral("</h4>");
        else if (l.kind == explain::LineKind::Cause)
            html += QStringLiteral("<p><b>") + t + QStringLiteral("</b></p>");
        else
            html += QStringLiteral("<p>") + t + QStringLiteral("</p>");
    }
    if (inList) html += QStringLiteral("</ol>");
    return html;
}

}  // namespace

ExplanationWindow::ExplanationWindow(const Lesson& lesson, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), lesson_(lesson), page_(new QTextBrowser(this)) {
    static const bool accessible = (QAccessible::installFactory(explanationAccessible), true);
    (void)accessible;
    setObjectName(QStringLiteral("Explanation"));
    setWindowTitle(QStringLiteral("Разбор числа"));
    page_->setObjectName(QStringLiteral("ExplanationPage"));
    page_->setOpenLinks(false);
    // A document a reader moves through with the caret, line by line and cell by cell.
    page_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    page_->setAccessibleName(QStringLiteral("Разбор числа"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(kWanted);
    // Escape closes it, as it closes the types and about windows.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(&lesson, &Lesson::changed, this, [this] {
        if (isVisible()) update();
    });
    new BesideMain(this, kWanted, kLeast);
}

QString ExplanationWindow::text() const { return page_->toPlainText(); }

void ExplanationWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    update();
}

void ExplanationWindow::update() {
    const LessonView& v = lesson_.view();
    QString html;
    const std::optional<TypeIndex> type = typeAt(v.type);
    if (!type) {
        html = paragraph(utf8(explain::noTypeSelected().text));
    } else if (!v.revealed || v.shown.hold != CellsHold::Bytes) {
        // Control mode before the answer: no more than the main window says.
        html = paragraph(v.line1);
    } else {
        const QColor background = page_->palette().color(QPalette::Base);
        const Decoded d = decode(*type, v.shown.bytes);
        html += QStringLiteral("<h3>%1</h3>").arg(QString::fromLatin1(typeName(*type).data(),
                                                                     static_cast<qsizetype>(typeName(*type).size())));
        // The bits, most significant first, grouped by field.
        QString bits;
        for (int i = 0; i < d.fieldCount; ++i) {
            const BitField& f = d.fields[static_cast<size_t>(i)];
            if (i != 0) bits += QLatin1Char(' ');
            bits += coloured(utf8(explain::fieldBits(f)), f.kind, background);
        }
        html += QStringLiteral("<p style=\"font-family:monospace; font-size:large\">") + bits + QStringLiteral("</p>");
        const auto headings = explain::fieldTableHeadings();
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
        for (const std::string_view h : headings) html += QStringLiteral("<th>") + utf8(h).toHtmlEscaped() + QStringLiteral("</th>");
        html += QStringLiteral("</tr>");
        for (int i = 0; i < d.fieldCount; ++i) {
            const BitField& f = d.fields[static_cast<size_t>(i)];
            html += QStringLiteral("<tr><td>%1</td><td style=\"font-family:monospace\">%2</td><td>%3</td><td>%4</td></tr>")
                        .arg(coloured(utf8(explain::fieldName(f.kind)), f.kind, background),
                             coloured(utf8(explain::fieldBits(f)), f.kind, background), bitNumbers(f),
                             utf8(explain::fieldMeaning(d, f, v.separator)).toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
        // The band's lines in full, then the steps for the typed number.
        // Whole where the page can lay it out at once: every digit of any
        // stored value (an Extended's run to about 16,500), but not the
        // error of a text of a million characters.
        constexpr size_t kWholeInPage = 20000;
        for (const explain::Line& l : v.lines)
            if (l.kind != explain::LineKind::Field) html += paragraph(utf8(l.full().size() <= kWholeInPage ? l.full() : l.text));
        if (v.typed) html += steps(explain::textbookLines(*type, *v.typed, v.separator));
    }
    page_->setHtml(html);
}

}  // namespace bitlayout::ui
