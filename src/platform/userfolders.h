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

} // namespace UserFolders
