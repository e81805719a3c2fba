#pragma once

#include "shell/fileidentity.h"
#include "store/fichesettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One entry of the typing journal: what a note window held that was not yet
// stored, with all that a later start needs to put it back where it
// belongs. The note's text is kept whole, in UTF-8, so that any character
// typed comes back as it was.
struct JournalEntry {
    QString notesFolder;   // the program's folder the note belongs to
    QString tag;           // the window's Tag: "" for a new note, else its number as written (" 3", "007")
    QString copyPath;      // the copy of a note file the window showed, if any
    FileIdentity identity; // the note's file as the window last read or wrote it
    QDateTime written;     // when the entry was made (kept to the millisecond, in UTC)
    FicheSettingsValues look; // place, size, font, colours and modes of the window
    QString text;          // the note's text, CR LF at each line end

    bool isNewNote() const;
    bool operator==(const JournalEntry &) const = default;
};

// The bytes of an entry's file. The first line carries a checksum of all
// that follows it, so that a damaged file is never read as a note's text.
QByteArray encodeJournalEntry(const JournalEntry &entry);

// The entry those bytes hold; nothing when they are not a whole, intact
// entry (truncated, altered, of another format).
std::optional<JournalEntry> decodeJournalEntry(const QByteArray &bytes);
