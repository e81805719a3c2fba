// The floor for the start-up, memory and quit figures: N plain empty
// top-level windows of a note's default inner size (419 x 241 pixels: what a
// note's frame leaves inside), shown the way the program shows its notes,
// one after the other with the events processed after each. Whatever the
// program takes beyond this is its own.
//
// Usage: pinvelo_floor N [--exit]
// Prints on stderr "floor-timing: shown N windows in X ms" (time from main's
// start), then "floor-timing: every window exposed at NS" (the wall clock in
// nanoseconds once the window manager has mapped the last one), then stays
// until killed, or ends at once after the first line with --exit.
#include "platform/exposetiming.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication application(argc, argv);
    ExposeTiming exposed(stderr, QStringLiteral("floor-timing"));
    application.installEventFilter(&exposed);

    int count = 1;
    bool exitAfter = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit") == 0)
            exitAfter = true;
        else
            count = std::max(1, std::atoi(argv[i]));
    }

    std::vector<std::unique_ptr<QWidget>> windows;
    windows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto window = std::make_unique<QWidget>();
        window->resize(419, 241);
        window->setWindowTitle(QStringLiteral("floor %1").arg(i + 1));
        window->show();
        QApplication::processEvents();
        windows.push_back(std::move(window));
    }
    std::fprintf(stderr, "floor-timing: shown %d windows in %lld ms\n", count,
                 static_cast<long long>(sinceStart.elapsed()));
    if (exitAfter)
        return 0;
    QList<QWidget *> shown;
    for (const auto &window : windows)
        shown.append(window.get());
    exposed.expect(shown);
    return application.exec();
}
