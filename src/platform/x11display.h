#pragma once

#include <QString>

// Qt ends the program with an abort, and a page of its own messages, when the
// X display it is to use cannot be reached: a Wayland session without
// Xwayland, a display that is gone, none set. The program asks first, before
// its application is made, and says so in a sentence of its own.

// Whether the program is about to start on X11 (Qt's platform not chosen, or
// xcb; no -platform or -display argument, which Qt answers itself) and
// cannot reach that display.
bool x11DisplayMissing(int argc, char **argv);

// The sentence for the error output, in French and then in English, one
// line each, naming the display asked for.
QString noX11DisplayMessage(const QString &programName);
