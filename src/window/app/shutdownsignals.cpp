#include "window/app/shutdownsignals.h"

#include "window/app/notecollection.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_wakePipe[2] = {-1, -1};
volatile sig_atomic_t g_stopAsked = 0;

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the event loop, and make sure
    // of the end should the loop be held up (a huge note being read, a disk
    // that hangs): the session that sent the signal kills us soon anyway.
    // The first signal sets the deadline; later ones do not put it off.
    if (!g_stopAsked) {
        g_stopAsked = 1;
        ::alarm(kSecondsToEndAfterSignal);
    }
    [[maybe_unused]] ssize_t n = ::write(g_wakePipe[1], &byte, 1);
}

} // namespace

void installShutdownHandling(NoteCollection &notes, QObject *owner)
{
    for (int &fd : g_wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    if (::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_wakePipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&notes, notifier] {
        char buffer[16];
        while (::read(g_wakePipe[0], buffer, sizeof buffer) > 0) {
        }
        notifier->setEnabled(false);
        notes.storeEverythingAndEnd(true);
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &action, nullptr);

    // The end of the desktop session.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, owner,
                     [&notes](QSessionManager &) { notes.storeEverythingAndEnd(true); });
}
