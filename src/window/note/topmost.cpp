/*
 * Keeps a note's always-visible mark in step with its place above other windows: the toggle flips
 * the mark first, then raises or releases the window accordingly.
 */
#include "platform/keepabove.h"
#include "shell/appstate.h"
#include "window/commands/notemenus.h"
#include "window/note/feuille1.h"

bool Feuille1::alwaysVisibleChecked() const
{
    return m_alwaysVisibleChecked;
}

void Feuille1::setAlwaysVisibleChecked(bool checked)
{
    // Changes the mark and its menus only; the window keeps its place in the z-order.
    m_alwaysVisibleChecked = checked;
    m_menus->refreshMarks(this);
}

bool Feuille1::staysOnTop() const
{
    return keptAbove(this);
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
    keepAbove(m_app.platform, this, true);
    // Only one note carries the mark: the owner takes it from the others.
    emit markedAlwaysVisible();
}

void Feuille1::clearTopMost()
{
    keepAbove(m_app.platform, this, false);
}
