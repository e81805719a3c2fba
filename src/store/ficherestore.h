#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

struct AppState;
class FicheFactory;
class FicheView;

// Reopening notes from their files. Nothing here shows a window, gives the
// focus or lets events run: the windows made are handed back, in the order
// of the file list, for their owner to show. A window closed meanwhile
// leaves a null pointer behind.
using MadeFiches = QList<QPointer<QWidget>>;

// At start-up: the first of the listed files (listFicheFiles) into the
// start-up window (captioned already), each further file into a new window from `factory`.
// Returns the further windows (none when at most one file was listed).
MadeFiches restoreFiches(AppState &app, const QStringList &files, FicheView &startup, FicheFactory &factory);

// Whether some note file has no open window showing it.
bool closedFichesToReload(AppState &app, const FicheFactory &fiches);

// Lists the folder again and reopens the note files that no open window
// shows, each in a new window from `factory`.
MadeFiches reopenClosedFiches(AppState &app, FicheFactory &factory);

// The names, in upper case, of the note files (and copies of note files)
// that open windows show.
QStringList shownFicheFiles(const FicheFactory &fiches);

// Opens the named files of the program's folder (names without a folder),
// each in a new window from `factory`, as the reload opens a closed note.
MadeFiches openFichesInNewWindows(AppState &app, FicheFactory &factory, const QStringList &names);

// The open note windows that own a note number, or show a copy of a note
// file.
int countOpenFiches(const FicheFactory &fiches);
