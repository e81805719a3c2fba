#include "window/note/notetoolbar.h"

#include "platform/pictures.h"
#include "shell/twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace {

// The pictures are the same for every note: decoded once, then shared. A
// scale's set is read the first time a toolbar is drawn on a screen that
// wants it, so a 1x screen reads the 1x pictures alone.
struct ToolPictures {
    std::array<QPixmap, NoteToolbar::ButtonCount> released;
    std::array<QPixmap, NoteToolbar::ButtonCount> pressed;
};

ToolPictures readToolPictures(PictureScale scale)
{
    ToolPictures p;
    for (int i = 0; i < NoteToolbar::ButtonCount; ++i) {
        const ToolbarRow &row = kToolbarRows[i];
        p.released[i] = readPicture(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(row.released)), scale);
        p.pressed[i] = readPicture(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(row.pressed)), scale);
    }
    return p;
}

const ToolPictures &toolPictures(PictureScale scale)
{
    static std::array<std::optional<ToolPictures>, 3> shared;
    std::optional<ToolPictures> &set = shared.at(std::size_t(scale));
    if (!set)
        set = readToolPictures(scale);
    return *set;
}

} // namespace

NoteToolbar::NoteToolbar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PicBar"));
    setAccessibleName(QStringLiteral("Boîte à outils"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setMouseTracking(true);
}

const QPixmap &NoteToolbar::releasedPicture(int index, PictureScale scale)
{
    return toolPictures(scale).released.at(index);
}

const QPixmap &NoteToolbar::pressedPicture(int index, PictureScale scale)
{
    return toolPictures(scale).pressed.at(index);
}

PictureScale NoteToolbar::pictureScale() const
{
    return pictureScaleFor(devicePixelRatioF());
}

const QPixmap &NoteToolbar::pictureOf(int index) const
{
    return bit(m_pressedLook, index) ? pressedPicture(index, pictureScale()) : releasedPicture(index, pictureScale());
}

QString NoteToolbar::hintOf(int index)
{
    const CommandRow *row = commandAtTool(index);
    return row ? QString::fromUtf8(row->status) : QString();
}

void NoteToolbar::layOutButtons()
{
    const int top = (Twips::fromPixels(height()) - ToolButton(this, 0).heightTwips()) / 2;
    int left = 0;
    for (int i = 0; i < ButtonCount; ++i) {
        left += kToolbarRows[i].roomBefore;
        ToolButton tool = button(i);
        tool.setPressedLook(false);
        tool.setLeftTwips(left);
        tool.setTopTwips(top);
        left += Step;
    }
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
    if (m_capture >= 0)
        return m_capture == Bare ? -1 : m_capture;
    return buttonAt(point);
}

// ---- what a button does with the mouse ----

void NoteToolbar::buttonDown(int index, Qt::MouseButton mouseButton)
{
    m_leftButton = mouseButton == Qt::LeftButton;
    if (m_leftButton)
        button(index).setPressedLook(true);
}

void NoteToolbar::buttonUp(int index, Qt::MouseButton mouseButton)
{
    m_leftButton = mouseButton == Qt::LeftButton;
    if (m_leftButton)
        button(index).setPressedLook(false);
}

void NoteToolbar::buttonClicked(int index)
{
    if (!m_leftButton)
        return;
    m_leftButton = false;
    // Drawn released before the command runs: a command that opens a
    // dialog would otherwise leave the button looking pressed under it.
    button(index).repaint();
    if (const CommandRow *row = commandAtTool(index))
        emit commandClicked(row->command);
}

void NoteToolbar::buttonMove(int index, Qt::MouseButtons buttons, int xTwips, int yTwips)
{
    ToolButton tool = button(index);
    if (buttons == Qt::LeftButton) {
        const bool outside = xTwips < 0 || xTwips > tool.widthTwips() || yTwips < 0 || yTwips > tool.heightTwips();
        tool.setPressedLook(!outside);
    }
    emit hint(hintOf(index));
    // The no-drop pointer is a hint that the command has nothing to act on;
    // otherwise the button shows the default pointer again.
    const CommandRow *row = commandAtTool(index);
    tool.setNoDropPointer(row && m_mayRun && !m_mayRun(row->command));
}

// ---- the mouse events, sent to the button they are for ----

// Every note's toolbar looks the same, unless a button is held down in it:
// drawn once, and kept.
void NoteToolbar::paintEvent(QPaintEvent *event)
{
    if (m_look.paintKept(this, [this] { return looksKey(); }))
        return;
    QFrame::paintEvent(event);
    QPainter painter(this);
    for (int i = 0; i < ButtonCount; ++i) {
        const QRect r = buttonRect(i);
        if (!r.intersects(event->rect()))
            continue;
        // The drawing for this screen's scale, which takes the 1x picture's
        // place: centred in it, as a picture in an image control is shown.
        const QPixmap &picture = pictureOf(i);
        const QSize size = picture.deviceIndependentSize().toSize();
        painter.drawPixmap(r.x() + (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2,
                           picture);
    }
}

QString NoteToolbar::looksKey() const
{
    QString key = QStringLiteral("PicBar|") + KeptLook::widgetKey(this);
    for (const int value : {frameStyle(), lineWidth(), midLineWidth(), int(m_pressedLook)})
        key += QChar(char16_t(value));
    for (int i = 0; i < ButtonCount; ++i) {
        key += QChar(char16_t(m_left[i]));
        key += QChar(char16_t(m_top[i]));
    }
    return key;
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
    buttonDown(index, event->button());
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
    if (event->buttons() == Qt::NoButton) {
        m_capture = -1;
        m_clickArmed = false;
    }
    if (index < 0)
        return;
    buttonUp(index, event->button());
    if (click)
        buttonClicked(index);
}

void NoteToolbar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int index = target(p);
    if (index < 0) {
        emit hint(QStringLiteral("Boîte à outils."));
    } else {
        const QRect r = buttonRect(index);
        buttonMove(index, event->buttons(), Twips::fromPixels(p.x() - r.x()), Twips::fromPixels(p.y() - r.y()));
    }
    showPointerAt(p);
}

void NoteToolbar::showPointerAt(QPoint point)
{
    const int under = buttonAt(point);
    if (under >= 0 && bit(m_noDrop, under))
        setCursor(Qt::ForbiddenCursor);
    else
        unsetCursor();
}
