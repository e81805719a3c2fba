#pragma once

#include <QColor>

class QPainter;
class QWidget;

// A line shape drawn by the picture box that holds it. Its ends are kept in
// twips, from the box's top left corner.
class LineControl {
public:
    LineControl(QWidget *container, const QColor &color) : m_container(container), m_color(color) {}

    int x1() const { return m_x1; }
    int y1() const { return m_y1; }
    int x2() const { return m_x2; }
    int y2() const { return m_y2; }
    QColor color() const { return m_color; }

    void setEnds(int x1, int y1, int x2, int y2);
    void draw(QPainter &painter) const;

private:
    QWidget *m_container;
    QColor m_color;
    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
};
