#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The desktop's Trash, laid out as the freedesktop.org trash rules say, so
// that a file manager lists what we put there and its "Restore" puts a file
// back where it was: the file in <trash>/files, and beside it in
// <trash>/info a "<name>.trashinfo" naming its original path and the time.
//
// A file on the same file system as the user's data folder goes to the home
// trash, <data home>/Trash; a file elsewhere to its file system's own trash,
// $topdir/.Trash/<uid> (made by an administrator, sticky, no link) or else
// $topdir/.Trash-<uid>. The file is only ever renamed, never copied: where
// no trash on its own file system will take it, it stays where it was and
// the caller decides.
//
// The toolkit has a move to the Trash of its own, but the one of our
// toolkit's version writes the original path unescaped (a folder named with
// a "%" or a space then restores elsewhere), and picks the trash by the
// file system of the home folder rather than of the data folder, so a
// program pointed at another data folder (a test) would still write into
// the user's real trash.
class Trash {
public:
    // dataHome: the user's data folder ($XDG_DATA_HOME, ~/.local/share), an
    // absolute path; it is made (0700) when missing.
    explicit Trash(QString dataHome) : m_dataHome(std::move(dataHome)) {}

    // Moves the file (absolute path) into the trash of its file system with
    // its info, deleted at the given local time. False, the file untouched,
    // when no trash can take it (none on that file system, a full disk, no
    // right to write there).
    bool take(const QString &path, const QDateTime &when) const;

    // The trash folder a file at this path goes to, made when missing;
    // empty when there is none.
    QString folderFor(const QString &path) const;

    // The info file's bytes for a file trashed from this absolute path.
    static QByteArray infoFor(const QString &path, const QDateTime &when);

private:
    QString m_dataHome;
};
