#include "ui/explanation_window.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "core/formats/decode.h"
#include "core/text/exact_decimal.h"
#include "core/meaning/textbook.h"
#include "ui/bit_fields.h"
#include "ui/lesson.h"
#include "ui/meaning_text.h"
#include "ui/placement.h"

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

QString withSign(int64_t v) { return v < 0 ? QStringLiteral("−%1").arg(-v) : QString::number(v); }

QString hexBytes(TypeIndex type, const std::array<uint8_t, ValueBuffer::kSize>& bytes) {
    QStringList out;
    for (int i = typeSize(type) - 1; i >= 0; --i)
        out << QStringLiteral("%1").arg(bytes[static_cast<size_t>(i)], 2, 16, QLatin1Char('0')).toUpper();
    return out.join(QLatin1Char(' '));
}

// "1 разряд", "23 разряда", "40 разрядов": the noun as Russian counts it.
QString counted(int n, const QString& one, const QString& few, const QString& many) {
    const int last = n % 10;
    const int tens = n % 100;
    const QString& noun = tens >= 11 && tens <= 14 ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
    return QString::number(n) + QLatin1Char(' ') + noun;
}

QString bitCount(int n) { return counted(n, QStringLiteral("бит"), QStringLiteral("бита"), QStringLiteral("бит")); }

QString item(const QString& text) { return QStringLiteral("<li>") + text.toHtmlEscaped() + QStringLiteral("</li>"); }

// The textbook steps from the typed number to the bits of a floating type.
QString floatSteps(TypeIndex type, const FloatTextbook& t, DecimalSeparator separator) {
    const QString point = QString::fromUtf8(separator.text().data(), static_cast<qsizetype>(separator.text().size()));
    const QString sign = t.negative ? QStringLiteral("−") : QString();
    QString html = QStringLiteral("<h4>Из числа в биты, как в учебнике</h4><ol>");
    if (t.zero) {
        html += item(QStringLiteral("Число равно нулю: все биты порядка и мантиссы — нули, знак %1.").arg(t.negative ? 1 : 0));
    } else {
        const QString more = t.moreBits ? QStringLiteral("…") : QString();
        const QString rest = QString::fromStdString(t.bits).mid(1);
        // Zeros pad the integer part only where no digit follows the kept
        // ones; where one does, the plain form would show it as 0.
        const bool integerCut = t.moreBits && static_cast<int>(t.bits.size()) <= t.exponent;
        if (t.exponent >= -24 && t.exponent < 40 && !integerCut) {
            QString plain;
            if (t.exponent >= 0) {
                QString digits = QString::fromStdString(t.bits);
                while (digits.size() <= t.exponent) digits += QLatin1Char('0');
                const QString fraction = digits.mid(t.exponent + 1);
                plain = digits.left(t.exponent + 1) + (fraction.isEmpty() && !t.moreBits ? QString() : point + fraction);
            } else {
                plain = QStringLiteral("0") + point + QString(-t.exponent - 1, QLatin1Char('0')) + QString::fromStdString(t.bits);
            }
            html += item(QStringLiteral("Число в двоичной записи: %1%2%3").arg(sign, plain, more) + QStringLiteral("₂"));
        }
        html += item(QStringLiteral("Нормализуем: ") + sign + QStringLiteral("1") + point + rest + more + QStringLiteral("₂ × 2^") + withSign(t.exponent));
        if (!t.belowNormal) {
            QString biased = QStringLiteral("Порядок: %1 + %2 (смещение) = %3").arg(withSign(t.exponent)).arg(t.bias).arg(t.exponent + t.bias);
            const Decoded stored = decode(type, t.correct);
            if (const std::optional<BitField> e = stored.field(FieldKind::Exponent);
                e && !t.overflow && static_cast<int64_t>(stored.biasedExponent) == t.exponent + t.bias)
                biased += QStringLiteral(" = ") + fieldBits(*e) + QStringLiteral("₂");
            html += item(biased);
        } else if (!t.kept.empty()) {
            html += item(QStringLiteral("Порядок %1 меньше наименьшего %2: число субнормальное, поле порядка 0, мантисса сдвигается "
                                        "вправо на %3.")
                             .arg(withSign(t.exponent), withSign(t.minExponent),
                                  counted(t.minExponent - t.exponent, QStringLiteral("разряд"), QStringLiteral("разряда"),
                                          QStringLiteral("разрядов"))));
        } else {
            html += item(QStringLiteral("Порядок %1 меньше наименьшего %2, а субнормальных чисел у Real нет: остаются "
                                        "ноль и 2^%2.")
                             .arg(withSign(t.exponent), withSign(t.minExponent)));
        }
        if (!t.kept.empty()) {
            const QString kept = QString::fromStdString(t.kept).left(1) + point + QString::fromStdString(t.kept).mid(1);
            html += item(QStringLiteral("Мантисса: остаются ") + bitCount(t.precision) + QLatin1Char(' ') + kept + QStringLiteral("₂, отбрасываются ") +
                         QString::fromStdString(t.dropped) + (t.droppedMore ? QStringLiteral("…") : QString()));
        }
        QString how;
        switch (t.rounding) {
            case Rounding::Exact: how = QStringLiteral("Отброшенные биты — нули: число хранится точно."); break;
            case Rounding::Down:
                how = !t.dropped.empty() && t.dropped[0] == '1'
                          ? QStringLiteral("Отброшена ровно половина последнего разряда: округляем к чётному, вниз.")
                          : QStringLiteral("Отброшено меньше половины последнего разряда: округляем вниз (отбрасываем).");
                break;
            case Rounding::Up:
                how = QStringLiteral("Отброшено больше половины последнего разряда (или половина при нечётном): "
                                     "округляем вверх, прибавляем 1 к последнему разряду.");
                if (t.carried) how += QStringLiteral(" Перенос доходит до следующей степени двойки: порядок растёт на 1.");
                break;
        }
        html += item(how);
    }
    if (t.overflow) {
        html += item(QStringLiteral("Число больше наибольшего значения типа: переполнение."));
    } else {
        html += item(QStringLiteral("Итог (старший байт слева): %1").arg(hexBytes(type, t.correct)));
    }
    html += QStringLiteral("</ol>");
    const QString stored = t.stored == ConversionStatus::Ok ? hexBytes(type, t.storedBytes) : QStringLiteral("ошибка переполнения");
    if (t.cause != RoundingCause::None && type == TypeIndex::Real && t.belowNormal) {
        // Real's store writes zero below 2^-128 whatever value reached it:
        // that alone parts it from the textbook's 2^-128.
        html += QStringLiteral("<p><b>Эта программа хранит другие биты: %1.</b> Число меньше 2^−128, а всё, что меньше "
                               "2^−128, перевод в Real записывает нулём, не округляя до 2^−128.</p>")
                    .arg(stored);
        return html;
    }
    switch (t.cause) {
        case RoundingCause::None:
            html += QStringLiteral("<p>Перевод этой программы даёт те же биты.</p>");
            break;
        case RoundingCause::Accumulation:
            html += QStringLiteral("<p><b>Эта программа хранит другие биты: %1.</b> Перевод накапливает цифры и умножает или "
                                   "делит на степени десяти из своих таблиц в 80-битной арифметике, округляя каждое действие, "
                                   "и его 80-битное значение уже отличается от ближайшего к числу.</p>")
                        .arg(stored);
            break;
        case RoundingCause::TwoRoundings:
            if (type == TypeIndex::Real && !t.moreBits) {
                // Every bit of the number fits in Extended: the first rounding
                // changed nothing, Real's own rounding alone differs.
                html += QStringLiteral("<p><b>Эта программа хранит другие биты: %1.</b> Число точно помещается в 64 бита "
                                       "мантиссы (Extended), но до 40 бит Real округляет по-своему: половину — вверх, а "
                                       "всё, что меньше 2^−128, — в ноль.</p>")
                            .arg(stored);
                break;
            }
            html += QStringLiteral("<p><b>Эта программа хранит другие биты: %1.</b> Перевод сначала округляет число до 64 бит "
                                   "мантиссы (Extended), а потом ещё раз — до %2 бит%3; второе округление видит уже округлённое "
                                   "значение и уходит в другую сторону.</p>")
                        .arg(stored)
                        .arg(t.precision)
                        .arg(type == TypeIndex::Real ? QStringLiteral(", причём половину округляет вверх, а ноль ставит "
                                                                      "всему, что меньше 2^−128")
                                                     : QString());
            break;
    }
    return html;
}

// The integer steps: the binary of the value, the two's complement of a
// negative one, the low bits the type keeps.
QString integerSteps(TypeIndex type, const IntegerTextbook& t) {
    QString html = QStringLiteral("<h4>Из числа в биты</h4><ol>");
    const auto bits = [](const std::string& s) { return QString::fromStdString(s); };
    if (t.value < 0) {
        html += item(QStringLiteral("Модуль %1 в 32 битах: %2").arg(-t.value).arg(bits(t.magnitude)));
        html += item(QStringLiteral("Инвертируем все биты: %1").arg(bits(t.inverted)));
        html += item(QStringLiteral("Прибавляем 1 (дополнительный код): %1").arg(bits(t.twos)));
    } else {
        html += item(QStringLiteral("%1 в двоичной записи, 32 бита: %2").arg(t.value).arg(bits(t.twos)));
    }
    const QString name = QString::fromLatin1(typeName(type).data(), static_cast<qsizetype>(typeName(type).size()));
    html += item(QStringLiteral("%1 хранит младшие %2: %3").arg(name, bitCount(t.bits), bits(t.kept)));
    if (!t.fits) html += item(QStringLiteral("Число не помещается в %1: старшие биты отброшены.").arg(name));
    html += QStringLiteral("</ol>");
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(kWanted);
    // Escape closes it, as it closes the types and about windows.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(&lesson, &Lesson::changed, this, [this] {
        if (isVisible()) update();
    });
    if (mainWindow) mainWindow->installEventFilter(this);
}

// The main window grows with its lines, and may be moved: where it now
// reaches over this window, this one moves aside again.
bool ExplanationWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Move) && isVisible() &&
        frameGeometry().intersects(parentWidget()->frameGeometry()))
        place();
    return QWidget::eventFilter(watched, e);
}

QString ExplanationWindow::text() const { return page_->toPlainText(); }

void ExplanationWindow::place() {
    const QWidget* main = parentWidget();
    const QScreen* screen = main ? main->screen() : this->screen();
    if (!main || !screen) return;
    // Until the window manager has framed this window, its frame is taken to
    // be the main window's.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty()) frame = main->frameGeometry().size() - main->size();
    const QRect outer = placeBeside(kWanted + frame, kLeast + frame, main->frameGeometry(), screen->availableGeometry(),
                                    minimumSizeHint().expandedTo(minimumSize()) + frame);
    resize(outer.size() - frame);
    move(outer.topLeft());
}

bool ExplanationWindow::event(QEvent* e) {
    // Framed now: placed again with the frame the window manager gave it (a
    // window placed before could have had its title bar above the screen).
    if (e->type() == QEvent::WindowActivate && !framed_) {
        framed_ = true;
        place();
    }
    return QWidget::event(e);
}

void ExplanationWindow::showEvent(QShowEvent* e) {
    if (!placed_) {
        placed_ = true;
        place();
    }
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
            bits += coloured(fieldBits(f), f.kind, background);
        }
        html += QStringLiteral("<p style=\"font-family:monospace; font-size:large\">") + bits + QStringLiteral("</p>");
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                               "<tr><th>Поле</th><th>Биты</th><th>Номера битов</th><th>Что значат</th></tr>");
        for (int i = 0; i < d.fieldCount; ++i) {
            const BitField& f = d.fields[static_cast<size_t>(i)];
            const FieldKind kind = f.kind;
            const QString name = kind == FieldKind::Bits ? QStringLiteral("биты") : fieldName(kind);
            html += QStringLiteral("<tr><td>%1</td><td style=\"font-family:monospace\">%2</td><td>%3</td><td>%4</td></tr>")
                        .arg(coloured(name, kind, background), coloured(fieldBits(f), kind, background), bitNumbers(f),
                             fieldMeaning(d, f, v.separator).whole.toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
        if (typeKind(*type) == TypeKind::Floating) html += paragraph(QStringLiteral("Класс: ") + className(d) + QLatin1Char('.'));
        const LineText value = valueText(d, v.separator, v.typed ? std::optional<std::string_view>(*v.typed) : std::nullopt);
        html += paragraph(value.whole);
        // Control mode's line: the answer shown, or after a right one the
        // same value as above.
        if (!v.learning && v.line1 != value.whole) html += paragraph(v.line1);
        if (v.typed) {  // the typed number, in control mode once it was right
            if (const std::optional<FloatTextbook> t = floatTextbook(*type, *v.typed, v.separator))
                html += floatSteps(*type, *t, v.separator);
            if (const std::optional<IntegerTextbook> t = integerTextbook(*type, *v.typed)) html += integerSteps(*type, *t);
        }
    }
    page_->setHtml(html);
}

}  // namespace bitlayout::ui
