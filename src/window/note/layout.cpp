#include "window/note/layout.h"

#include "shell/twips.h"
#include "window/note/feuille1.h"

#include <QLabel>

void layoutTextArea(Feuille1 &window, QWidget *text, QWidget *toolbar, QWidget *statusBar)
{
    int top = 0;
    if (toolbar && !toolbar->isHidden())
        top = Twips::fromPixels(toolbar->height());
    const int height = window.frame().innerHeightTwips() - top - Twips::fromPixels(statusBar->height());
    if (height < 0)
        return;
    text->setGeometry(0, Twips::toPixels(top), Twips::toPixels(window.frame().innerWidthTwips()),
                      Twips::toPixels(height));
}

void layoutStatusLabel(QWidget *statusBar, QLabel *label)
{
    label->setGeometry(0, 0, statusBar->width(), statusBar->height());
}
