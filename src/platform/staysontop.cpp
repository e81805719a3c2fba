#include "platform/staysontop.h"

#include "platform/x11client.h"

#include <QWidget>
#include <QWindow>

namespace {

// A window the window manager already holds; a minimized one is still held,
// only iconified.
bool heldByWindowManager(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->handle() && handle->isVisible();
}

bool onX11()
{
#ifdef PINVELO_X11_REQUESTS
    return X11Client::connection() != nullptr;
#else
    return false;
#endif
}

} // namespace

void recordStaysOnTop(QWidget *window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // The widget's record alone: setWindowFlags would make the window again.
    window->overrideWindowFlags(flags);
    // Qt reads the QWindow's flags when it shows the window. Once the window
    // manager on X11 holds it, telling Qt would have it make the window again
    // at its next showing; our windows are closed, never hidden and shown
    // again, so the manager's state is the one that counts.
    QWindow *handle = window->windowHandle();
    if (handle && !(heldByWindowManager(window) && onX11()))
        handle->setFlags(flags);
}

bool askWindowManagerStaysOnTop(QWidget *window, bool onTop)
{
#ifdef PINVELO_X11_REQUESTS
    xcb_connection_t *c = X11Client::connection();
    const xcb_window_t id = c ? X11Client::managedWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    if (id == XCB_WINDOW_NONE)
        return false;
    static const char *const names[] = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"};
    xcb_atom_t atoms[3];
    const xcb_window_t root = X11Client::rootOf(c, id);
    if (!X11Client::internAtoms(c, names, atoms, 3) || root == XCB_WINDOW_NONE)
        return false;
    // Add or remove; the older name that Qt writes beside it when it shows
    // a window kept on top goes with it, so that taking the state away
    // takes both; asked by an application.
    const std::uint32_t data[5] = {onTop ? 1u : 0u, atoms[1], atoms[2], 1, 0};
    X11Client::sendToWindowManager(c, root, id, atoms[0], data);
    return true;
#else
    (void)window;
    (void)onTop;
    return false;
#endif
}
