// The data types window: the nine types with the widths of their parts.
#pragma once

#include <QDialog>

class QTableWidget;

namespace bitlayout::ui {

class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // Fills the table once, column by column.
    void FormCreate();

    QTableWidget* StringGrid1;
};

}  // namespace bitlayout::ui
