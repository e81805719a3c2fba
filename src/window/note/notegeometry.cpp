#include "window/note/notegeometry.h"

#include "shell/twips.h"
#include "window/note/notedesk.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize NoteGeometry::frameExtra() const
{
    return m_window.frameGeometry().size() - m_window.geometry().size();
}

// The window manager frames every note alike; once one note has been framed,
// the others can be given their inner size before they are shown, and need
// no second layout and paint when their frame arrives.
QSize NoteGeometry::expectedFrameExtra() const
{
    const QSize extra = frameExtra();
    return extra == QSize(0, 0) ? NoteDesk::of().seenFrameExtra : extra;
}

void NoteGeometry::applyPendingOuterSize()
{
    if (!m_requestedOuter.isValid() || !m_window.isVisible() || m_window.isMinimized())
        return;
    const QSize extra = frameExtra();
    if (extra == QSize(0, 0)) {
        // No frame yet (or none at all): once the window has been given
        // another size than the one asked for, the window's own size is
        // what counts from then on.
        if (m_window.size() != m_requestedOuter && m_window.size() != m_requestedOuter - NoteDesk::of().seenFrameExtra)
            m_requestedOuter = QSize();
        return;
    }
    NoteDesk::of().seenFrameExtra = extra;
    const QSize wanted = m_requestedOuter - extra;
    m_requestedOuter = QSize();
    if (wanted != m_window.size())
        m_window.resize(wanted.expandedTo(QSize(1, 1)));
}

void NoteGeometry::sizeForFrameBeforeShow()
{
    // Made before any note was framed, its inner size may be due for the
    // frame seen since.
    if (m_requestedOuter.isValid() && !m_window.isVisible())
        m_window.resize((m_requestedOuter - expectedFrameExtra()).expandedTo(QSize(1, 1)));
}

int NoteGeometry::topTwips() const
{
    return Twips::fromPixels(m_window.frameGeometry().top());
}

int NoteGeometry::leftTwips() const
{
    return Twips::fromPixels(m_window.frameGeometry().left());
}

int NoteGeometry::widthTwips() const
{
    return Twips::fromPixels(outerSize().width());
}

int NoteGeometry::heightTwips() const
{
    return Twips::fromPixels(outerSize().height());
}

void NoteGeometry::setTopTwips(int top)
{
    m_window.move(m_window.frameGeometry().left(), Twips::toPixels(top));
}

void NoteGeometry::setLeftTwips(int left)
{
    m_window.move(Twips::toPixels(left), m_window.frameGeometry().top());
}

QSize NoteGeometry::outerSize() const
{
    return m_requestedOuter.isValid() ? m_requestedOuter : m_window.frameGeometry().size();
}

void NoteGeometry::setOuterSize(const QSize &outer)
{
    m_requestedOuter = outer;
    m_window.resize((outer - expectedFrameExtra()).expandedTo(QSize(1, 1)));
}

void NoteGeometry::setWidthTwips(int width)
{
    setOuterSize(QSize(Twips::toPixels(width), outerSize().height()));
}

void NoteGeometry::setHeightTwips(int height)
{
    setOuterSize(QSize(outerSize().width(), Twips::toPixels(height)));
}

void NoteGeometry::keepOnScreen()
{
    const QRect frame(QPoint(Twips::toPixels(leftTwips()), Twips::toPixels(topTwips())),
                      QSize(Twips::toPixels(widthTwips()), Twips::toPixels(heightTwips())));
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    QScreen *nearest = nullptr;
    qint64 best = -1;
    for (QScreen *s : screens) {
        const QRect g = s->availableGeometry();
        if (g.intersects(frame))
            return; // partly on a screen: the user put it there
        const QPoint d = g.center() - frame.center();
        const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (best < 0 || dist < best) {
            best = dist;
            nearest = s;
        }
    }
    const QRect g = nearest->availableGeometry();
    const int x = qBound(g.left(), frame.left(), qMax(g.left(), g.right() - frame.width() + 1));
    const int y = qBound(g.top(), frame.top(), qMax(g.top(), g.bottom() - frame.height() + 1));
    m_window.move(x, y);
}

int NoteGeometry::innerWidthTwips() const
{
    return Twips::fromPixels(m_inner ? m_inner->width() : 0);
}

int NoteGeometry::innerHeightTwips() const
{
    return Twips::fromPixels(m_inner ? m_inner->height() : 0);
}
