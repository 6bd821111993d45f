#include "ui/byte_tools.h"

#include <QAction>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>

#include "core/program/catalogue.h"
#include "core/program/shown_bytes.h"
#include "explain/bytes_text.h"
#include "ui/Unit1.h"
#include "ui/lesson.h"
#include "ui/memory_view.h"

namespace bitlayout::ui {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// "Инициализатор C": a menu item starts with a capital letter.
QString item(std::string_view s) {
    QString out = text(s);
    if (!out.isEmpty()) out[0] = out[0].toUpper();
    return out;
}

}  // namespace

ByteTools::ByteTools(TForm1& form, ByteGrids& grids, Lesson& lesson)
    : QObject(&form), form_(form), grids_(grids), lesson_(lesson) {
    // A menu of its own between "Режим" and "Справка": the designed menus keep their items.
    menu_ = new QMenu(QStringLiteral("&Байты"), &form);
    menu_->setObjectName(QStringLiteral("BYTES1"));
    form.menuBar()->insertMenu(form.HELP1->menuAction(), menu_);
    menu_->setStyle(form.menuBar()->style());  // the mnemonics underlined as in the other menus

    memoryAction_ = menu_->addAction(item(explain::memoryOrderTitle()));
    memoryAction_->setObjectName(QStringLiteral("MemoryOrder"));
    memoryAction_->setCheckable(true);
    connect(memoryAction_, &QAction::toggled, this, &ByteTools::follow);
    menu_->addSeparator();
    pasteAction_ = menu_->addAction(item(explain::pasteTitle()) + QStringLiteral("…"));
    pasteAction_->setObjectName(QStringLiteral("PasteBytes"));
    connect(pasteAction_, &QAction::triggered, this, &ByteTools::askAndPaste);
    QMenu* copyMenu = menu_->addMenu(item(explain::copyTitle()));
    copyMenu->setObjectName(QStringLiteral("CopyAs"));
    for (ByteForm f : kByteForms) {
        QAction* a = copyMenu->addAction(item(explain::copyItem(f)));
        a->setObjectName(QStringLiteral("CopyAs_%1").arg(text(formKey(f))));
        connect(a, &QAction::triggered, this, [this, f] { copy(f); });
        copyActions_[static_cast<size_t>(f)] = a;
    }

    // The grids' menu: the paste straight from the clipboard, the same copies.
    gridMenu_ = new QMenu(&form);
    gridMenu_->setObjectName(QStringLiteral("GridMenu"));
    pasteClipboard_ = gridMenu_->addAction(item(explain::pasteTitle()));
    pasteClipboard_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    pasteClipboard_->setShortcutContext(Qt::WidgetShortcut);  // shown only: the grids' key filter pastes
    connect(pasteClipboard_, &QAction::triggered, this, [this] { paste(QGuiApplication::clipboard()->text()); });
    gridMenu_->addSeparator();
    for (ByteForm f : kByteForms) {
        QAction* a = gridMenu_->addAction(item(explain::copyTitle()) + QStringLiteral(": ") + text(explain::copyItem(f)));
        connect(a, &QAction::triggered, this, [this, f] { copy(f); });
    }

    for (QTableWidget* g : form.ByteGrids) {
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }

    // Under the bytes area, as wide as the window.
    view_ = new MemoryView(form.centralWidget());
    if (auto* column = qobject_cast<QBoxLayout*>(form.centralWidget()->layout())) column->addWidget(view_);

    connect(&lesson, &Lesson::changed, this, &ByteTools::follow);
    follow();
}

bool ByteTools::canPaste() const {
    const LessonView& v = lesson_.view();
    const int n = typeSize(v.type);
    return v.learning && n > 0 && grids_.isVisible(n);
}

bool ByteTools::canCopy() const {
    const LessonView& v = lesson_.view();
    return isType(v.type) && v.shown.hold == CellsHold::Bytes;
}

void ByteTools::paste(const QString& pasted) {
    if (!canPaste()) return;
    const int type = lesson_.view().type;
    const ByteFormRead r = readByteForm(pasted.toStdString(), typeSize(type));
    if (r.status == ByteFormStatus::Read)
        lesson_.pasted(r.bytes, explain::bytesPasted(*typeAt(type), r));
    else
        lesson_.say(explain::bytesRefused(*typeAt(type), r));
}

void ByteTools::copy(ByteForm form) {
    if (!canCopy()) return;
    const LessonView& v = lesson_.view();
    const auto bytes = std::span(v.shown.bytes).first(static_cast<size_t>(typeSize(v.type)));
    QGuiApplication::clipboard()->setText(QString::fromStdString(writeByteForm(form, bytes)));
}

// A small box with the clipboard's text in it, to look at or change first.
void ByteTools::askAndPaste() {
    if (!canPaste()) return;
    QInputDialog box(&form_);
    box.setObjectName(QStringLiteral("PasteBox"));
    box.setWindowTitle(text(explain::pasteTitle()));
    box.setLabelText(text(explain::pastePrompt(*typeAt(lesson_.view().type))));
    box.setTextValue(QGuiApplication::clipboard()->text().trimmed());
    if (box.exec() == QDialog::Accepted) paste(box.textValue());
}

QMenu* ByteTools::gridMenu() {
    pasteClipboard_->setEnabled(canPaste());
    for (QAction* a : gridMenu_->actions())
        if (a != pasteClipboard_ && !a->isSeparator()) a->setEnabled(canCopy());
    return gridMenu_;
}

void ByteTools::follow() {
    pasteAction_->setEnabled(canPaste());
    for (QAction* a : copyActions_) a->setEnabled(canCopy());
    const LessonView& v = lesson_.view();
    const bool shown = memoryAction_->isChecked() && v.learning && canCopy();
    // The window grows by the view and gives the room back, so the bytes
    // area keeps its size. The height is set before the view shows: a
    // wrapping label unsized would ask for room for one word a row.
    const int before = view_->isVisible() ? view_->height() : 0;
    const int without = form_.height() - before;
    if (shown) {
        view_->showBytes(v.type, std::span(v.shown.bytes).first(static_cast<size_t>(typeSize(v.type))));
        view_->setFixedHeight(view_->heightForWidth(form_.centralWidget()->width()));
    }
    view_->setVisible(shown);
    const int after = shown ? view_->height() : 0;
    if (after == before || form_.isMaximized() || form_.isFullScreen()) return;
    // The minimum height follows first: the central layout, then the window's.
    form_.centralWidget()->layout()->activate();
    form_.layout()->activate();
    form_.resize(form_.width(), without + after);
}

bool ByteTools::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        gridMenu()->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_V && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
            paste(QGuiApplication::clipboard()->text());
            return true;
        }
    }
    (void)watched;
    return false;
}

}  // namespace bitlayout::ui
