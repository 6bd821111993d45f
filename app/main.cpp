// The desktop program: the application, its three windows, the event loop.
#include <QApplication>

#include "core/state.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bitlayout::ProgramState state;  // ValueBytes and RandomSeed for the whole run

    bitlayout::ui::TForm1 Form1(state);  // the first window: the main window
    bitlayout::ui::TForm2 Form2(&Form1);
    bitlayout::ui::TForm3 Form3(&Form1);
    Form1.setReferenceWindows(&Form2, &Form3);

    Form1.show();
    return QApplication::exec();
}
