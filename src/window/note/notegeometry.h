#pragma once

#include <QSize>

class QWidget;

// A note window's place and size as notes are stored: the outer frame, in
// twips. The window manager tells the size of its frame only once a window
// is shown, so an outer size asked for before then is kept here and made
// good when the frame is known; the frame seen on one note serves the next
// ones before they are shown.
class NoteGeometry {
public:
    explicit NoteGeometry(QWidget &window) : m_window(window) {}

    int topTwips() const;
    int leftTwips() const;
    int widthTwips() const;
    int heightTwips() const;
    void setTopTwips(int top);
    void setLeftTwips(int left);
    void setWidthTwips(int width);
    void setHeightTwips(int height);

    // The outer frame's size, in pixels; asked for before the window manager
    // has framed the window, it is made good once the frame is known.
    QSize outerSize() const;
    void setOuterSize(const QSize &outer);

    // The inner (client) size, in twips: the area below the menu bar, which
    // the window names once it has made it.
    void setInnerArea(const QWidget *inner) { m_inner = inner; }
    int innerWidthTwips() const;
    int innerHeightTwips() const;

    // Moves the window onto the nearest screen when its frame lies wholly
    // outside every screen; size kept.
    void keepOnScreen();

    // On show, move and resize: the outer size asked for, once the frame is
    // known.
    void applyPendingOuterSize();
    // Before the window is first shown: the inner size for the frame seen
    // since the outer size was asked for.
    void sizeForFrameBeforeShow();

private:
    QSize frameExtra() const;
    // This window's frame, or before it has one, the frame last seen.
    QSize expectedFrameExtra() const;

    QWidget &m_window;
    const QWidget *m_inner = nullptr;
    QSize m_requestedOuter; // outer size asked for before the frame was known
};
