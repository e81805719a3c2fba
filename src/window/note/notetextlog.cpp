/*
 * Keeps a document's text as a base string and the edits made since. contentsChange adds to
 * m_pending; snapshot moves those edits to m_taken and hands them out with the base; rebase later
 * puts a newer base in and removes the edits it covers. After a drop, or when the lengths
 * disagree, snapshot starts over from the whole document.
 */
#include "window/note/notetextlog.h"

#include "window/note/notetext.h"

#include <QTextCursor>
#include <QTextDocument>

void NoteTextLog::follow(QTextDocument *document, const QString &text, bool isPlain)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    connect(document, &QTextDocument::contentsChange, this, &NoteTextLog::contentsChange);
    connect(document, &QObject::destroyed, this, [this] {
        m_document = nullptr;
        drop();
    });
    restart(text, isPlain);
}

void NoteTextLog::restart(const QString &text, bool isPlain)
{
    m_paused = false;
    // The length comes from the document, which must already hold the text: "ab", CR LF, "cd" is 6
    // characters in the string but 5 in the document.
    startFrom(text, isPlain, documentLength());
}

void NoteTextLog::startFrom(const QString &text, bool isPlain, qsizetype length)
{
    m_valid = true;
    m_base = text;
    m_baseIsPlain = isPlain;
    m_taken.clear();
    m_pending.clear();
    m_length = length;
    ++m_epoch;
    m_baseSeq = 0;
}

void NoteTextLog::drop()
{
    m_valid = false;
    m_base = QString();
    m_taken.clear();
    m_pending.clear();
}

qsizetype NoteTextLog::documentLength() const
{
    // The document counts the paragraph mark after its last block too.
    return m_document ? m_document->characterCount() - 1 : 0;
}

void NoteTextLog::contentsChange(int position, int removed, int added)
{
    if (m_paused || !m_valid)
        return;
    // The document may count its last paragraph mark in a change; the text
    // has none, so both counts stop at the text's end.
    const qsizetype length = documentLength();
    if (position < 0 || position > m_length || position > length) {
        drop();
        return;
    }
    // With "abc" replaced by "hi", a change reported at 0 as 4 removed and 3 added is cut to 3 and
    // 2, and m_length goes from 3 to 2.
    const qsizetype gone = qMin<qsizetype>(removed, m_length - position);
    const qsizetype come = qMin<qsizetype>(added, length - position);
    TextEdit edit{position, gone, QString()};
    if (come > 0) {
        QTextCursor cursor(m_document);
        cursor.setPosition(position);
        cursor.setPosition(int(position + come), QTextCursor::KeepAnchor);
        edit.added = cursor.selectedText();
    }
    m_length += come - gone;
    appendEdit(m_pending, std::move(edit));
    if (m_taken.size() + m_pending.size() > kMostEdits)
        drop();
}

TextSnapshot NoteTextLog::snapshot()
{
    const qsizetype length = documentLength();
    if (!m_valid || m_length != length) {
        // A copy of the whole text, once; the log goes on from it.
        const QString whole = m_document ? m_document->toRawText() : QString();
        startFrom(whole, true, whole.size());
    }
    m_taken += std::exchange(m_pending, {});
    return TextSnapshot{m_base, m_baseIsPlain, m_taken, m_length, m_epoch, m_baseSeq + quint64(m_taken.size())};
}

void NoteTextLog::rebase(const TextSnapshot &taken, const QString &plain)
{
    // A new epoch means the log restarted after that snapshot; an upTo not past m_baseSeq brings
    // nothing newer than the present base.
    if (!m_valid || taken.epoch != m_epoch || taken.upTo <= m_baseSeq)
        return;
    // With m_baseSeq 10 and 7 edits taken, a text made up to 15 removes the first 5 and leaves 2
    // to apply to it.
    m_taken.remove(0, qsizetype(taken.upTo - m_baseSeq));
    m_baseSeq = taken.upTo;
    m_base = plain;
    m_baseIsPlain = true;
}
