/*
 * Changes the window's level through Platform first, then shows, raises and activates it, steps
 * setStaysOnTop() leaves to its caller.
 */
#include "platform/keepabove.h"

#include "platform/platform.h"

#include <QWidget>

void keepAbove(Platform &platform, QWidget *window, bool above)
{
    platform.setStaysOnTop(window, above);
    window->show();
    window->raise();
    window->activateWindow();
}

bool keptAbove(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
