#include "window/note/notemenubar.h"

#include "window/note/notedesk.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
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

void NoteMenuBar::putTitlesWhenNeeded(const QStringList &captions, TitleMaker make)
{
    m_waitingCaptions = captions;
    m_makeTitles = std::move(make);
    m_measuredAs.clear(); // the words of its sizes hold its titles
    // A screen reader reads every bar, and the bar of the window in use is
    // used: neither waits. The desk's flag stays on once a reader listened.
    if (NoteDesk::of().editorsForEveryNote || QAccessible::isActive() || (isVisible() && isActiveWindow()))
        makeTitles();
}

void NoteMenuBar::makeTitles() const
{
    if (!m_makeTitles)
        return;
    // Taken first: adding the titles asks the bar its size, which must not
    // make them again.
    const TitleMaker make = std::move(m_makeTitles);
    m_makeTitles = nullptr;
    m_waitingCaptions = QStringList();
    make(const_cast<NoteMenuBar &>(*this));
}

QList<QAction *> NoteMenuBar::titles() const
{
    makeTitles();
    return actions();
}

void NoteMenuBar::makeEveryBarsTitles()
{
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *bar = dynamic_cast<NoteMenuBar *>(widget))
            bar->makeTitles();
    }
}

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

// Titles still waiting are written as the made ones will be: visible,
// enabled, neither a separator nor a picture.
void NoteMenuBar::addTitles(QString &key) const
{
    for (const QString &caption : m_waitingCaptions)
        key += QLatin1Char('|') + caption + QLatin1String("vetn");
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
        makeTitles();
        m_placedHidden = m_placedHidden || !isVisible();
        return QMenuBar::sizeHint();
    });
}

QSize NoteMenuBar::minimumSizeHint() const
{
    return keptSize(sizeKey(QLatin1Char('m'), parentWidth()), [this] {
        makeTitles();
        m_placedHidden = m_placedHidden || !isVisible();
        return QMenuBar::minimumSizeHint();
    });
}

int NoteMenuBar::heightForWidth(int width) const
{
    return keptSize(sizeKey(QLatin1Char('h'), width), [this, width] {
        makeTitles();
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
// restore shows by the hundred, is not used yet: its titles are made and
// placed when its window is first active, or as soon as the bar is used
// before that (the mouse or a key on it; a screen reader or a look not kept
// yet make them too, and the toolkit places them when asked where a title
// lies). Titles that do not all fit, or that the toolkit placed before the
// bar showed, are placed at once.
bool NoteMenuBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (!isActiveWindow() && !m_placedHidden && titlesFit()) {
            m_placeWhenActive = true;
            return QWidget::event(event);
        }
        makeTitles();
        m_placedHidden = false;
        m_placeWhenActive = false;
        break;
    case QEvent::WindowActivate:
        if (m_placeWhenActive || !titlesMade()) {
            makeTitles();
            m_placeWhenActive = false;
            if (!actions().isEmpty())
                actionGeometry(actions().constFirst());
        }
        break;
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        makeTitles();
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
    const bool atRest = !m_drawingOnce && !activeAction() && isEnabled();
    QString key;
    if (atRest) {
        key = looksKey();
        const auto kept = drawnLooks().constFind(key);
        if (kept != drawnLooks().constEnd()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, *kept);
            return;
        }
    }
    // What the toolkit draws, it draws from the titles themselves.
    makeTitles();
    QMenuBar::paintEvent(event);
    // A widget cannot be drawn into a picture while it paints: this look is
    // kept once the paint is over.
    if (atRest)
        QMetaObject::invokeMethod(this, [this, key] { keepLook(key); }, Qt::QueuedConnection);
}

void NoteMenuBar::keepLook(const QString &key)
{
    // Only the look it still has, and only at rest.
    if (!titlesMade() || drawnLooks().contains(key) || activeAction() || !isEnabled() || !isVisible() || looksKey() != key)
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
