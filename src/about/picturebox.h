#pragma once

#include "about/linecontrol.h"
#include "about/twipsplaced.h"

#include <QWidget>

#include <memory>
#include <vector>

// A borderless coloured panel that holds child controls and draws the line
// shapes given to it.
class PictureBox : public QWidget, public TwipsPlaced, public TwipsContainer {
public:
    PictureBox(const QColor &background, QWidget *parent);
    ~PictureBox() override;

    // A new line of the given colour, drawn on this box, owned by it.
    LineControl *addLine(const QColor &color);

    // No border: the inner area is the whole box.
    int innerWidthTwips() const override { return widthTwips(); }
    int innerHeightTwips() const override { return heightTwips(); }

protected:
    QWidget *placedWidget() override { return this; }
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<std::unique_ptr<LineControl>> m_lines;
};
