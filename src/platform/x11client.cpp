/*
 * Thin XCB helpers working on the connection Qt owns, which is therefore never closed here. A
 * caller first tests connection() for null, since the other functions use it unchecked, then gets
 * the window, its root and the atoms, and sends the message last.
 */
#include "platform/x11client.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef PINVELO_X11_REQUESTS
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>

namespace X11Client {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t managedWindow(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    // The platform window is tested before winId(), which would otherwise create one.
    if (!handle || !handle->handle() || !handle->isVisible())
        return XCB_WINDOW_NONE;
    return xcb_window_t(handle->winId());
}

bool internAtoms(xcb_connection_t *c, const char *const *names, xcb_atom_t *atoms, std::size_t count)
{
    constexpr std::size_t kMost = 8;
    // Too many names fail before anything is asked, leaving atoms unwritten.
    if (count > kMost)
        return false;
    xcb_intern_atom_cookie_t cookies[kMost];
    for (std::size_t i = 0; i < count; ++i)
        cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
    bool all = true;
    // Goes on after a failure, so that each cookie's reply is collected and freed; a failed name
    // leaves XCB_ATOM_NONE in its place.
    for (std::size_t i = 0; i < count; ++i) {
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
    // No reply, as for a window already destroyed, gives XCB_WINDOW_NONE, which callers must
    // check.
    const xcb_window_t root = tree ? tree->root : xcb_window_t(XCB_WINDOW_NONE);
    std::free(tree);
    return root;
}

void sendToWindowManager(xcb_connection_t *c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                         const std::uint32_t (&data)[5])
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (int i = 0; i < 5; ++i)
        message.data.data32[i] = data[i];
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // Without the flush the event could wait in XCB's output buffer.
    xcb_flush(c);
}

} // namespace X11Client

#endif
