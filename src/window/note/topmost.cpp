#include "platform/platform.h"
#include "shell/appstate.h"
#include "window/note/feuille1.h"
#include "window/commands/notemenus.h"

namespace {

// Joins or leaves the windows that stay above all others, keeping place and
// size, and shows and activates the window as it goes.
void placeInZOrder(Platform &platform, QWidget *window, bool onTop)
{
    platform.setStaysOnTop(window, onTop);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool Feuille1::alwaysVisibleChecked() const
{
    return m_alwaysVisibleChecked;
}

void Feuille1::setAlwaysVisibleChecked(bool checked)
{
    m_alwaysVisibleChecked = checked;
    m_menus->refreshMarks(this);
}

bool Feuille1::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Feuille1::toggleAlwaysVisible()
{
    setAlwaysVisibleChecked(!alwaysVisibleChecked());
    if (alwaysVisibleChecked())
        setTopMost();
    else
        clearTopMost();
}

void Feuille1::setTopMost()
{
    placeInZOrder(m_app.platform, this, true);
    // Only one note carries the mark: the owner takes it from the others.
    emit markedAlwaysVisible();
}

void Feuille1::clearTopMost()
{
    placeInZOrder(m_app.platform, this, false);
}
