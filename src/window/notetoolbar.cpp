/*
 * Draws the picture buttons on one widget and turns its mouse events into calls on the note
 * window. A press records in m_capture the button it went down on, or Bare, and target() sends
 * later events there until no mouse button is held. A release reports the button up, then a click
 * if the press was armed and ends over that same button.
 */
#include "window/notetoolbar.h"

#include "shell/twips.h"
#include "window/feuille1.h"

#include <QMouseEvent>
#include <QPainter>

NoteToolbar::NoteToolbar(Feuille1 *window, QWidget *parent) : QFrame(parent), m_window(window)
{
    setObjectName(QStringLiteral("PicBar"));
    setAccessibleName(QStringLiteral("Boîte à outils"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // Without tracking, moves would arrive only while a mouse button is held, and neither the
    // hover calls nor the no-drop pointer would follow the mouse.
    setMouseTracking(true);
}

void NoteToolbar::setBit(quint16 &bits, int index, bool on)
{
    const quint16 mask = quint16(1u << index);
    bits = on ? quint16(bits | mask) : quint16(bits & ~mask);
}

QRect NoteToolbar::buttonRect(int index) const
{
    return QRect(Twips::toPixels(m_left[index]), Twips::toPixels(m_top[index]), Twips::toPixels(360),
                 Twips::toPixels(330));
}

int NoteToolbar::buttonAt(QPoint point) const
{
    for (int i = 0; i < ButtonCount; ++i) {
        if (buttonRect(i).contains(point))
            return i;
    }
    return -1;
}

int NoteToolbar::target(QPoint point) const
{
    // After a press on the bare toolbar (Bare, 15), a drag across button 3 still gives -1, so that
    // button gets nothing.
    if (m_capture >= 0)
        return m_capture == Bare ? -1 : m_capture;
    return buttonAt(point);
}

void NoteToolbar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < ButtonCount; ++i) {
        const QRect r = buttonRect(i);
        if (!r.intersects(event->rect()))
            continue;
        const QPixmap &picture = bit(m_pressedLook, i) ? Feuille1::tool_dn(i) : Feuille1::tool_up(i);
        // Centred in its place, as a picture in an image control is shown.
        const QSize size = picture.deviceIndependentSize().toSize();
        painter.drawPixmap(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2,
                           picture);
    }
}

void NoteToolbar::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int index = target(p);
    if (m_capture < 0)
        m_capture = qint8(index < 0 ? Bare : index);
    if (index < 0)
        return;
    m_clickArmed = true;
    m_window->toolMouseDown(index, event->button());
}

void NoteToolbar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is no new press of the button: no
    // pressed look, and its release is no click, so a double click runs the
    // command once.
    const int index = target(event->position().toPoint());
    if (m_capture < 0)
        m_capture = qint8(index < 0 ? Bare : index);
    m_clickArmed = false;
}

void NoteToolbar::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int index = target(p);
    // A click is a release over the button that was pressed.
    const bool click = index >= 0 && m_clickArmed && buttonRect(index).contains(p);
    // With two mouse buttons down, letting go of one keeps the capture for the other. The click is
    // decided before this, since the reset clears m_clickArmed.
    if (event->buttons() == Qt::NoButton) {
        m_capture = -1;
        m_clickArmed = false;
    }
    if (index < 0)
        return;
    m_window->toolMouseUp(index, event->button());
    if (click)
        m_window->toolClick(index);
}

void NoteToolbar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int index = target(p);
    if (index < 0) {
        m_window->picBarMouseMove();
    } else {
        // Offsets count from the button's own corner, so they turn negative when a captured drag
        // leaves it to the left or above.
        const QRect r = buttonRect(index);
        m_window->toolMouseMove(index, event->buttons(), Twips::fromPixels(p.x() - r.x()),
                                Twips::fromPixels(p.y() - r.y()));
    }
    showPointerAt(p);
}

void NoteToolbar::showPointerAt(QPoint point)
{
    // Asks for the button under the mouse, not target(): during a drag the pointer shown is not
    // that of the captured button.
    const int under = buttonAt(point);
    if (under >= 0 && bit(m_noDrop, under))
        setCursor(Qt::ForbiddenCursor);
    else
        unsetCursor();
}
