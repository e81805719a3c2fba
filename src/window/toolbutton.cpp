#include "window/toolbutton.h"

#include "shell/twips.h"
#include "window/feuille1.h"

#include <QMouseEvent>

ToolButton::ToolButton(Feuille1 *window, int index, QWidget *parent)
    : QLabel(parent), m_window(window), m_index(index)
{
    setObjectName(QStringLiteral("Tool%1").arg(index));
    setFixedSize(Twips::toPixels(360), Twips::toPixels(330));
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    // A screen reader names the button by what the status line says of it.
    setAccessibleName(Feuille1::toolStatusText(index));
}

void ToolButton::setLeftTwips(int left)
{
    m_leftTwips = left;
    place();
}

void ToolButton::setTopTwips(int top)
{
    m_topTwips = top;
    place();
}

void ToolButton::place()
{
    move(Twips::toPixels(m_leftTwips), Twips::toPixels(m_topTwips));
}

void ToolButton::setPicture(const QPixmap &picture)
{
    setPixmap(picture);
}

void ToolButton::click()
{
    m_window->toolMouseDown(m_index, Qt::LeftButton);
    m_window->toolMouseUp(m_index, Qt::LeftButton);
    m_window->toolClick(m_index);
}

void ToolButton::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_window->toolMouseDown(m_index, event->button());
}

void ToolButton::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click is no new press of the button: no
    // pressed look, and its release is no click, so a double click runs the
    // command once.
    m_pressed = false;
}

void ToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a release over the button that was pressed.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    m_window->toolMouseUp(m_index, event->button());
    if (click)
        m_window->toolClick(m_index);
}

void ToolButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_window->toolMouseMove(m_index, event->buttons(), Twips::fromPixels(p.x()), Twips::fromPixels(p.y()));
}
