#include "window/note/notetext.h"

#include "text/noteform.h"
#include "text/textedits.h"
#include "window/note/notedesk.h"
#include "window/note/notetextview.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

const char *const AccessibleName = "Texte de la fiche";

// A widget not shown yet handles its resize only when shown: the editor and
// its viewport are told of their size now, before the text goes in.
void sendPendingResize(QWidget *widget)
{
    if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
        return;
    QResizeEvent resized(widget->size(), QSize(-1, -1));
    QCoreApplication::sendEvent(widget, &resized);
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
}

// Lays out the editor's blocks from the top down to the given line, counted
// over blocks laid out, and as far below as its viewport shows, as its
// painting would, and then shows it from that line. Until it has laid a
// block out, an editor counts it as one line: its scroll bar would count
// otherwise than the user sees, and the first turn of the wheel would jump.
void showEditorFromLine(QPlainTextEdit *editor, int line)
{
    QTextDocument *document = editor->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const qreal shown = editor->viewport()->height();
    int counted = 0;
    qreal below = 0;
    for (QTextBlock block = document->begin(); block.isValid() && below <= shown; block = block.next()) {
        const qreal height = layout->blockBoundingRect(block).height();
        const int lines = qMax(1, block.layout()->lineCount());
        if (counted + lines > line)
            below += height;
        counted += lines;
    }
    emit layout->documentSizeChanged(layout->documentSize());
    editor->verticalScrollBar()->setValue(line);
}

// The first line the editor shows, as a block and a line of it.
struct TopLine {
    int block = 0;
    int line = 0;
};

TopLine topLineOf(QPlainTextEdit *editor)
{
    const QTextCursor top = editor->cursorForPosition(QPoint(0, 2)); // below the boundary with the line above
    const QTextBlock block = top.block();
    const QTextLine line = block.layout()->lineForTextPosition(top.positionInBlock());
    return {block.blockNumber(), line.isValid() ? line.lineNumber() : 0};
}

// The line, counted over the blocks above laid out, at which a block and a
// line of it stand, as near as the text allows.
int lineOf(QPlainTextEdit *editor, TopLine top)
{
    QTextDocument *document = editor->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    int counted = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);
        const int lines = qMax(1, block.layout()->lineCount());
        if (block.blockNumber() == top.block || !block.next().isValid())
            return counted + qMin(top.line, lines - 1);
        counted += lines;
    }
    return 0;
}

// The text of an editor just made, whose document is still empty, as its
// setPlainText would set it: the same blocks, formats, caret, undo history
// and modified mark. Its setPlainText would also give every character the
// format it already has, a pass over the whole document that costs a large
// note a tenth of its opening.
void setNewEditorsText(QPlainTextEdit *editor, const QString &plain)
{
    QTextDocument *document = editor->document();
    document->setPlainText(plain);
    document->setModified(false);
    // The caret, at the start of the empty document, went along with the
    // text inserted there: it goes back to the start.
    editor->setTextCursor(QTextCursor(document));
}

} // namespace

QString noteTextOfDocument(const QTextDocument &document)
{
    return noteTextOfRaw(document.toRawText());
}

NoteText::NoteText(QWidget *parent, const QFont &font, const QColor &base, const QColor &text)
    : QObject(parent), m_parent(parent), m_font(font), m_base(base), m_textColor(text)
{
    m_view = new NoteTextView(*this, parent);
    m_view->setFont(font);
    m_view->setAccessibleName(QString::fromUtf8(AccessibleName));
    applyPalette(m_view);
    if (NoteDesk::of().editorsForEveryNote || QAccessible::isActive())
        makeEditor();
}

NoteText::~NoteText() = default;

void NoteText::setEditorsForEveryNote(bool on)
{
    NoteDesk::of().editorsForEveryNote = on;
    if (!on)
        return;
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *view = qobject_cast<NoteTextView *>(widget); view && view->pendingOwner())
            view->pendingOwner()->editor();
    }
}

QPlainTextEdit *NoteText::editor()
{
    if (!m_editor)
        makeEditor();
    return m_editor;
}

QWidget *NoteText::widget() const
{
    if (m_editor)
        return m_editor;
    return m_view;
}

void NoteText::configureEditor(QPlainTextEdit *editor) const
{
    editor->setObjectName(QStringLiteral("Texte1"));
    editor->setAccessibleName(QString::fromUtf8(AccessibleName));
    editor->setFrameShape(QFrame::NoFrame);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editor->setFont(m_font);
    applyPalette(editor);
}

// The editor in the view's place, showing what the view showed: the same
// text from the same line, the caret at the start as the text area puts it
// when its text is set. It is given its size before its text, so that a long
// note is laid out once, at the width it is shown at.
void NoteText::makeEditor()
{
    auto *editor = new QPlainTextEdit(m_parent);
    configureEditor(editor);
    const bool shown = m_view && !m_view->isHidden();
    const int firstLine = m_view ? m_view->firstVisibleLine() : 0;
    if (m_view) {
        editor->setGeometry(m_view->geometry());
        QWidget::setTabOrder(m_view, editor);
    }
    sendPendingResize(editor);
    sendPendingResize(editor->viewport());
    if (!m_plain.isEmpty())
        setNewEditorsText(editor, m_plain);
    m_log.follow(editor->document(), m_plain, true);
    m_plain = QString();
    m_plainLineEnds = 0;
    forgetKeptText();
    m_editor = editor;
    connect(editor, &QPlainTextEdit::textChanged, this, &NoteText::textChanged);
    // Any change of the document, undo and formatting included, makes the
    // kept text stale.
    connect(editor->document(), &QTextDocument::contentsChanged, this, &NoteText::forgetKeptText);
    editor->setVisible(shown);
    showEditorFromLine(editor, firstLine);
    emit editorMade(editor);
    if (m_view) {
        // The view may be its window's focus before the window is active.
        const bool hadFocus = m_view->hasFocus() || m_view->window()->focusWidget() == m_view;
        if (hadFocus)
            editor->setFocus(Qt::OtherFocusReason);
        m_view->hide();
        m_view->handOver();
        m_view = nullptr;
    }
}

void NoteText::forgetKeptText()
{
    m_keptValid = false;
    m_kept = QString();
}

void NoteText::applyPalette(QWidget *widget) const
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, m_base);
    p.setColor(QPalette::Text, m_textColor);
    widget->setPalette(p);
}

// ---- the text ----

QString NoteText::noteText() const
{
    if (!m_editor) {
        if (!m_keptValid) {
            m_kept = noteTextOfPlainBlocks(m_plain);
            m_keptValid = true;
        }
        return m_kept;
    }
    // Inside an edit block the document tells of its changes only at the
    // block's end; its revision and size tell at once.
    const QTextDocument *document = m_editor->document();
    if (!m_keptValid || m_keptRevision != document->revision() || m_keptCharacters != document->characterCount()) {
        m_kept = noteTextOfDocument(*document);
        m_keptValid = true;
        m_keptRevision = document->revision();
        m_keptCharacters = document->characterCount();
    }
    return m_kept;
}

TextSnapshot NoteText::snapshot()
{
    if (!m_editor)
        return TextSnapshot{m_plain, true, {}, m_plain.size(), 0, 0};
    return m_log.snapshot();
}

void NoteText::rebase(const TextSnapshot &taken, const QString &plain)
{
    if (m_editor)
        m_log.rebase(taken, plain);
}

bool NoteText::isEmpty() const
{
    if (!m_editor)
        return m_plain.isEmpty();
    return m_editor->document()->isEmpty();
}

bool NoteText::isBlank() const
{
    if (!m_editor)
        return std::all_of(m_plain.cbegin(), m_plain.cend(), [](QChar c) { return c == QLatin1Char(' '); });
    const QTextDocument *document = m_editor->document();
    const int length = document->characterCount() - 1;
    for (int i = 0; i < length; ++i) {
        if (document->characterAt(i) != QLatin1Char(' '))
            return false;
    }
    return true;
}

void NoteText::setText(const QString &text)
{
    if (m_editor) {
        // The editor ends a line at CR LF as at a bare LF or CR, so a note
        // goes in as it is, without a pass to turn its CR LF into LF. Only
        // CR CR LF reads differently (a CR, then CR LF: two line ends, where
        // the turned text has one), so a text holding it is turned first.
        QString lines = text;
        if (text.contains(QLatin1String("\r\r\n")))
            lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_log.pause();
        m_editor->setPlainText(lines);
        m_log.restart(lines, false);
        return;
    }
    m_plain = plainBlocksOfNoteText(text, &m_plainLineEnds);
    forgetKeptText();
    m_view->setFirstVisibleLine(0);
    m_view->update();
    emit textChanged();
}

void NoteText::setTextKeepingPosition(const QString &text)
{
    if (!m_editor) {
        const int firstLine = m_view->firstVisibleLine();
        setText(text);
        m_view->setFirstVisibleLine(firstLine);
        return;
    }
    const QTextCursor before = m_editor->textCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    const TopLine top = topLineOf(m_editor);
    setText(text);
    const int end = m_editor->document()->characterCount() - 1;
    QTextCursor after(m_editor->document());
    after.setPosition(qBound(0, anchor, end));
    after.setPosition(qBound(0, position, end), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(after);
    showEditorFromLine(m_editor, lineOf(m_editor, top));
}

int NoteText::selectionLength() const
{
    if (!m_editor)
        return 0;
    const QTextCursor c = m_editor->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

int NoteText::firstVisibleLine() const
{
    return m_editor ? m_editor->verticalScrollBar()->value() : m_view->firstVisibleLine();
}

// ---- font and colours ----

QFont NoteText::font() const
{
    return m_editor ? m_editor->font() : m_font;
}

void NoteText::setFont(const QFont &font)
{
    m_font = font;
    if (m_editor)
        m_editor->setFont(font);
    else
        m_view->setFont(font);
}

void NoteText::setColors(const QColor &base, const QColor &text)
{
    m_base = base;
    m_textColor = text;
    applyPalette(widget());
}

// ---- place and focus ----

void NoteText::setGeometry(const QRect &rect)
{
    widget()->setGeometry(rect);
}

QRect NoteText::geometry() const
{
    return widget()->geometry();
}

void NoteText::setFocus(Qt::FocusReason reason)
{
    if (m_editor) {
        m_editor->setFocus(reason);
        return;
    }
    // In an active window the view's focus-in makes the editor now.
    m_view->setFocus(reason);
    if (m_editor)
        return;
    m_editorOnceShown = true;
    if (m_view->hasBeenDrawn())
        viewDrawn();
}

void NoteText::viewDrawn()
{
    if (!m_editorOnceShown)
        return;
    m_editorOnceShown = false;
    // After the paint: the view's drawing reaches the screen first.
    QMetaObject::invokeMethod(this, [this] { editor(); }, Qt::QueuedConnection);
}

bool NoteText::hasFocus() const
{
    return m_editor && m_editor->hasFocus();
}
