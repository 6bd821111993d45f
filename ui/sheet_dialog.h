// "Файл" → "Лист заданий…": the sheet of questions the companion's `sheet`
// makes, for a seed, a count, the kind of questions, the types and an
// optional roster (one student a line), saved as HTML or Moodle XML, byte
// for byte as `bitlayout-cli sheet` writes them, or printed through the
// system's print dialog, one student a page. What went wrong is said in
// the dialog, which keeps its values: made once, it is opened again as it
// was left.
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

#include "core/meaning/sheet.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;

namespace bitlayout::ui {

class TForm1;

enum class SheetFile : uint8_t { Html, Moodle };

class SheetDialog final : public QDialog {
    Q_OBJECT

public:
    explicit SheetDialog(TForm1& form);

    // The item of the main window's "Файл" menu that opens the dialog, made on first use.
    static QAction* addMenuItem(TForm1& form);

    // The sheet the values ask for, or nothing, with the reason said and
    // the caret in the field to mend.
    std::optional<std::vector<Variant>> variants();
    // Writes the sheet to `path` whole or not at all; says which.
    bool save(SheetFile file, const QString& path);
    // Prints the sheet on `printer`; says whether it went.
    bool print(QPrinter& printer);

    QLineEdit* seed() const { return seed_; }
    QSpinBox* count() const { return count_; }
    QComboBox* kind() const { return kind_; }
    QCheckBox* type(int t) const { return types_[static_cast<size_t>(t)]; }
    QLineEdit* roster() const { return roster_; }
    QLabel* message() const { return message_; }
    QPushButton* saveHtmlButton() const { return saveHtml_; }
    QPushButton* saveMoodleButton() const { return saveMoodle_; }
    QPushButton* printButton() const { return print_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void say(const QString& text, QWidget* field = nullptr);
    void askAndSave(SheetFile file);
    void askAndPrint();
    void browse();

    QLineEdit* seed_;
    QSpinBox* count_;
    QComboBox* kind_;
    std::array<QCheckBox*, 9> types_{};
    QLineEdit* roster_;
    QLabel* message_;
    QPushButton* saveHtml_;
    QPushButton* saveMoodle_;
    QPushButton* print_;
};

}  // namespace bitlayout::ui
