#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct AppState;

// File names are matched without regard to case, as the notes have always
// been: pinvl2.txt on disk is the file of PINVL2.TXT.

// True when an ordinary, non-hidden file matches the path. The last path
// component may hold the wildcards * and ?; a relative path is taken from
// the current folder. Folders, hidden files (name starting with "."),
// links to non-files and every failure answer false.
bool fileExists(const QString &path);

// True when the folder holds an entry of that name, without regard to
// case, whatever it is: a file, hidden or not, a folder, a link (one that
// leads nowhere too), a fifo. Such a name cannot be given to a new file.
// False when nothing has the name, and when the folder cannot be read.
bool nameTaken(const QString &path);

// The path of the file on disk whose name matches the path's last component
// without regard to case (the exact name is preferred); the path itself when
// no such file exists.
QString resolveFileName(const QString &path);

// The names (no folder) of the ordinary, non-hidden files of a folder that
// match a wildcard mask without regard to case, in the folder's own order.
QStringList listMatching(const QString &folder, const QString &mask);

// Makes the program's folder the current folder: without its trailing "/",
// except for the root, which stays "/". Returns false when the folder cannot
// be entered.
bool enterAppDir(const AppState &app);

// Replaces the file (resolved as resolveFileName does; through a link, the
// file it names) with the bytes, all or nothing, through
// platform/durablefile: a temporary file beside it, flushed to disk, renamed
// over the old one, and the folder flushed; the old file's mode is kept. A read-only existing file, a read-only or
// missing folder or a full disk is a failure that leaves the old file whole.
bool writeFileAtomically(const QString &path, const QByteArray &bytes);

// The name of the file that a replace by writeFileAtomically was writing
// when `name` is the name of its temporary file, exactly as
// platform/durablefile makes them: "." + the file's name + "." + eight lower-case hexadecimal
// digits + ".tmp" (.PINVL1.TXT.0a1b2c3d.tmp gives PINVL1.TXT). Empty
// for every other name.
QString temporaryFileTarget(const QString &name);

// Deletes the ordinary files of the folder (not links, not folders) that are
// temporary files of a replace, for a file that `wanted` accepts (it is given
// the file's name as temporaryFileTarget answers it). A replace that runs to
// its end leaves none: these are what a copy killed in the middle of a save
// left. Returns the names deleted.
QStringList removeTemporaryFiles(const QString &folder, const std::function<bool(const QString &target)> &wanted);

// Reads the whole file (resolved as resolveFileName does). False when it
// cannot be opened or read.
bool readWholeFile(const QString &path, QByteArray *bytes);

// Deletes the file (resolved as resolveFileName does).
bool deleteFile(const QString &path);

// Whether deleteFile would delete it: a file (or link) that is no folder,
// and not a read-only file.
bool mayDeleteFile(const QString &path);
