// A started program for the window tests: the three windows as the desktop
// program makes them, with the verdict and error displays replaced by
// recorders, and helpers that act through the real widgets.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "core/program/state.h"
#include "ui/program.h"

namespace bitlayout::test {

class RecordingMessages final : public MessageDisplay {
public:
    void showMessage(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

class RecordingErrors final : public ui::ErrorDisplay {
public:
    void showError(const QString& message) override { shown.push_back(message.toStdString()); }
    std::vector<std::string> shown;
};

struct Program {
    ui::Program program;
    ui::TForm1& form1 = program.Form1;
    ui::TForm2& form2 = program.Form2;
    ui::TForm3& form3 = program.Form3;
    RecordingMessages messages;
    RecordingErrors errors;

    explicit Program(bool recorders = true) {
        if (recorders) form1.setDisplays(&messages, &errors);
        form1.show();
        QApplication::setActiveWindow(&form1);
        form1.activateWindow();
        if (!QTest::qWaitForWindowActive(&form1)) qWarning("the main window did not become active");
    }

    QTableWidget* grid(int k) const { return form1.ByteGrids[static_cast<size_t>(k - 1)]; }
    QLabel* label(int n) const { return form1.CaptionLabels[static_cast<size_t>(n - 1)]; }

    // The cells of grid k, column 0 first ("00000101"; empty cells add nothing).
    QString row(int k) const {
        QString out;
        for (int c = 0; c < 8; ++c)
            if (const QTableWidgetItem* item = grid(k)->item(0, c)) out += item->text();
        return out;
    }

    // Visible grids as a string of '1'/'0' from grid 1 to 10.
    QString visibleGrids() const {
        QString out;
        for (int k = 1; k <= 10; ++k) out += grid(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        return out;
    }
    // Shown caption labels, as their numbers ("578").
    QString shownLabels() const {
        QString out;
        for (int n = 1; n <= 9; ++n)
            if (!label(n)->isHidden()) out += QString::number(n);
        return out;
    }

    // Picks an item the way the list does when the user chooses it.
    void select(int index) { form1.ComboBox1->setCurrentIndex(index); }

    // Replaces the number field's text by typing it, one key event per
    // character (so Cyrillic works too).
    void type(const QString& text) {
        form1.Edit1->setFocus();
        form1.Edit1->selectAll();
        QTest::keyClick(form1.Edit1, Qt::Key_Delete);
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(form1.Edit1, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(form1.Edit1, &release);
        }
    }

    // A floating text written with "." turned into the separator in force.
    QString local(const char* text) const {
        QString s = QString::fromUtf8(text);
        return s.replace(QLatin1Char('.'), QString::fromStdString(std::string(form1.decimalSeparator().text())));
    }

    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void convert(const QString& text) {
        type(text);
        click(form1.Button1);
    }

    // Opens a modal window from the menu and closes it as a user would.
    void openAndClose(QAction* item) {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        item->trigger();
    }

    QString lastMessage() const {
        return messages.shown.empty() ? QString() : QString::fromStdString(messages.shown.back());
    }
    QString lastError() const { return errors.shown.empty() ? QString() : QString::fromStdString(errors.shown.back()); }
};

inline void clickCell(Program& p, int grid, int column) {
    QTableWidget* g = p.grid(grid);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(g->model()->index(0, column)).center());
}

// Puts a pattern into the type's cells by clicking them, as a student
// would: "Перевод" of 0, then a click on each cell that differs. `hex` is
// most significant byte first.
inline void clickBits(Program& p, int type, const QString& hex) {
    p.select(type);
    p.convert(QStringLiteral("0"));
    const int n = int(hex.size()) / 2;
    for (int k = 1; k <= n; ++k) {
        const int byte = hex.mid((n - k) * 2, 2).toInt(nullptr, 16);
        for (int c = 0; c < 8; ++c)
            if (((byte >> (7 - c)) & 1) != (p.row(k).at(c) == QLatin1Char('1') ? 1 : 0)) clickCell(p, k, c);
    }
}

}  // namespace bitlayout::test
