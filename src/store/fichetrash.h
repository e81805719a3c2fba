#pragma once

#include <QString>

struct AppState;

// Takes a note's file away when its note is destroyed or emptied and closed:
// into the desktop's Trash, so that a file manager's "Restore" brings it back
// into the notes folder (where the running program opens it, as any note
// file that appears); where no trash will take it, deleted as it always was.
// The file is resolved without regard to case, and a file deleteFile would
// refuse (a read-only note) is refused here too. Returns whether it is gone.
bool discardFicheFile(AppState &app, const QString &path);
