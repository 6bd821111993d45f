// Start-up probe: makes the three windows exactly as the desktop program
// does, shows the main window, runs the event loop until its first paint,
// and prints the time since main() began and the peak resident memory.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>

#include "ui/program.h"

namespace {

class FirstPaint final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted) {
            painted = true;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }
    bool painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication application(argc, argv);
    bitlayout::ui::Program program;
    FirstPaint watcher;
    program.Form1.installEventFilter(&watcher);
    program.Form1.show();
    QApplication::exec();
    const qint64 ms = clock.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first_paint_ms %lld\npeak_rss_kb %ld\n", static_cast<long long>(ms), usage.ru_maxrss);
    return watcher.painted ? 0 : 1;
}
