#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class NoteCollection;

// Watches the program's folder for what other programs (a synchronising
// tool keeping the notes in step with another machine, an editor) do to the
// note files while the program runs, and brings the note windows in line:
// a note without edits of its own shows its file's new text, or closes when
// its file is gone; a note file that appears opens in a window of its own.
// A note with edits keeps them; its store keeps both texts.
//
// The system's reports come in bursts (a tool writes a temporary file,
// renames it, sets its time): they are gathered for a quiet moment, never
// longer than a second, and the folder is looked at once for all of them.
// An idle program runs no timer: nothing is looked at without a report.
class FolderWatch : public QObject {
public:
    explicit FolderWatch(NoteCollection &notes);

    // Starts watching the program's folder (its note files and the folder).
    void start();

    // Looks at the folder now and acts on what changed; put off while a
    // modal box waits for an answer or the program is busy storing or
    // opening notes.
    void lookNow();

private:
    void changeReported();
    void watchNoteFiles();

    NoteCollection &m_notes;
    QFileSystemWatcher m_watcher;
    QTimer m_quiet; // a quiet moment after the last report
    QElapsedTimer m_firstUnhandled;
    bool m_looking = false;
};
