#pragma once

class QWidget;

// Whether a top-level window stays above all others, changed on the window
// as it stands. Qt's own way, a change of the widget's window flags, makes
// the native window again: it flickers, gets a new id, and the window
// manager places the new one afresh, a title bar higher each time.

// Qt's record of the state: the widget's flags, and its QWindow's flags
// while no window manager holds the window (not made yet, or not shown), so
// that Qt sets the state itself when it shows it. Never makes the window
// again.
void recordStaysOnTop(QWidget *window, bool onTop);

// A window that is shown on X11 belongs to the window manager: asks it for
// the change, as the window-manager hints of freedesktop.org say. False,
// asking nothing, when the program is not on X11 or the window is not shown.
bool askWindowManagerStaysOnTop(QWidget *window, bool onTop);
