#include "window/note/notetextview.h"

#include "window/note/notedesk.h"

#include "window/note/notetext.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextLayout>
#include <QWheelEvent>

#include <climits>
#include <cmath>

namespace {

// A text document's own margin around its text, which the editor keeps.
constexpr qreal DocumentMargin = 4;

// One block of the text, laid out as the editor's document layout lays out
// its blocks: lines as wide as the viewport less the margins, wrapped at a
// word or anywhere, each placed below the last with its leading. Answers the
// block's height.
qreal layOutBlock(QTextLayout &layout, int viewportWidth)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal available = viewportWidth > 0 ? qreal(viewportWidth) : qreal(INT_MAX);
    available -= 2 * DocumentMargin;
    qreal height = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(DocumentMargin, height));
        height += line.height();
        if (line.leading() < 0)
            height += std::ceil(line.leading());
    }
    layout.endLayout();
    return layout.boundingRect().bottom();
}

} // namespace

NoteTextView::NoteTextView(NoteText &owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("Texte1"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
}

void NoteTextView::setFirstVisibleLine(int line)
{
    m_firstLine = qMax(0, line);
    update();
}

QRect NoteTextView::scrollBarRect() const
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = Qt::Vertical;
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this);
    const int sliderMin = style()->pixelMetric(QStyle::PM_ScrollBarSliderMin, &option, this);
    const QSize hint = style()->sizeFromContents(QStyle::CT_ScrollBar, &option,
                                                 QSize(extent, extent * 2 + sliderMin), this);
    return QRect(width() - hint.width(), 0, hint.width(), height());
}

int NoteTextView::textAreaWidth() const
{
    return qMax(0, width() - scrollBarRect().width());
}

// Calls lines(layout, top, firstLine) for each block shown, from the first
// line shown down to the view's bottom: the block laid out, where its top
// stands in the view, and the first of its lines that is shown. Stops when
// lines answers false.
template <typename Lines>
void NoteTextView::forEachVisibleLine(Lines &&lines) const
{
    const QString &plain = m_owner.m_plain;
    const int viewportWidth = textAreaWidth();
    const qsizetype size = plain.size();
    qsizetype start = 0;
    int toSkip = m_firstLine;
    // Shown from its top, the text stands below the document's top margin.
    qreal y = m_firstLine == 0 ? DocumentMargin : 0;
    for (;;) {
        qsizetype end = plain.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        QTextLayout layout(plain.mid(start, end - start), font(), const_cast<NoteTextView *>(this));
        const qreal blockHeight = layOutBlock(layout, viewportWidth);
        int firstLine = 0;
        if (toSkip > 0) {
            if (toSkip >= layout.lineCount() && end < size) {
                toSkip -= layout.lineCount();
                start = end + 1;
                continue;
            }
            firstLine = qMin(toSkip, layout.lineCount() - 1);
            toSkip = 0;
            // The first line shown stands at the view's top.
            y = -layout.lineAt(firstLine).y();
        }
        if (!lines(layout, y, firstLine))
            return;
        y += blockHeight;
        if (end >= size || y > height())
            return;
        start = end + 1;
    }
}

QStringList NoteTextView::visibleLines() const
{
    QStringList shown;
    forEachVisibleLine([&](const QTextLayout &layout, qreal top, int firstLine) {
        for (int i = firstLine; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (top + line.y() > height())
                return false;
            shown.append(layout.text().mid(line.textStart(), line.textLength()));
        }
        return true;
    });
    return shown;
}

void NoteTextView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area(0, 0, textAreaWidth(), height());
    painter.fillRect(area, m_owner.m_base);
    painter.setClipRect(area);
    painter.setPen(m_owner.m_textColor);
    // The lines are laid out once, for the text and the scroll bar alike.
    LinesSeen seen;
    forEachVisibleLine([&](const QTextLayout &layout, qreal top, int firstLine) {
        layout.draw(&painter, QPointF(0, top));
        countLines(seen, layout, top, firstLine);
        return true;
    });
    painter.setClipping(false);
    paintScrollBar(painter, seen);
    m_drawn = true;
    m_owner.viewDrawn();
}

// The scroll bar as the editor's would stand: what the view shows of the
// lines laid out, out of a count that takes each block not yet laid out as
// one line, as the editor counts before it has laid the text out.
void NoteTextView::countLines(LinesSeen &seen, const QTextLayout &layout, qreal top, int firstLine) const
{
    ++seen.blocks;
    seen.lines += layout.lineCount();
    for (int i = firstLine; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (top + line.y() + line.height() > height())
            break;
        ++seen.shown;
    }
}

void NoteTextView::scrollBarOption(QStyleOptionSlider &option, const LinesSeen &seen) const
{
    option.initFrom(this);
    option.rect = scrollBarRect();
    option.orientation = Qt::Vertical;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const int shownLines = seen.shown;
    const int blocks = int(m_owner.m_plainLineEnds) + 1;
    const int lines = m_firstLine + seen.lines + qMax(0, blocks - seen.blocks);
    option.minimum = 0;
    option.maximum = qMax(0, lines - qMax(1, shownLines));
    option.singleStep = 1;
    option.pageStep = qMax(1, shownLines);
    option.sliderPosition = qMin(m_firstLine, option.maximum);
    option.sliderValue = option.sliderPosition;
}

namespace {

// The colours a palette gives, as text: each note has a palette of its own,
// so its identity tells nothing of how it looks.
QString paletteKey(const QPalette &palette)
{
    // Each colour as two characters of its 32 bits: the key is made at
    // every paint of every note, and numbers in digits were most of it.
    QString key;
    key.reserve(2 * QPalette::NColorRoles);
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const QRgb rgba = palette.color(QPalette::ColorRole(role)).rgba();
        key += QChar(char16_t(rgba >> 16));
        key += QChar(char16_t(rgba & 0xFFFF));
    }
    return key;
}

} // namespace

// Drawing a scroll bar through the style costs more than all the rest of a
// short note, and hundreds of notes of one size show the same bar: each look
// is drawn once and kept.
void NoteTextView::paintScrollBar(QPainter &painter, const LinesSeen &seen) const
{
    QStyleOptionSlider option;
    scrollBarOption(option, seen);
    const QPoint at = option.rect.topLeft();
    option.rect.moveTopLeft(QPoint(0, 0));
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("pinvelo-scrollbar-%1x%2-%3-%4-%5-%6-%7-%8-%9")
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(option.maximum)
                            .arg(option.pageStep)
                            .arg(option.sliderPosition)
                            .arg(int(option.state))
                            .arg(paletteKey(option.palette))
                            .arg(ratio)
                            .arg(quintptr(style()));
    QHash<QString, QPixmap> &drawn = NoteDesk::of().scrollBarLooks;
    auto kept = drawn.constFind(key);
    if (kept == drawn.constEnd()) {
        QPixmap bar(option.rect.size() * ratio);
        bar.setDevicePixelRatio(ratio);
        bar.fill(Qt::transparent);
        QPainter onBar(&bar);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &onBar, this);
        onBar.end();
        // Looks come and go as notes scroll and resize: a few dozen are
        // plenty, and a full cache starts again.
        if (drawn.size() >= 64)
            drawn.clear();
        kept = drawn.insert(key, bar);
    }
    painter.drawPixmap(at, *kept);
}

// ---- the editor takes over ----

void NoteTextView::takeOver(bool focus)
{
    QPlainTextEdit *editor = m_owner.editor();
    if (focus && !editor->hasFocus())
        editor->setFocus(Qt::OtherFocusReason);
}

void NoteTextView::handOver()
{
    m_handedOver = true;
    // A press forwarded waits for its release, which still comes here.
    if (!m_pressForwarded)
        deleteLater();
}

QWidget *NoteTextView::editorTargetAt(const QPoint &pos, QPoint *mapped) const
{
    QPlainTextEdit *editor = m_owner.editorIfMade();
    if (!editor)
        return nullptr;
    // The view and the editor are side by side in the same parent.
    const QPoint inEditor = editor->mapFromParent(mapToParent(pos));
    QWidget *target = editor->childAt(inEditor);
    if (!target)
        target = editor->viewport();
    *mapped = target->mapFrom(editor, inEditor);
    return target;
}

void NoteTextView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    takeOver(true);
}

void NoteTextView::forwardMouse(QMouseEvent *event)
{
    QPoint mapped;
    QWidget *target = editorTargetAt(event->position().toPoint(), &mapped);
    if (!target)
        return;
    QMouseEvent forwarded(event->type(), QPointF(mapped), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void NoteTextView::mousePressEvent(QMouseEvent *event)
{
    takeOver(event->button() == Qt::LeftButton || event->button() == Qt::RightButton);
    m_pressForwarded = true;
    forwardMouse(event);
}

void NoteTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    takeOver(true);
    m_pressForwarded = true;
    forwardMouse(event);
}

void NoteTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressForwarded)
        forwardMouse(event);
    else
        QWidget::mouseMoveEvent(event);
}

void NoteTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressForwarded)
        return QWidget::mouseReleaseEvent(event);
    forwardMouse(event);
    if (event->buttons() == Qt::NoButton) {
        m_pressForwarded = false;
        if (m_handedOver)
            deleteLater();
    }
}

void NoteTextView::wheelEvent(QWheelEvent *event)
{
    takeOver(false);
    QPoint mapped;
    QWidget *target = editorTargetAt(event->position().toPoint(), &mapped);
    QWheelEvent forwarded(QPointF(mapped), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                          event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                          event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void NoteTextView::keyPressEvent(QKeyEvent *event)
{
    takeOver(true);
    QCoreApplication::sendEvent(m_owner.editor(), event);
}

void NoteTextView::contextMenuEvent(QContextMenuEvent *event)
{
    takeOver(true);
    QPoint mapped;
    QWidget *target = editorTargetAt(event->pos(), &mapped);
    QContextMenuEvent forwarded(event->reason(), mapped, event->globalPos(), event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

// A drag that comes over the note: the editor takes it from its start. The
// enter goes to the editor's viewport, which becomes the drag's target if it
// takes it: the moves and the drop then go to it directly. This view leaves
// the enter unaccepted, or it would become the target in the viewport's
// place.
void NoteTextView::dragEnterEvent(QDragEnterEvent *event)
{
    takeOver(false);
    QPoint mapped;
    QWidget *target = editorTargetAt(event->position().toPoint(), &mapped);
    QDragEnterEvent forwarded(mapped, event->possibleActions(), event->mimeData(), event->buttons(),
                              event->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    event->setDropAction(forwarded.dropAction());
    event->ignore();
}
