/*
 * Pairs a note's check mark with the request that keeps its window above; setChecked changes the
 * mark alone, while toggle moves both.
 */
#include "window/note/alwaysvisible.h"

#include "platform/keepabove.h"

#include <QWidget>

AlwaysVisible::AlwaysVisible(Platform &platform, QWidget &window)
    : QObject(&window), m_platform(platform), m_window(window)
{
}

void AlwaysVisible::setChecked(bool checked)
{
    m_checked = checked;
    emit checkedChanged();
}

void AlwaysVisible::toggle()
{
    setChecked(!m_checked);
    // setChecked has already stored the new value, so this tests the state just entered.
    if (m_checked)
        keepAbove();
    else
        release();
}

void AlwaysVisible::keepAbove()
{
    ::keepAbove(m_platform, &m_window, true);
    emit marked();
}

void AlwaysVisible::release()
{
    ::keepAbove(m_platform, &m_window, false);
}

bool AlwaysVisible::keptAbove() const
{
    return ::keptAbove(&m_window);
}
