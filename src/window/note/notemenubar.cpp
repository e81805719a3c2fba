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

// A size asked before, or else measured by the bar and kept.
template <typename Measure>
QSize keptSize(const QString &key, Measure measure)
{
    QHash<QString, QSize> &sizes = NoteDesk::of().menuBarSizes;
    const auto kept = sizes.constFind(key);
    if (kept != sizes.constEnd())
        return *kept;
    if (sizes.size() >= 64) // a few widths and fonts are plenty; a full store starts again
        sizes.clear();
    return *sizes.insert(key, measure());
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
    addTitles(key);
    return key;
}

void NoteMenuBar::addTitles(QString &key) const
{
    for (const QAction *title : actions()) {
        key += QLatin1Char('|') + title->text() + QLatin1Char(title->isVisible() ? 'v' : 'h')
            + QLatin1Char(title->isEnabled() ? 'e' : 'd') + QLatin1Char(title->isSeparator() ? 's' : 't')
            + QLatin1Char(title->icon().isNull() ? 'n' : 'i');
    }
}

// The bar's sizes follow from its titles, its font at the screen's
// resolution and its style; the preferred size also from the width of the
// window it lies in, which is where the toolkit lays the titles out. The
// layout asks many times for each note shown: what changes only with the
// titles, the font or the style is put into words once until they change.
QString NoteMenuBar::sizeKey(QChar question, int width) const
{
    if (m_measuredAs.isEmpty()) {
        QString words = font().key() + QLatin1Char('|') + QString::number(quintptr(style()), 16)
            + QLatin1Char(isNativeMenuBar() ? 'n' : 'w') + QLatin1Char(isRightToLeft() ? 'r' : 'l');
        addTitles(words);
        // Every bar alike keeps the one copy of its words.
        QSet<QString> &kept = NoteDesk::of().menuBarWords;
        if (kept.size() >= 64 && !kept.contains(words)) // a full store starts again
            kept.clear();
        m_measuredAs = *kept.insert(words);
    }
    return m_measuredAs + question + QString::number(width) + QLatin1Char('@') + QString::number(logicalDpiY());
}

int NoteMenuBar::parentWidth() const
{
    return parentWidget() ? parentWidget()->width() : -1;
}

void NoteMenuBar::actionEvent(QActionEvent *event)
{
    m_measuredAs.clear();
    QMenuBar::actionEvent(event);
}

void NoteMenuBar::changeEvent(QEvent *event)
{
    m_measuredAs.clear();
    QMenuBar::changeEvent(event);
}

QSize NoteMenuBar::sizeHint() const
{
    return keptSize(sizeKey(QLatin1Char('s'), parentWidth()), [this] {
        m_placedHidden = m_placedHidden || !isVisible();
        return QMenuBar::sizeHint();
    });
}

QSize NoteMenuBar::minimumSizeHint() const
{
    return keptSize(sizeKey(QLatin1Char('m'), parentWidth()), [this] {
        m_placedHidden = m_placedHidden || !isVisible();
        return QMenuBar::minimumSizeHint();
    });
}

int NoteMenuBar::heightForWidth(int width) const
{
    return keptSize(sizeKey(QLatin1Char('h'), width), [this, width] {
        m_placedHidden = m_placedHidden || !isVisible();
        return QSize(0, QMenuBar::heightForWidth(width));
    }).height();
}

bool NoteMenuBar::titlesFit() const
{
    return sizeHint().width() <= width();
}

// The toolkit places the titles (shaping each one's text) and takes their
// Alt keys at every showing. A note shown behind the others, which a
// restore shows by the hundred, is not used yet: its titles are placed
// when its window is first active, or as soon as the bar is used before
// that (the mouse, the Alt key, a screen reader ask the toolkit where a
// title lies, which places them first). Titles that do not all fit, or
// that the toolkit placed before the bar showed, are placed at once.
bool NoteMenuBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!isActiveWindow() && !m_placedHidden && titlesFit()) {
            m_placeWhenActive = true;
            return QWidget::event(event);
        }
        m_placedHidden = false;
        m_placeWhenActive = false;
        break;
    case QEvent::WindowActivate:
        if (m_placeWhenActive && !actions().isEmpty()) {
            m_placeWhenActive = false;
            actionGeometry(actions().constFirst());
        }
        break;
    default:
        break;
    }
    return QMenuBar::event(event);
}

// A bar that is not shown yet places its titles when it is shown, which
// the toolkit does at every showing whatever the size: doing it at the
// size it is given before that as well would only be done again.
void NoteMenuBar::resizeEvent(QResizeEvent *event)
{
    if (!isVisible())
        return;
    QMenuBar::resizeEvent(event);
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
