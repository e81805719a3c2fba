#pragma once

// What the requests to the X window manager share: the connection Qt holds,
// the atoms, the root window and the sending of a client message to it.
// Only for the platform's own X11 requests (always visible, activation);
// empty without the X library.

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(xcb) && defined(PINVELO_HAVE_XCB)
#define PINVELO_X11_REQUESTS 1

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>

class QWidget;

namespace X11Client {

// Qt's connection, or null when the program is not on X11.
xcb_connection_t *connection();

// The X window of a top-level window that the window manager holds: made
// and shown (a minimized window is still held). XCB_WINDOW_NONE otherwise.
xcb_window_t managedWindow(const QWidget *window);

// The atoms of these names, asked for together so that the server answers
// them in one trip. False when one could not be had.
bool internAtoms(xcb_connection_t *c, const char *const *names, xcb_atom_t *atoms, std::size_t count);

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window);

// A client message about `window` to the window manager, through the root
// window, as the freedesktop.org window-manager hints have them sent.
void sendToWindowManager(xcb_connection_t *c, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                         const std::uint32_t (&data)[5]);

} // namespace X11Client

#endif
