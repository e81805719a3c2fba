#include "window/note/notegeometry.h"

#include "shell/twips.h"
#include "window/note/notedesk.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// How often and how long a shown window looks for the frame the window
// manager puts around it: a window manager that draws none never gives one.
constexpr int kFrameLookMs = 20;
constexpr int kFrameLooks = 150;

} // namespace

NoteGeometry::NoteGeometry(QWidget &window) : m_window(window) {}

NoteGeometry::~NoteGeometry() = default;

bool NoteGeometry::frameAwaited() const
{
    return m_frameWait && m_frameWait->isActive();
}

void NoteGeometry::awaitFrame()
{
    if (!m_window.isVisible() || frameExtra() != QSize(0, 0))
        return;
    if (!m_frameWait) {
        m_frameWait = std::make_unique<QTimer>();
        m_frameWait->setInterval(kFrameLookMs);
        QObject::connect(m_frameWait.get(), &QTimer::timeout, &m_window, [this] {
            if (++m_frameLooks >= kFrameLooks)
                stopAwaitingFrame();
            applyPendingOuterSize();
        });
    }
    m_frameLooks = 0;
    m_frameWait->start();
}

void NoteGeometry::stopAwaitingFrame()
{
    if (m_frameWait)
        m_frameWait->stop();
    // No frame came: the place asked for is where the window is.
    m_requestedCorner.reset();
}

void NoteGeometry::moveFrameTo(const QPoint &corner)
{
    m_window.move(corner);
    if (!m_window.isVisible() || frameExtra() != QSize(0, 0))
        return;
    m_requestedCorner = corner;
    awaitFrame();
}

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
    if ((!m_requestedOuter.isValid() && !m_requestedCorner) || !m_window.isVisible() || m_window.isMinimized())
        return;
    const QSize extra = frameExtra();
    if (extra == QSize(0, 0)) {
        if (frameAwaited())
            return;
        // No frame yet (or none at all): once the window has been given
        // another size than the one asked for, the window's own size is
        // what counts from then on.
        if (m_window.size() != m_requestedOuter && m_window.size() != m_requestedOuter - NoteDesk::of().seenFrameExtra)
            m_requestedOuter = QSize();
        return;
    }
    NoteDesk::of().seenFrameExtra = extra;
    if (m_frameWait)
        m_frameWait->stop();
    // Qt now knows the frame: the corner asked for is the frame's at last.
    if (m_requestedCorner) {
        const QPoint corner = *m_requestedCorner;
        m_requestedCorner.reset();
        if (m_window.frameGeometry().topLeft() != corner)
            m_window.move(corner);
    }
    if (!m_requestedOuter.isValid())
        return;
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

QPoint NoteGeometry::frameCorner() const
{
    return m_requestedCorner ? *m_requestedCorner : m_window.frameGeometry().topLeft();
}

int NoteGeometry::topTwips() const
{
    return Twips::fromPixels(frameCorner().y());
}

int NoteGeometry::leftTwips() const
{
    return Twips::fromPixels(frameCorner().x());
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
    moveFrameTo(QPoint(frameCorner().x(), Twips::toPixels(top)));
}

void NoteGeometry::setLeftTwips(int left)
{
    moveFrameTo(QPoint(Twips::toPixels(left), frameCorner().y()));
}

QSize NoteGeometry::outerSize() const
{
    return m_requestedOuter.isValid() ? m_requestedOuter : m_window.frameGeometry().size();
}

void NoteGeometry::setOuterSize(const QSize &outer)
{
    m_requestedOuter = outer;
    m_window.resize((outer - expectedFrameExtra()).expandedTo(QSize(1, 1)));
    awaitFrame();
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
    moveFrameTo(QPoint(x, y));
}

int NoteGeometry::innerWidthTwips() const
{
    return Twips::fromPixels(m_inner ? m_inner->width() : 0);
}

int NoteGeometry::innerHeightTwips() const
{
    return Twips::fromPixels(m_inner ? m_inner->height() : 0);
}
