#pragma once

#include <QByteArray>

class QWidget;

// What the desktop tells a process it launches about the launch: a startup
// id (X11 startup notification) or an activation token (Wayland), and in
// the former the time of the user's action. A window shown for that launch
// carries them, so that the window manager gives it the keyboard instead of
// guarding against focus stealing.
namespace LaunchContext {

// This process's startup id, read before the toolkit takes it for its own
// first window: DESKTOP_STARTUP_ID, else XDG_ACTIVATION_TOKEN; empty when
// the desktop gave none (started from a terminal).
QByteArray startupIdFromEnvironment();

// The user's time an X11 startup id ends with ("..._TIME<n>"), 0 when none.
unsigned long timeInStartupId(const QByteArray &id);

// The X server's time now, asked through a connection of our own; 0 when
// the program is not on X11. A request from another process stands for the
// user's latest action when the desktop gave no time with it.
unsigned long x11ServerTime();

// Names the launch a shown window of ours answers (_NET_STARTUP_ID), so the
// window manager ties it to the user's action.
void markWindow(QWidget *window, const QByteArray &startupId);

// Ends the launch's busy feedback ("remove" of the startup notification),
// sent about one of our windows.
void endLaunchFeedback(QWidget *window, const QByteArray &startupId);

} // namespace LaunchContext
