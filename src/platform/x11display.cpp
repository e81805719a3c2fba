/*
 * Predicts, before any Qt application exists, whether Qt would start on X11 and fail to reach the
 * display. The arguments and environment are looked at first, and only if they point to X11 is a
 * connection tried; the message is built separately.
 */
#include "platform/x11display.h"

#include <QByteArray>

#include <cstring>

#ifdef PINVELO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

bool qtChoosesX11(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "-display") == 0)
            return false;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Options after the name are accepted, as in "xcb:name=value", but a list such as
    // "wayland;xcb" does not count as X11.
    return platform.isEmpty() || platform == "xcb" || platform.startsWith("xcb:");
}

bool displayAnswers()
{
#ifdef PINVELO_HAVE_XCB
    // The same display, the same way, as Qt's own connection: DISPLAY and
    // the user's authority file.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    // xcb_connect reports failure through an error state rather than null, and even a failed
    // connection must be released with xcb_disconnect.
    const bool answers = c && !xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    return answers;
#else
    // Without the library, a DISPLAY that is set counts as answering.
    return !qEnvironmentVariableIsEmpty("DISPLAY");
#endif
}

} // namespace

bool x11DisplayMissing(int argc, char **argv)
{
    return qtChoosesX11(argc, argv) && !displayAnswers();
}

QString noX11DisplayMessage(const QString &programName)
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString fr = display.isEmpty() ? QStringLiteral("DISPLAY n'est pas défini")
                                         : QStringLiteral("DISPLAY=") + display;
    const QString en = display.isEmpty() ? QStringLiteral("DISPLAY is not set") : QStringLiteral("DISPLAY=") + display;
    // Each arg() applies to its own literal alone, so a "%1" in the program name stays as it is.
    return programName
        + QStringLiteral(" : impossible d'ouvrir une fenêtre, aucun affichage X11 ne répond (%1) ; "
                         "sur une session Wayland, installez Xwayland.\n")
              .arg(fr)
        + programName
        + QStringLiteral(": cannot open a window, no X11 display answers (%1); "
                         "on a Wayland session, install Xwayland.\n")
              .arg(en);
}
