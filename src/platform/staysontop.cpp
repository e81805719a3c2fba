#include "platform/staysontop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb) && defined(PINVELO_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#define PINVELO_X11_STATE 1
#endif

namespace {

// A window the window manager already holds; a minimized one is still held,
// only iconified.
bool heldByWindowManager(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle && handle->handle() && handle->isVisible();
}

#ifdef PINVELO_X11_STATE

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms, asked for together so that the server answers them in one trip.
template <std::size_t N>
bool internAtoms(xcb_connection_t *c, const char *const (&names)[N], xcb_atom_t (&atoms)[N])
{
    xcb_intern_atom_cookie_t cookies[N];
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
    bool all = true;
    for (std::size_t i = 0; i < N; ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookies[i], nullptr);
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        all = all && reply;
        std::free(reply);
    }
    return all;
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    const xcb_window_t root = tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    return root;
}

#endif

bool onX11()
{
#ifdef PINVELO_X11_STATE
    return x11Connection() != nullptr;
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
#ifdef PINVELO_X11_STATE
    xcb_connection_t *c = x11Connection();
    if (!c || !heldByWindowManager(window))
        return false;
    static const char *const names[] = {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"};
    xcb_atom_t atoms[3];
    const auto id = xcb_window_t(window->windowHandle()->winId());
    const xcb_window_t root = rootOf(c, id);
    if (!internAtoms(c, names, atoms) || root == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atoms[0];
    message.data.data32[0] = onTop ? 1 : 0; // add, remove
    message.data.data32[1] = atoms[1];
    // The older name that Qt writes beside it when it shows a window kept on
    // top: taking the state away takes both.
    message.data.data32[2] = atoms[2];
    message.data.data32[3] = 1; // asked by an application
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    return true;
#else
    (void)window;
    (void)onTop;
    return false;
#endif
}
