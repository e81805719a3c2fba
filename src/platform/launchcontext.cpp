/*
 * Reads the launch's id and time, and passes them to the X server on behalf of a window.
 * x11ServerTime() opens a connection of its own because it has to wait for an event; markWindow()
 * and endLaunchFeedback() send through the one X11Client gives and wait for no event. Both do
 * nothing for an empty id or when there is no window to name.
 */
#include "platform/launchcontext.h"

#include "platform/x11client.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace LaunchContext {

QByteArray startupIdFromEnvironment()
{
    const QByteArray id = qgetenv("DESKTOP_STARTUP_ID");
    return id.isEmpty() ? qgetenv("XDG_ACTIVATION_TOKEN") : id;
}

unsigned long timeInStartupId(const QByteArray &id)
{
    // The last "_TIME" counts, as the text before it is free to hold another. For "app_TIME4200"
    // it is found at 3, and the digits from 8 on give 4200.
    const qsizetype at = id.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const qulonglong time = id.mid(at + 5).toULongLong(&ok);
    // X times are 32 bits wide, so 4294967296 gives 0, as do missing digits or digits followed by
    // other text.
    return ok && time <= 0xffffffffULL ? static_cast<unsigned long>(time) : 0;
}

#ifdef PINVELO_X11_REQUESTS

unsigned long x11ServerTime()
{
    if (!X11Client::connection())
        return 0;
    // A property changed on a window of our own comes back stamped with the
    // server's time. Qt's connection is not ours to wait on.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    unsigned long time = 0;
    const xcb_setup_t *setup = c && !xcb_connection_has_error(c) ? xcb_get_setup(c) : nullptr;
    const xcb_screen_iterator_t screens = setup ? xcb_setup_roots_iterator(setup) : xcb_screen_iterator_t{};
    if (setup && screens.rem > 0) {
        const xcb_window_t window = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        // Appending zero bytes leaves the property's content alone, yet the server still reports a
        // change.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
        // Requests wait in a buffer until flushed: without this the loop below would wait for an
        // event never asked for.
        xcb_flush(c);
        // A broken connection yields null, which ends the loop with the time still 0.
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
            const bool stamped = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (stamped)
                time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
            if (stamped)
                break;
        }
    }
    // Even a connection in error must be released; closing it also makes the server destroy the
    // window created on it.
    if (c)
        xcb_disconnect(c);
    return time;
}

void markWindow(QWidget *window, const QByteArray &startupId)
{
    if (startupId.isEmpty())
        return;
    xcb_connection_t *c = X11Client::connection();
    const xcb_window_t id = c ? X11Client::managedWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    static const char *const names[2] = {"_NET_STARTUP_ID", "UTF8_STRING"};
    xcb_atom_t atoms[2];
    if (id == XCB_WINDOW_NONE || !X11Client::internAtoms(c, names, atoms, 2))
        return;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[0], atoms[1], 8, std::uint32_t(startupId.size()),
                        startupId.constData());
    xcb_flush(c);
}

void endLaunchFeedback(QWidget *window, const QByteArray &startupId)
{
    // Most activations answer no launch: they ask the server nothing.
    if (startupId.isEmpty())
        return;
    xcb_connection_t *c = X11Client::connection();
    const xcb_window_t id = c ? X11Client::managedWindow(window) : xcb_window_t(XCB_WINDOW_NONE);
    static const char *const names[2] = {"_NET_STARTUP_INFO_BEGIN", "_NET_STARTUP_INFO"};
    xcb_atom_t atoms[2];
    const xcb_window_t root = id != XCB_WINDOW_NONE ? X11Client::rootOf(c, id) : xcb_window_t(XCB_WINDOW_NONE);
    if (root == XCB_WINDOW_NONE || !X11Client::internAtoms(c, names, atoms, 2))
        return;
    QByteArray text = "remove: ID=";
    for (char ch : startupId) {
        if (ch == '"' || ch == '\\' || ch == ' ')
            text += '\\';
        text += ch;
    }
    // The closing zero byte tells the receiver where the message ends, so it is sent too. A
    // 30-byte id with nothing to escape makes 11 + 30 + 1 = 42 bytes: pieces of 20, 20 and 2.
    text += '\0';
    // The message goes in pieces of 20 bytes, the first one announced as such.
    for (qsizetype at = 0; at < text.size(); at += 20) {
        xcb_client_message_event_t piece;
        // Zeroed so that the unused end of a short last piece holds no stray bytes.
        std::memset(&piece, 0, sizeof piece);
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        // The same window in every piece lets the receiver put the pieces of one message together.
        piece.window = id;
        piece.type = at == 0 ? atoms[0] : atoms[1];
        std::memcpy(piece.data.data8, text.constData() + at, std::size_t(qMin<qsizetype>(20, text.size() - at)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&piece));
    }
    xcb_flush(c);
}

#else

// Without X11 requests the time is the "unknown" 0 and the two functions below do nothing, so
// callers need no condition of their own.
unsigned long x11ServerTime()
{
    return 0;
}

void markWindow(QWidget *, const QByteArray &) {}

void endLaunchFeedback(QWidget *, const QByteArray &) {}

#endif

} // namespace LaunchContext
