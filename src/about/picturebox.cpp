/*
 * Paints a panel in one colour, then its lines over it in the order they were added.
 */
#include "about/picturebox.h"

#include <QPainter>

PictureBox::PictureBox(const QColor &background, QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
}

PictureBox::~PictureBox() = default;

LineControl *PictureBox::addLine(const QColor &color)
{
    // Allocated one by one, so pointers handed out earlier survive the vector's growth.
    m_lines.push_back(std::make_unique<LineControl>(this, color));
    update();
    return m_lines.back().get();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const auto &line : m_lines)
        line->draw(painter);
}
