#pragma once

#include "shell/fileidentity.h"

#include <QString>
#include <QStringList>

struct AppState;
class FicheFactory;
class FicheView;

// What another program (a synchronising tool, an editor) has done to the
// note files while the program runs, as the folder's watch asks it. Nothing
// here shows a message: these looks happen unasked, and a file that goes
// away under them is an answer, not a failure.

// The path of the file a note window shows (its number's file, or the copy
// it opened); empty for a window that shows none.
QString shownFilePath(const AppState &app, const FicheView &window);

struct FicheFileLook {
    enum class State {
        Same,    // what the window last read or wrote (or no file to look at)
        Changed, // other bytes: `text` and `identity` hold them
        Gone,    // deleted, or something else than a file is there now
    };
    State state = State::Same;
    QString text;
    FileIdentity identity;
};

// Looks at the file the window shows. The file system's answer alone tells
// that an untouched file is the same; a file it tells changed is read (again
// while it changes under the read) and compared by its bytes, so that a file
// put back with the same bytes is the same.
FicheFileLook lookAtShownFile(AppState &app, FicheView &window);

// Puts the text another program wrote into the window, as read: the window
// shows that file as it is now, with no edit of its own.
void takeShownFile(AppState &app, FicheView &window, const FicheFileLook &look);

// The note files (and copies) of the folder that no window shows and that
// are not what this program last read or wrote of them: files another
// program made or changed. A note this program stored and closed is not
// among them until another program changes it.
QStringList appearedFicheFiles(AppState &app, const FicheFactory &fiches);
