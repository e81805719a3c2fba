#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct AppState;
class FicheView;

// When the program must end while a note's text cannot be stored in its note
// file (a read-only folder, a full disk), the text goes to a rescue file in
// one of the user's own folders (Platform::rescueFolders) rather than being
// lost, and the next start tells the user where it is.

// The file name a rescue starts from, before ".txt": the note's file name
// when the window owns a note number, else its caption; then "-" and the
// date and time, PINVL3.TXT-20261213-184501. A "/" (which no file name
// may hold) becomes "_".
QString rescueStem(const FicheView &window, const QDateTime &when);

// Writes the note's text, as its note file would hold it (lines ended by
// CR LF, one CR LF after the last) but in UTF-8, to a new file in the first
// rescue folder that takes it. A folder is made when missing, private to the
// user (0700); the file never replaces an earlier one (a second rescue in the
// same second gets "-2", "-3" before ".txt"); file and folder are flushed to
// disk. Never asks anything. Returns the file's path, or an empty text when
// no folder took it; each failure is told on the program's log.
QString rescueNoteText(AppState &app, const FicheView &window);

// Tells the user, in one message, which rescued texts wait in the rescue
// folders and where, leaving out those told of at an earlier start; a hidden
// list in each folder remembers what has been told. Nothing to tell, nothing
// shown.
void announceRescuedTexts(AppState &app);

// The name of that list, in each rescue folder.
QString rescueToldListName();
