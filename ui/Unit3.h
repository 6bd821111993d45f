// The about window: who made the program and what it does.
#pragma once

#include <QDialog>

class QLabel;

namespace bitlayout::ui {

class TForm3 : public QDialog {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
};

}  // namespace bitlayout::ui
