/*
 * Collects the settings of a question sheet in a modal dialog, checks them and turns them into a
 * file or a printout. Both save() and print() start from variants(), which reads the fields afresh
 * and either returns the drawn sheets or reports the first bad field through say(). The buttons go
 * through askAndSave() and askAndPrint(), which ask for a destination before calling them. The
 * dialog is a child of the main window, and the menu item looks it up there before making one, so
 * the settings last from one opening to the next.
 */
#include "ui/sheet_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>

#include "core/program/catalogue.h"
#include "core/text/whole_number.h"
#include "explain/lesson_text.h"
#include "explain/sheet_text.h"
#include "sheet/render.h"
#include "ui/Unit1.h"
#include "ui/placement.h"

namespace bitlayout::ui {

namespace {

constexpr int kDefaultCount = 10;

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A caption's accessible form: without its mnemonic and colon.
QString named(std::string_view caption) {
    // "&Count:" becomes "Count"; a colon anywhere but at the end is kept.
    QString s = utf8(caption);
    s.remove(QLatin1Char('&'));
    if (s.endsWith(QLatin1Char(':'))) s.chop(1);
    return s;
}

}  // namespace

QAction* SheetDialog::addMenuItem(TForm1& form) {
    QAction* item = new QAction(utf8(explain::sheetDialogLabels().menuItem), form.FILE1);
    item->setObjectName(QStringLiteral("SHEET1"));
    form.FILE1->insertAction(form.EXIT1, item);
    // Both insertions go directly before EXIT1, so the menu reads: the new item, the separator,
    // EXIT1.
    form.FILE1->insertSeparator(form.EXIT1);
    QObject::connect(item, &QAction::triggered, &form, [&form] {
        // The constructor makes the form the dialog's parent, so the second trigger finds the
        // first one's dialog. Closing only hides it, and exec() returns then.
        auto* d = form.findChild<SheetDialog*>();
        if (!d) d = new SheetDialog(form);
        d->exec();
    });
    return item;
}

SheetDialog::SheetDialog(TForm1& form)
    : QDialog(&form),
      seed_(new QLineEdit(this)),
      count_(new QSpinBox(this)),
      kind_(new QComboBox(this)),
      roster_(new QLineEdit(this)),
      message_(new QLabel(this)),
      saveHtml_(new QPushButton(this)),
      saveMoodle_(new QPushButton(this)),
      print_(new QPushButton(this)) {
    const explain::SheetDialogLabels& words = explain::sheetDialogLabels();
    setObjectName(QStringLiteral("SheetDialog"));
    setWindowTitle(utf8(words.title));

    // The buddy link lets the caption's mnemonic move the focus to its field; the accessible name
    // gives the field the same words without the markup.
    const auto caption = [this](std::string_view text, QWidget* buddy) {
        auto* l = new QLabel(utf8(text), this);
        l->setBuddy(buddy);
        buddy->setAccessibleName(named(text));
        return l;
    };
    seed_->setObjectName(QStringLiteral("SheetSeed"));
    seed_->setText(QStringLiteral("0"));
    count_->setObjectName(QStringLiteral("SheetCount"));
    // The spin box enforces the range, so variants() takes the count without a check of its own.
    count_->setRange(1, kMaxSheetQuestions);
    count_->setValue(kDefaultCount);
    kind_->setObjectName(QStringLiteral("SheetKind"));
    // The order must match the values of SheetKinds: variants() casts the chosen index straight to
    // it.
    for (std::string_view k : {words.kindNumber, words.kindBits, words.kindBoth}) kind_->addItem(utf8(k));
    roster_->setObjectName(QStringLiteral("SheetRoster"));
    roster_->setPlaceholderText(utf8(words.rosterHint));
    auto* browse = new QPushButton(utf8(words.browse), this);
    browse->setObjectName(QStringLiteral("SheetBrowse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &SheetDialog::browse);

    auto* types = new QGroupBox(utf8(words.types), this);
    types->setObjectName(QStringLiteral("SheetTypes"));
    auto* typeGrid = new QGridLayout(types);
    // Three boxes a row: type 4 lands in row 1, column 1. The index is also the type's bit in the
    // request, and types_ has room for nine.
    for (int t = 0; t < kTypeCount; ++t) {
        auto* box = new QCheckBox(utf8(typeName(t)), types);
        box->setObjectName(QStringLiteral("SheetType%1").arg(t));
        box->setChecked(true);
        typeGrid->addWidget(box, t / 3, t % 3);
        types_[static_cast<size_t>(t)] = box;
    }

    message_->setObjectName(QStringLiteral("SheetMessage"));
    // Messages can quote a path or a system error, and plain text keeps a "<" in them from being
    // read as markup.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();

    saveHtml_->setObjectName(QStringLiteral("SheetSaveHtml"));
    saveHtml_->setText(utf8(words.saveHtml));
    saveMoodle_->setObjectName(QStringLiteral("SheetSaveMoodle"));
    saveMoodle_->setText(utf8(words.saveMoodle));
    print_->setObjectName(QStringLiteral("SheetPrint"));
    print_->setText(utf8(words.print));
    auto* close = new QPushButton(utf8(words.close), this);
    close->setObjectName(QStringLiteral("SheetClose"));
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take over as the default button from saveHtml_.
    for (QPushButton* b : {saveHtml_, saveMoodle_, print_, close}) b->setAutoDefault(false);
    saveHtml_->setDefault(true);  // Enter in a field saves the page
    connect(saveHtml_, &QPushButton::clicked, this, [this] { askAndSave(SheetFile::Html); });
    connect(saveMoodle_, &QPushButton::clicked, this, [this] { askAndSave(SheetFile::Moodle); });
    connect(print_, &QPushButton::clicked, this, &SheetDialog::askAndPrint);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form1 = new QFormLayout;
    form1->addRow(caption(words.seed, seed_), seed_);
    form1->addRow(caption(words.count, count_), count_);
    form1->addRow(caption(words.kind, kind_), kind_);
    auto* rosterRow = new QHBoxLayout;
    rosterRow->addWidget(roster_, 1);
    rosterRow->addWidget(browse);
    form1->addRow(caption(words.roster, roster_), rosterRow);
    // Replaces the name caption() has just given the field, so it has to come after that row is
    // added.
    roster_->setAccessibleName(utf8(words.rosterName));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {saveHtml_, saveMoodle_, print_}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form1);
    layout->addWidget(types);
    layout->addWidget(message_);
    layout->addLayout(buttons);

    // The reading order: the fields top to bottom, the types, then the commands.
    setTabOrder(seed_, count_);
    setTabOrder(count_, kind_);
    setTabOrder(kind_, roster_);
    setTabOrder(roster_, browse);
    // Each call places its second widget right after its first, so the chain is built link by
    // link, with `previous` as its end so far.
    QWidget* previous = browse;
    for (QCheckBox* box : types_) {
        setTabOrder(previous, box);
        previous = box;
    }
    for (QWidget* next : {static_cast<QWidget*>(saveHtml_), static_cast<QWidget*>(saveMoodle_), static_cast<QWidget*>(print_),
                          static_cast<QWidget*>(close)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    seed_->setFocus();
}

// Over the main window as a box stands, moved the least way onto the
// screen where that would leave part of it off (a small screen at a large scale).
void SheetDialog::showEvent(QShowEvent* e) {
    // The base class positions the dialog first, so the frame measured below is where it would
    // stand. With an area 800 wide from 0, a frame 400 wide at x = 500 moves to min(500, 800 -
    // 400) = 400.
    QDialog::showEvent(e);
    if (const QScreen* s = screen()) {
        const QRect frame = frameGeometry();
        const QPoint at = placeOnScreen(frame, s->availableGeometry());
        if (at != frame.topLeft()) move(at);
    }
}

// Empty text hides the label. A refusal names its field, which gets the focus and carries the
// reason as its accessible description; a line edit is also selected, so typing replaces the bad
// value. Outcomes of saving and printing pass no field and leave the focus alone.
void SheetDialog::say(const QString& text, QWidget* field) {
    message_->setText(text);
    message_->setAccessibleName(text);
    message_->setVisible(!text.isEmpty());
    if (field) {
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
        field->setAccessibleDescription(text);
    }
}

// Checks run in the order seed, types, roster, and the first failure ends the call, so one reason
// is shown at a time.
std::optional<std::vector<Variant>> SheetDialog::variants() {
    // These are the three widgets say() may have described; without the reset, a corrected field
    // would still be announced with its old refusal.
    for (QWidget* w : {static_cast<QWidget*>(seed_), static_cast<QWidget*>(roster_), static_cast<QWidget*>(types_[0])})
        w->setAccessibleDescription(QString());
    SheetRequest request;
    // The upper bound is the largest 32-bit value, which the narrowing cast below relies on.
    const std::optional<uint64_t> seed = wholeNumber(seed_->text().toStdString(), 0, 0xFFFFFFFFu);  // as --seed
    if (!seed) {
        say(utf8(explain::variantRefusal()), seed_);
        return std::nullopt;
    }
    request.seed = static_cast<uint32_t>(*seed);
    request.count = count_->value();
    // currentIndex() is -1 when nothing is selected; that counts as the first kind.
    request.kinds = static_cast<SheetKinds>(std::max(kind_->currentIndex(), 0));
    request.types = 0;
    // Bit t stands for type t: with only types 0 and 3 checked, the mask is 1 + 8 = 9, and 0 means
    // that none is.
    for (int t = 0; t < kTypeCount; ++t)
        if (types_[static_cast<size_t>(t)]->isChecked()) request.types = static_cast<uint16_t>(request.types | 1u << t);
    if (request.types == 0) {
        say(utf8(explain::noTypeChosen()), types_[0]);
        return std::nullopt;
    }
    std::vector<std::string> students;
    const QString path = roster_->text();
    // No path leaves `students` empty and is accepted, whereas a file that yields no names is
    // refused.
    if (!path.isEmpty()) {
        QFile file(path);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A failed open and a failed read both set the error, so one test covers them. It must
        // come before the names are parsed, or an unreadable file would be reported as an empty
        // roster.
        if (file.error() != QFileDevice::NoError) {
            say(utf8(explain::rosterUnreadable(path.toStdString(), file.errorString().toStdString())), roster_);
            return std::nullopt;
        }
        students = rosterNames(std::string_view(text.constData(), static_cast<size_t>(text.size())));
        if (students.empty()) {
            say(utf8(explain::rosterEmpty(path.toStdString())), roster_);
            return std::nullopt;
        }
    }
    return drawVariants(request, students);
}

bool SheetDialog::save(SheetFile fileKind, const QString& path) {
    const std::optional<std::vector<Variant>> v = variants();
    if (!v) return false;
    // The companion's sheets are written with "." whatever the locale.
    const DecimalSeparator separator;
    // The whole text is built before the file is opened, so a refusal in variants() never touches
    // the disk.
    const std::string text = fileKind == SheetFile::Html ? sheet::html(*v, separator) : sheet::moodleXml(*v, separator);
    // Written whole or not at all: a file already there stays as it was.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). The chain
    // stops at the first failure, so a failed open or a short write never reaches commit().
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        say(utf8(explain::sheetNotSaved(path.toStdString(), file.errorString().toStdString())));
        return false;
    }
    say(utf8(explain::sheetSaved(path.toStdString())));
    return true;
}

bool SheetDialog::print(QPrinter& printer) {
    const std::optional<std::vector<Variant>> v = variants();
    if (!v) return false;
    QTextDocument document;
    document.setHtml(QString::fromStdString(sheet::printHtml(*v, DecimalSeparator{})));
    document.print(&printer);
    // QTextDocument::print() returns nothing, so the printer's state is what tells a failure.
    if (printer.printerState() == QPrinter::Error) {
        say(utf8(explain::sheetNotPrinted()));
        return false;
    }
    say(utf8(explain::sheetPrinted()));
    return true;
}

void SheetDialog::askAndSave(SheetFile file) {
    const explain::SheetDialogLabels& words = explain::sheetDialogLabels();
    const bool html = file == SheetFile::Html;
    const QString suggested = QDir::home().filePath(html ? QStringLiteral("sheet.html") : QStringLiteral("quiz.xml"));
    // The button's caption doubles as the file dialog's title, where an "&" would show as a
    // character.
    const QString path = QFileDialog::getSaveFileName(this, utf8(html ? words.saveHtml : words.saveMoodle).remove(QLatin1Char('&')),
                                                      suggested, utf8(html ? words.htmlFiles : words.moodleFiles));
    // An empty path means the user cancelled. The settings are checked only in save(), after the
    // path is chosen.
    if (!path.isEmpty()) save(file, path);
}

void SheetDialog::askAndPrint() {
    // Bad settings are reported before the print dialog opens. The result is dropped, as print()
    // draws the sheets again, reading the roster file a second time.
    if (!variants()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) print(printer);
}

// The file dialog starts from the path already entered, and cancelling keeps that path. The chosen
// file is not opened here; variants() reads it when the sheet is made.
void SheetDialog::browse() {
    const explain::SheetDialogLabels& words = explain::sheetDialogLabels();
    const QString path = QFileDialog::getOpenFileName(this, utf8(words.chooseRoster), roster_->text(), utf8(words.textFiles));
    if (!path.isEmpty()) roster_->setText(path);
}

}  // namespace bitlayout::ui
