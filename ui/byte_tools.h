// Bytes in and out of the main window: the bytes in memory order beside
// the grids, bytes pasted from a dump or from source code into the cells,
// and the shown bytes copied in each form. The "Байты" menu and a context
// menu on the grids hold the commands; Ctrl+Shift+V on a grid pastes.
#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "core/program/grids.h"
#include "core/text/byte_forms.h"

class QAction;
class QInputDialog;
class QMenu;

namespace bitlayout::ui {

class TForm1;
class Lesson;
class MemoryView;

class ByteTools final : public QObject {
    Q_OBJECT

public:
    ByteTools(TForm1& form, ByteGrids& grids, Lesson& lesson);

    // Reads `text` as the selected type's bytes in any form and puts them
    // into the cells; a text of another count or in no form changes nothing
    // and the lines say why. Learning mode only.
    void paste(const QString& text);
    // The shown bytes on the clipboard in `form`; nothing while the cells
    // hold no whole value.
    void copy(ByteForm form);

    QMenu* menu() const { return menu_; }
    QAction* memoryAction() const { return memoryAction_; }
    QAction* pasteAction() const { return pasteAction_; }
    QAction* copyAction(ByteForm form) const { return copyActions_[static_cast<size_t>(form)]; }
    MemoryView* memoryView() const { return view_; }
    // The context menu of the grids, as it stands for the cells now.
    QMenu* gridMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canPaste() const;
    bool canCopy() const;
    void follow();  // the commands and the view after the lines changed
    void askAndPaste();

    TForm1& form_;
    ByteGrids& grids_;
    Lesson& lesson_;
    QMenu* menu_;
    QMenu* gridMenu_;
    QAction* memoryAction_;
    QAction* pasteAction_;
    QAction* pasteClipboard_;  // the grid menu's: straight from the clipboard
    std::array<QAction*, kByteForms.size()> copyActions_{};
    MemoryView* view_;
};

}  // namespace bitlayout::ui
