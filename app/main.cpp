// The desktop program: the application, its three windows, the event loop.
#include <QApplication>

#include "ui/program.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    bitlayout::ui::Program program;
    program.Form1.show();
    return QApplication::exec();
}
