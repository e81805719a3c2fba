#pragma once

#include <QPoint>
#include <QSize>

#include <memory>
#include <optional>

class QTimer;
class QWidget;

// A note window's place and size as notes are stored: the outer frame, in
// twips. The window manager tells the size of its frame only once a window
// is shown, so an outer size asked for before then is kept here and made
// good when the frame is known; the frame seen on one note serves the next
// ones before they are shown.
//
// A shown window placed again before the window manager has framed it (the
// typing journal's recovery moves windows the start has just shown) would
// have its own corner put where its frame's was asked for, and its frame's
// size taken for its own: no event comes when the frame arrives, since the
// window itself does not move. The place and size asked for are then kept
// and made good as soon as the frame is known.
class NoteGeometry {
public:
    explicit NoteGeometry(QWidget &window);
    ~NoteGeometry();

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

    // On show, move and resize (and while a frame is awaited): the outer
    // size and place asked for, once the frame is known.
    void applyPendingOuterSize();
    // Before the window is first shown: the inner size for the frame seen
    // since the outer size was asked for.
    void sizeForFrameBeforeShow();

private:
    // The frame's outer corner at the point.
    void moveFrameTo(const QPoint &corner);
    // The frame's outer corner, or the one asked for while a frame is awaited.
    QPoint frameCorner() const;
    // Shown, and not framed yet: what is asked now waits for the frame.
    bool frameAwaited() const;
    void awaitFrame();
    void stopAwaitingFrame();
    QSize frameExtra() const;
    // This window's frame, or before it has one, the frame last seen.
    QSize expectedFrameExtra() const;

    QWidget &m_window;
    const QWidget *m_inner = nullptr;
    QSize m_requestedOuter; // outer size asked for before the frame was known
    std::optional<QPoint> m_requestedCorner; // frame corner asked for while a frame is awaited
    std::unique_ptr<QTimer> m_frameWait;     // looks for the frame of a shown window
    int m_frameLooks = 0;
};
