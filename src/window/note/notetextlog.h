#pragma once

#include "text/textedits.h"
#include "text/textsnapshot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QTextDocument;

// Follows the changes of an editor's document, so that its text can be
// handed to the journal's thread without a copy of the whole of it: a
// copy of a long note holds the interface for tens of milliseconds, its
// last keys cost nothing. The text made on the other thread comes back as
// the log's new start, so the log stays a few edits long.
//
// Only the document's own changes are followed: the owner says when it sets
// the whole text. The log checks its length against the document's at each
// snapshot and starts again from a whole copy when they differ.
class NoteTextLog : public QObject {
    Q_OBJECT

public:
    explicit NoteTextLog(QObject *parent = nullptr) : QObject(parent) {}

    // Follows `document` from now on; its text is `text` (see
    // TextSnapshot::base for `isPlain`).
    void follow(QTextDocument *document, const QString &text, bool isPlain);
    // The owner is about to set the whole text: the document's change is
    // not an edit. `restart` ends the pause with the text just set.
    void pause() { m_paused = true; }
    void restart(const QString &text, bool isPlain);

    // The text as it is now, as a start and the edits since.
    TextSnapshot snapshot();
    // The text a snapshot made: it becomes the start of the log when no
    // newer start came meanwhile.
    void rebase(const TextSnapshot &taken, const QString &plain);
    // Forgets the start and the edits: the next snapshot copies the text.
    void drop();

    // Past so many edits without a rebase (no one takes snapshots), the log
    // drops itself rather than grow.
    static constexpr qsizetype kMostEdits = 4096;

private:
    void contentsChange(int position, int removed, int added);
    void startFrom(const QString &text, bool isPlain, qsizetype length);
    qsizetype documentLength() const;

    QTextDocument *m_document = nullptr;
    bool m_valid = false;
    bool m_paused = false;
    QString m_base;
    bool m_baseIsPlain = true;
    // Edits already in a snapshot (never folded into again), then the newer.
    QList<TextEdit> m_taken;
    QList<TextEdit> m_pending;
    qsizetype m_length = 0;
    quint64 m_epoch = 0;
    quint64 m_baseSeq = 0; // edits since the log began that the start holds
};
