#pragma once

#include <QPalette>
#include <QString>

#include <functional>

class QWidget;

// A part that looks the same in every note (the toolbar at rest, the status
// line's label) is drawn through the style once, and what it drew is kept
// as a picture that every part of the same look is painted from: through
// the style, a note's frame lines and its status text cost as much again as
// the window's own pixels.
//
// A part holds one KeptLook and asks it first in its paint handler; when no
// picture of its look is kept yet, the part paints itself, and its look is
// kept once that paint is over (a widget cannot be drawn into a picture
// while it paints).
class KeptLook {
public:
    // Paints the widget from the kept picture of its look, named by lookKey:
    // true when it did; false when the widget is to paint itself.
    bool paintKept(QWidget *widget, const std::function<QString()> &lookKey);

    // What every widget's look depends on: its size at the screen's scale,
    // whether it is enabled and in the active window, its colours there and
    // its font.
    static QString widgetKey(const QWidget *widget);

    // The looks kept so far, and forgetting them.
    static int keptLooks();
    static void forgetLooks();

private:
    void keep(QWidget *widget, const QString &key, const std::function<QString()> &lookKey);

    bool m_drawingOnce = false;
};
