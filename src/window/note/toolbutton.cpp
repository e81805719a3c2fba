// A toolbar button is its index on its toolbar, which keeps its state.
#include "window/note/toolbutton.h"

#include "window/note/notetoolbar.h"

int ToolButton::leftTwips() const { return m_bar->m_left[m_index]; }
int ToolButton::topTwips() const { return m_bar->m_top[m_index]; }

void ToolButton::setLeftTwips(int left)
{
    m_bar->update(rect());
    m_bar->m_left[m_index] = qint16(left);
    m_bar->update(rect());
}

void ToolButton::setTopTwips(int top)
{
    m_bar->update(rect());
    m_bar->m_top[m_index] = qint16(top);
    m_bar->update(rect());
}

QRect ToolButton::rect() const { return m_bar->buttonRect(m_index); }

void ToolButton::setPressedLook(bool pressed)
{
    if (pressedLook() == pressed)
        return;
    m_bar->setBit(m_bar->m_pressedLook, m_index, pressed);
    m_bar->update(rect());
}

bool ToolButton::pressedLook() const { return m_bar->bit(m_bar->m_pressedLook, m_index); }

qint64 ToolButton::pictureKey() const
{
    return m_bar->pictureOf(m_index).cacheKey();
}

void ToolButton::repaint() const { m_bar->repaint(rect()); }

bool ToolButton::noDropPointer() const { return m_bar->bit(m_bar->m_noDrop, m_index); }

void ToolButton::setNoDropPointer(bool noDrop)
{
    // Shown by the toolbar at the move that set it, which is the only one.
    m_bar->setBit(m_bar->m_noDrop, m_index, noDrop);
}

QString ToolButton::accessibleName() const { return NoteToolbar::hintOf(m_index); }

void ToolButton::click() const
{
    m_bar->buttonDown(m_index, Qt::LeftButton);
    m_bar->buttonUp(m_index, Qt::LeftButton);
    m_bar->buttonClicked(m_index);
}
