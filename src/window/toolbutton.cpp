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

void ToolButton::mousePressEvent(QMouseEvent *event)
{
    m_window->toolMouseDown(m_index, event->button());
}

void ToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool over = rect().contains(event->position().toPoint());
    m_window->toolMouseUp(m_index, event->button());
    // A click is a release over the button that was pressed.
    if (over && event->button() != Qt::NoButton)
        m_window->toolClick(m_index);
}

void ToolButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_window->toolMouseMove(m_index, event->buttons(), Twips::fromPixels(p.x()), Twips::fromPixels(p.y()));
}
