#include "window/shutdownsignals.h"

#include "about/feuille2.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "window/feuille1.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_wakePipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] ssize_t n = ::write(g_wakePipe[1], &byte, 1);
}

} // namespace

void storeEverythingAndEnd(AppState &app)
{
    for (LoadedWindow *w : app.windows.snapshot()) {
        if (auto *note = dynamic_cast<Feuille1 *>(w)) {
            // QuitAll from the first note window: every other window's close
            // handling, in collection order, then this one's, which ends.
            note->quitAll();
            return;
        }
    }
    // Only the About window (or nothing) is left: nothing to store.
    app.platform.endProgram();
}

void installShutdownHandling(AppState &app)
{
    if (::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_wakePipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&app, notifier] {
        char buffer[16];
        while (::read(g_wakePipe[0], buffer, sizeof buffer) > 0) {
        }
        notifier->setEnabled(false);
        storeEverythingAndEnd(app);
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &action, nullptr);

    // The end of the desktop session.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [&app](QSessionManager &) { storeEverythingAndEnd(app); });
}
