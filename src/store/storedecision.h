#pragma once

#include <QString>

#include <functional>

class NoteFile;

// What storing a note means, decided apart from doing it: closing a note
// window and "save now" both ask here and then do what the answer says, so
// a rule about when a note is written, erased or kept twice is made once.

// What became of the note's file elsewhere since this window last read or
// wrote it.
enum class Elsewhere {
    Unchanged, // as this window left it, or never read nor written by it
    Changed,   // another program changed or replaced it
    Gone,      // another program deleted it (nothing is there, or no file)
};

enum class StoreAction {
    Nothing,             // already handled: stored or erased by an earlier close
    MarkClean,           // nothing to keep: an empty new note, or an unreadable file left empty
    Erase,               // a numbered note emptied: its file and its section go
    KeepChanged,         // emptied, but its file was changed elsewhere: it stays, the user is told
    KeepBoth,            // edited, and its file changed elsewhere: the text goes under a new number
    WriteSection,        // a numbered note not edited: only its section is written
    Write,               // a numbered note edited: its text, then its section
    WriteUnderNewNumber, // text with no number (a new note, a copy, an unreadable file's window)
};

// Whether the text counts as empty: nothing once leading and trailing
// spaces (U+0020 only) are removed.
bool isEmptyNoteText(const QString &text);

// Decides from the note's file, its text and its dirty flag. `elsewhere` is
// asked only where the answer depends on it (an emptied note, an edited
// one): it reads the whole file, which an unedited note need not pay.
StoreAction decideStore(const NoteFile &file, const QString &text, bool dirty,
                        const std::function<Elsewhere()> &elsewhere);

// The action's name, for tests and messages to the developer.
const char *storeActionName(StoreAction action);
