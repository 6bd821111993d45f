/*
 * Shows a value's bytes as coloured rich text in one label and the byte order in another below it.
 * showBytes fills both and leaves the height alone; a change of width makes resizeEvent call
 * fitHeight, which fixes the height that heightForWidth works out from the two labels. The frame
 * starts hidden, so its owner has to show it.
 */
#include "ui/memory_view.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStringList>
#include <QVBoxLayout>

#include "core/formats/bit_role.h"
#include "core/program/catalogue.h"
#include "explain/bytes_text.h"
#include "ui/bit_fields.h"
#include "ui/fonts.h"

namespace bitlayout::ui {
namespace {

// The panel's 8-pixel margin, and its 2-pixel gap between rows.
constexpr int kMargin = 8;
// Used both as the layout's spacing and in heightForWidth, so the measured height agrees with the
// laid out one.
constexpr int kGap = 2;

QString text(const std::string& s) { return QString::fromStdString(s); }
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

MemoryView::MemoryView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("MemoryView"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAccessibleName(text(explain::memoryOrderTitle()));
    setFont(windowFont());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin / 2);
    layout->setSpacing(kGap);
    bytes_ = new QLabel(this);
    bytes_->setObjectName(QStringLiteral("MemoryBytes"));
    bytes_->setTextFormat(Qt::RichText);
    bytes_->setWordWrap(true);
    bytes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    order_ = new QLabel(this);
    order_->setObjectName(QStringLiteral("MemoryOrder"));
    order_->setTextFormat(Qt::PlainText);
    order_->setWordWrap(true);
    layout->addWidget(bytes_);
    layout->addWidget(order_);
    hide();
}

void MemoryView::showBytes(int type, std::span<const uint8_t> bytes) {
    const auto t = typeAt(type);
    // An unknown type leaves the labels with what they showed before.
    if (!t) return;
    const QColor background = palette().color(QPalette::Window);
    QStringList cells, names;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t one[] = {bytes[i]};
        QString bits;
        // Counts down so that the highest bit is written first. bitRole numbers bits through the
        // whole value in memory order: bit 7 of byte 1 is 8 * 1 + 7 = 15.
        for (int b = 7; b >= 0; --b) {
            const QColor c = fieldColour(bitRole(type, static_cast<int>(8 * i) + b).field, background);
            const QChar digit = ((bytes[i] >> b) & 1u) != 0 ? QLatin1Char('1') : QLatin1Char('0');
            // A field without a valid colour keeps the label's own text colour.
            bits += c.isValid() ? QStringLiteral("<span style=\"color:%1\">%2</span>").arg(c.name(), digit) : QString(digit);
        }
        // A byte never breaks across rows; the rows break between bytes.
        cells << QStringLiteral("<span style=\"white-space:nowrap\"><b>%1</b>&nbsp;%2&nbsp;%3</span>")
                     .arg(text(explain::memoryOffset(static_cast<int>(i))).toHtmlEscaped(),
                          text(writeByteForm(ByteForm::MemoryHex, one)), bits);
        names << text(explain::memoryByteName(static_cast<int>(i), bytes[i]));
    }
    // The ordinary spaces in the separator are where a row may break, since the cells themselves
    // do not wrap.
    bytes_->setText(QStringLiteral("<span style=\"font-family:monospace\">%1</span>").arg(cells.join(QStringLiteral(" &nbsp; "))));
    bytes_->setAccessibleName(names.join(QStringLiteral("; ")));
    order_->setText(text(explain::memoryOrderLine(*t).text));
}

int MemoryView::heightForWidth(int width) const {
    // The widget's own margins hold the frame's border and the layout's come on top; the labels
    // get the width left inside both.
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    const int inner = width - m.left() - m.right();
    return m.top() + m.bottom() + bytes_->heightForWidth(inner) + kGap + order_->heightForWidth(inner);
}

void MemoryView::fitHeight() {
    if (width() > 0) setFixedHeight(heightForWidth(width()));
}

void MemoryView::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // Fixing the height brings another resize with the width unchanged; this test keeps it from
    // measuring again.
    if (e->oldSize().width() != e->size().width()) fitHeight();
}

}  // namespace bitlayout::ui
