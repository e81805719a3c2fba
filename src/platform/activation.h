#pragma once

#include <QObject>

class QWidget;

// The time of the user's last key press or click in the program, as the X
// server stamped it. The window managers weigh a request to activate a
// window by that time, and may ignore one older than the last change of the
// keyboard's window: every request of a command carries the same time, that
// of the press that gave the command, so none is passed over for another.
class UserInputTime : public QObject {
public:
    // Follows every key press and click of the application.
    void install();
    unsigned long last() const { return m_last; }
    // A request from another process (a launcher, a key the user bound)
    // was the user's latest action.
    void setLast(unsigned long time) { m_last = time; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    unsigned long m_last = 0;
};

// Asks the X window manager to make a top-level window of ours the active
// window, showing it again if it is minimized: the _NET_ACTIVE_WINDOW
// request of the freedesktop.org window-manager hints, as a direct action of
// the user's, at the time of the user's press; with `unmaximize`, the
// window's maximized state is taken away first. False, asking nothing, when
// the program is not on X11 or the window is not shown.
bool askWindowManagerActivate(QWidget *window, unsigned long userTime, bool unmaximize);
