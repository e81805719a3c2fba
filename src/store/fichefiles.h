#pragma once

#include <QString>
#include <QStringList>

struct FileIdentity;

struct AppState;
class FicheView;
class NoteFile;

// The note files of the program's folder (store/notefile.h spells their
// names), each holding the note's text followed by CR LF.

// The number of note files in the program's folder.
int countFicheFiles(AppState &app);

// The names of the note files in the program's folder as the folder holds
// them, in note-number order; empty when it holds none.
QStringList listFicheFiles(AppState &app);

// The same names in upper case.
QStringList listFicheFilesUpper(AppState &app);

// Deletes the temporary files that a copy killed in the middle of storing a
// note or the settings file left in the program's folder: those of the note
// files' names and of the settings file's name, in any letter case, and
// nothing else. Returns the names deleted.
QStringList removeStaleTemporaries(const AppState &app);

// Writes the window's text and CR LF to the note file and clears its dirty
// flag; the window then stands for that file. On failure: default pointer,
// then the warning "Erreur lors de la tentative de fermeture du fichier " +
// path + "."; the file keeps its previous content and the window the file it
// stood for. Returns whether it was written.
bool writeFicheText(AppState &app, FicheView &window, const NoteFile &file);
// The same, leaving the dirty flag as it is: clearing it tells the typing
// journal that the note is stored, and the journal's entry holds the note's
// section (place, size, look) as well as its text, so a store says so only
// once the section is written too.
bool writeFicheTextUnsettled(AppState &app, FicheView &window, const NoteFile &file);

// The note file's text as readFicheText takes it, and what the file was when
// read, without any message: for a look at a file another program changes.
// False when there is no readable file; *identity then tells what is there.
bool readFicheFileQuietly(const QString &path, QString *text, FileIdentity *identity);

// Remembers what the note file is now that this program has read or written
// it, in the window (when given) and among the files the program knows.
void rememberFicheFile(AppState &app, FicheView *window, const QString &path, const FileIdentity &identity);

// Forgets a note file this program has deleted.
void forgetFicheFile(AppState &app, const QString &path);

// Reads the note file the target stands for into its text and clears its
// dirty flag; the final CR LF that writeFicheText adds is dropped. On
// failure: default pointer, then "Erreur lors de la tentative d'ouverture du
// fichier " + path + "." and the target keeps its text and dirty flag.
// Returns whether it was read.
bool readFicheText(AppState &app, FicheView &target);
