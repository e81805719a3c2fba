#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

struct AppState;
class FicheFactory;
class FicheView;
class Journal;

// Bringing back, at start-up, the text that a program which died (killed,
// crashed, its display gone) had not stored: every entry its journal holds.
// Nothing here shows a window or a message: the windows filled or made are
// handed back with what to tell the user.
struct JournalRecovery {
    struct Brought {
        QPointer<QWidget> window; // the note window that now holds the text
        QString entryName;        // the entry it came from
        QString description;      // how the message names it
    };
    QList<Brought> brought;
    QList<QPointer<QWidget>> made; // new windows, not shown yet
    QStringList keptAside;         // entries that could not be read, where they now are

    bool hasNews() const { return !brought.isEmpty() || !keptAside.isEmpty(); }
};

// Applies every entry of the journal to the open note windows, in the order
// they were written:
// - a note open in a window gets the entry's text, marked edited, so that
//   closing it stores it under the usual rules; when its file was changed
//   elsewhere since the entry's identity, the window keeps that identity, so
//   its store keeps both texts;
// - a new note, or a note whose file is gone, opens in a new note window
//   (`emptyStartup`, when given, takes the first of them) with the entry's
//   place and look;
// - an entry equal to what is stored, or holding nothing to bring back, is
//   removed silently;
// - an entry that cannot be read is moved aside and listed;
// - an entry of another notes folder is left alone.
// Entries brought back stay in the journal until their note is stored.
JournalRecovery recoverJournal(AppState &app, Journal &journal, FicheView *emptyStartup, FicheFactory &factory);

// The one message that tells what was brought back, in French.
QString journalRecoveryMessage(const JournalRecovery &recovery);
