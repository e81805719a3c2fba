#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class NoteToolbar;

// One of the toolbar's fifteen picture buttons, named by its index. The
// toolbar draws all of them and takes their mouse events by position; this
// is how code and tests name a button and ask it what it shows. Positions
// are in twips, as everything else is; rect() is in the toolbar's pixels.
class ToolButton {
public:
    ToolButton(NoteToolbar *bar, int index) : m_bar(bar), m_index(index) {}

    int index() const { return m_index; }
    int leftTwips() const;
    int topTwips() const;
    int widthTwips() const { return 360; }
    int heightTwips() const { return 330; }
    void setLeftTwips(int left);
    void setTopTwips(int top);
    QRect rect() const;
    QPoint center() const { return rect().center(); }

    // Which of its two pictures the button shows.
    void setPressedLook(bool pressed);
    bool pressedLook() const;
    // The picture shown, as the key of the picture it is.
    qint64 pictureKey() const;
    // Draws the button at once, not at the next turn of the event loop.
    void repaint() const;

    // The button's own mouse pointer: the no-drop sign, or the default.
    bool noDropPointer() const;
    void setNoDropPointer(bool noDrop);

    // What a screen reader calls the button: what the status line says of it.
    QString accessibleName() const;
    // Runs the button's command as a complete left click does: how a screen
    // reader presses it.
    void click() const;

private:
    NoteToolbar *m_bar;
    int m_index;
};
