/*
 * Draws a widget from a pixmap kept under a key that describes its look, in a store shared through
 * NoteDesk. On a miss, paintKept returns false so the caller draws the widget itself, and queues
 * keep, which grabs the picture for later paints with the same key.
 */
#include "window/note/keptlook.h"

#include "window/note/notedesk.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

QHash<QString, QPixmap> &keptPictures()
{
    return NoteDesk::of().partLooks;
}

} // namespace

bool KeptLook::paintKept(QWidget *widget, const std::function<QString()> &lookKey)
{
    // The grab in keep paints the widget again; this flag makes that paint draw for real and queue
    // nothing more.
    if (m_drawingOnce)
        return false;
    const QString key = lookKey();
    const auto kept = keptPictures().constFind(key);
    if (kept != keptPictures().constEnd()) {
        QPainter painter(widget);
        painter.drawPixmap(0, 0, *kept);
        return true;
    }
    // The widget is the call's context: gone before it, no call.
    QMetaObject::invokeMethod(
        widget, [this, widget, key, lookKey] { keep(widget, key, lookKey); }, Qt::QueuedConnection);
    return false;
}

void KeptLook::keep(QWidget *widget, const QString &key, const std::function<QString()> &lookKey)
{
    // Only the look it still has.
    if (keptPictures().contains(key) || !widget->isVisible() || lookKey() != key)
        return;
    m_drawingOnce = true;
    const QPixmap look = widget->grab();
    m_drawingOnce = false;
    if (keptPictures().size() >= 32) // a few dozen looks are plenty; a full store starts again
        keptPictures().clear();
    keptPictures().insert(key, look);
}

// An active, enabled widget of 80 by 24 at scale 1 starts its key with "80x24@1ae". Whatever else
// changes the drawing, such as a pressed state, must be added by the caller's lookKey, or
// different looks would share one pixmap.
QString KeptLook::widgetKey(const QWidget *widget)
{
    const bool active = widget->isActiveWindow();
    QString key;
    key.reserve(96);
    key += QString::number(widget->width()) + QLatin1Char('x') + QString::number(widget->height())
        + QLatin1Char('@') + QString::number(widget->devicePixelRatioF()) + QLatin1Char(active ? 'a' : 'i')
        + QLatin1Char(widget->isEnabled() ? 'e' : 'd') + widget->font().key() + QLatin1Char('|');
    // Each colour as two characters of its 32 bits, cheaper than in digits.
    const QPalette &palette = widget->palette();
    const QPalette::ColorGroup group = !widget->isEnabled() ? QPalette::Disabled
        : active                                            ? QPalette::Active
                                                            : QPalette::Inactive;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        // 0xFF336699 becomes the two characters 0xFF33 and 0x6699.
        const QRgb rgba = palette.color(group, QPalette::ColorRole(role)).rgba();
        key += QChar(char16_t(rgba >> 16));
        key += QChar(char16_t(rgba & 0xFFFF));
    }
    return key;
}

int KeptLook::keptLooks()
{
    return int(keptPictures().size());
}

void KeptLook::forgetLooks()
{
    keptPictures().clear();
}
