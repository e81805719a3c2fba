/*
 * Stores each change in twips, then sets the widget's whole pixel rectangle from the stored
 * values.
 */
#include "about/twipsplaced.h"

#include "shell/twips.h"

#include <QWidget>

void TwipsPlaced::setLeftTwips(int left)
{
    m_left = left;
    applyGeometry();
}

void TwipsPlaced::setTopTwips(int top)
{
    m_top = top;
    applyGeometry();
}

void TwipsPlaced::setGeometryTwips(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    applyGeometry();
}

void TwipsPlaced::applyGeometry()
{
    // The derived class supplies the widget, so no setter may run before its constructor does.
    placedWidget()->setGeometry(Twips::toPixels(m_left), Twips::toPixels(m_top), Twips::toPixels(m_width),
                                Twips::toPixels(m_height));
}
