#pragma once

#include <QString>
#include <QStringList>

// Where a user's own program state lives on this desktop, after the XDG base
// directory rules: $XDG_STATE_HOME when it is an absolute path, otherwise
// ~/.local/state.
namespace UserFolders {

// The folders for rescued note texts, first choice first: "pinvelo" in the
// user's state folder, then "pinvelo-<uid>" in the temporary folder (for a
// home that cannot be written). An empty or relative XDG_STATE_HOME is
// ignored, as the rules ask; without a home either, only the second is left.
QStringList rescueFolders(const QString &xdgStateHome, const QString &home, const QString &tempDir, uint uid);

// The user's data folder, which holds the desktop's Trash: $XDG_DATA_HOME
// when it is an absolute path, otherwise ~/.local/share; empty without
// either.
QString dataHome(const QString &xdgDataHome, const QString &home);

// The program's folder, which holds the notes, for an executable lying in
// exeDir: that folder itself, except for the packaged program in systemDir,
// a folder no user writes and every user shares. Its notes are each user's,
// in ~/.local/share/pinvelo, where the program installed from source keeps
// them too, so that going from one install to the other never moves a note
// (for the same reason XDG_DATA_HOME is not followed). An empty systemDir
// (every build but the package's) or a home that is not an absolute path
// leaves the executable's folder.
QString programFolder(const QString &exeDir, const QString &systemDir, const QString &home);

} // namespace UserFolders
