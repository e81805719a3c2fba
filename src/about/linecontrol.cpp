#include "about/linecontrol.h"

#include "shell/twips.h"

#include <QPainter>
#include <QWidget>

void LineControl::setEnds(int x1, int y1, int x2, int y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    if (m_container)
        m_container->update();
}

void LineControl::draw(QPainter &painter) const
{
    // One pixel wide whatever the scale, like the shape it stands for.
    painter.setPen(QPen(m_color, 0));
    painter.drawLine(Twips::toPixels(m_x1), Twips::toPixels(m_y1), Twips::toPixels(m_x2), Twips::toPixels(m_y2));
}
