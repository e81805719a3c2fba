#pragma once

#include <QString>
#include <QStringList>

struct AppState;
class FicheView;

// The note files: "PINVL" + number + ".TXT" in the program's folder, each
// holding the note's text followed by CR LF.

// The search mask of the note files.
QString ficheMask();

// The note number of a file name: the text after the five-letter prefix up
// to the first ".", trimmed. "PINVL007.TXT" gives "007".
QString ficheNumberOfName(const QString &fileName);

// The number of note files in the program's folder.
int countFicheFiles(AppState &app);

// Sets filesListed and filesFound and fills ficheFileList with the names as
// the folder holds them, in note-number order.
void listFicheFiles(AppState &app);

// Fills ficheFileList with the names in upper case; sets no flag, and keeps
// the previous list when there is no note file.
void listFicheFilesUpper(AppState &app);

// Deletes the temporary files that a copy killed in the middle of storing a
// note or the settings file left in the program's folder: those of the note
// files' names and of the settings file's name, in any letter case, and
// nothing else. Returns the names deleted.
QStringList removeStaleTemporaries(const AppState &app);

// Writes the window's text and CR LF to the file at the path and clears its
// dirty flag. On failure: default pointer, then the warning
// "Erreur lors de la tentative de fermeture du fichier " + path + "." and
// the file keeps its previous content. Returns whether it was written.
bool writeFicheText(AppState &app, FicheView &window, const QString &path);

// Reads the file at the path into the target's text and clears its dirty
// flag; the final CR LF that writeFicheText adds is dropped. On failure: default pointer, then "Erreur lors de la tentative d'ouverture du
// fichier " + path + "." and the target keeps its text and dirty flag.
// Returns whether it was read.
bool readFicheText(AppState &app, const QString &path, FicheView &target);
