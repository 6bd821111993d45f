#include "ui/explanation_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/decode.h"
#include "core/exact_decimal.h"
#include "ui/bit_fields.h"
#include "ui/lesson.h"
#include "ui/meaning_text.h"

namespace bitlayout::ui {

namespace {

FieldKind kindOf(std::string_view name) {
    if (name == "sign") return FieldKind::Sign;
    if (name == "exponent") return FieldKind::Exponent;
    if (name == "integer") return FieldKind::IntegerBit;
    if (name == "fraction") return FieldKind::Significand;
    return FieldKind::Value;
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

// What a field's bits say, for the table.
QString fieldMeaning(const Decoded& d, const BitField& f, DecimalSeparator separator) {
    switch (kindOf(f.name)) {
        case FieldKind::Sign: return d.negative ? QStringLiteral("минус") : QStringLiteral("плюс");
        case FieldKind::Exponent:
            return QStringLiteral("%1 − %2 = %3").arg(d.biasedExponent).arg(d.bias).arg(d.exponent);
        case FieldKind::IntegerBit: return QStringLiteral("целая часть мантиссы");
        case FieldKind::Significand:
            return QStringLiteral("мантисса ") + significandBits(d, separator) + QStringLiteral("₂");
        case FieldKind::Value: break;
    }
    return QStringLiteral("без знака %1, со знаком %2").arg(d.unsignedValue).arg(d.signedValue);
}

}  // namespace

ExplanationWindow::ExplanationWindow(const Lesson& lesson, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), lesson_(lesson), page_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("Explanation"));
    setWindowTitle(QStringLiteral("Разбор числа"));
    page_->setObjectName(QStringLiteral("ExplanationPage"));
    page_->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(600, 440);
    connect(&lesson, &Lesson::changed, this, [this] {
        if (isVisible()) update();
    });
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
        html = paragraph(QStringLiteral("Тип данных не выбран."));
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
            bits += coloured(fieldBits(f), kindOf(f.name), background);
        }
        html += QStringLiteral("<p style=\"font-family:monospace; font-size:large\">") + bits + QStringLiteral("</p>");
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                               "<tr><th>Поле</th><th>Биты</th><th>Номера битов</th><th>Что значат</th></tr>");
        for (int i = 0; i < d.fieldCount; ++i) {
            const BitField& f = d.fields[static_cast<size_t>(i)];
            const FieldKind kind = kindOf(f.name);
            const QString name = kind == FieldKind::Value ? QStringLiteral("биты") : fieldName(kind);
            html += QStringLiteral("<tr><td>%1</td><td style=\"font-family:monospace\">%2</td><td>%3</td><td>%4</td></tr>")
                        .arg(coloured(name, kind, background), coloured(fieldBits(f), kind, background), bitNumbers(f),
                             fieldMeaning(d, f, v.separator).toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
        if (typeKind(*type) == TypeKind::Floating) html += paragraph(QStringLiteral("Класс: ") + className(d) + QLatin1Char('.'));
        const LineText value = valueText(d, v.separator, v.typed ? std::optional<std::string_view>(*v.typed) : std::nullopt);
        html += paragraph(value.whole);
        if (!v.learning) html += paragraph(v.line1);
    }
    page_->setHtml(html);
}

}  // namespace bitlayout::ui
