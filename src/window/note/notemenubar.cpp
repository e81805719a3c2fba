#include "window/note/notemenubar.h"

#include "window/note/notedesk.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

// Each colour as two characters of its 32 bits: the key is made at every
// paint of every bar, and writing numbers out in digits was most of it.
void addColours(QString &key, const QPalette &palette, QPalette::ColorGroup group)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QRgb rgba = palette.color(group, QPalette::ColorRole(role)).rgba();
        key += QChar(char16_t(rgba >> 16));
        key += QChar(char16_t(rgba & 0xFFFF));
    }
}

} // namespace

QString NoteMenuBar::looksKey() const
{
    QString key;
    key.reserve(160);
    key += QString::number(width()) + QLatin1Char('x') + QString::number(height()) + QLatin1Char('@')
        + QString::number(devicePixelRatioF()) + QLatin1Char(isActiveWindow() ? 'a' : 'i') + font().key()
        + QLatin1Char('|') + QString::number(quintptr(style()), 16) + QLatin1Char('|');
    addColours(key, palette(), isActiveWindow() ? QPalette::Active : QPalette::Inactive);
    for (const QAction *title : actions()) {
        key += QLatin1Char('|') + title->text() + QLatin1Char(title->isVisible() ? 'v' : 'h')
            + QLatin1Char(title->isEnabled() ? 'e' : 'd') + QLatin1Char(title->isSeparator() ? 's' : 't');
    }
    return key;
}

// The looks drawn so far, kept for every note.
static QHash<QString, QPixmap> &drawnLooks()
{
    return NoteDesk::of().menuBarLooks;
}

int NoteMenuBar::keptLooks()
{
    return int(drawnLooks().size());
}

void NoteMenuBar::forgetLooks()
{
    drawnLooks().clear();
}

void NoteMenuBar::paintEvent(QPaintEvent *event)
{
    if (m_drawingOnce || activeAction() || !isEnabled()) {
        QMenuBar::paintEvent(event);
        return;
    }
    const QString key = looksKey();
    const auto kept = drawnLooks().constFind(key);
    if (kept != drawnLooks().constEnd()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *kept);
        return;
    }
    // A widget cannot be drawn into a picture while it paints: this look is
    // drawn as usual now, and kept once the paint is over.
    QMenuBar::paintEvent(event);
    QMetaObject::invokeMethod(this, [this, key] { keepLook(key); }, Qt::QueuedConnection);
}

void NoteMenuBar::keepLook(const QString &key)
{
    // Only the look it still has, and only at rest.
    if (drawnLooks().contains(key) || activeAction() || !isEnabled() || !isVisible() || looksKey() != key)
        return;
    m_drawingOnce = true;
    const QPixmap bar = grab();
    m_drawingOnce = false;
    if (drawnLooks().size() >= 32) // a few dozen looks are plenty; a full store starts again
        drawnLooks().clear();
    drawnLooks().insert(key, bar);
}

void NoteMenuBar::setShown(bool shown)
{
    setVisible(shown);
    m_shownTag.Tag = shown;
}
