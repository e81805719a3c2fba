#include "platform/activation.h"

#include "platform/x11client.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QWidget>

void UserInputTime::install()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool UserInputTime::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_last = static_cast<QInputEvent *>(event)->timestamp();
        break;
    default:
        break;
    }
    return false;
}

bool askWindowManagerActivate(QWidget *window, unsigned long userTime, bool unmaximize)
{
#ifdef PINVELO_X11_REQUESTS
    xcb_connection_t *c = X11Client::connection();
    const xcb_window_t id = c ? X11Client::managedWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    if (id == XCB_WINDOW_NONE)
        return false;
    enum { ActiveWindow, State, MaximizedHorz, MaximizedVert, AtomCount };
    static const char *const names[AtomCount] = {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE",
                                                 "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"};
    xcb_atom_t atoms[AtomCount];
    const xcb_window_t root = X11Client::rootOf(c, id);
    if (!X11Client::internAtoms(c, names, atoms, AtomCount) || root == XCB_WINDOW_NONE)
        return false;
    // Source 2: the user asked for it, as from a taskbar.
    constexpr std::uint32_t byTheUser = 2;
    if (unmaximize) {
        const std::uint32_t remove[5] = {0, atoms[MaximizedHorz], atoms[MaximizedVert], byTheUser, 0};
        X11Client::sendToWindowManager(c, root, id, atoms[State], remove);
    }
    // The window manager shows the window again itself: Qt's own way, a
    // map, brings nothing back on GNOME (a minimized window stays mapped
    // there), and elsewhere the window manager would give the keyboard to
    // the window it maps after any activation asked for before.
    const std::uint32_t activate[5] = {byTheUser, std::uint32_t(userTime), XCB_WINDOW_NONE, 0, 0};
    X11Client::sendToWindowManager(c, root, id, atoms[ActiveWindow], activate);
    return true;
#else
    (void)window;
    (void)userTime;
    (void)unmaximize;
    return false;
#endif
}
