#include "platform/trash.h"

#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder and its missing parents, each new one the user's alone.
bool makeFolders(const QString &folder)
{
    struct stat st;
    if (::stat(native(folder).constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const QString parent = QFileInfo(folder).path();
    if (parent != folder && !makeFolders(parent))
        return false;
    return ::mkdir(native(folder).constData(), 0700) == 0 || errno == EEXIST;
}

// A trash folder made when missing, and one we may put the user's files in:
// a real folder (no link that would lead them elsewhere), the user's own.
bool ownTrashFolder(const QString &folder)
{
    ::mkdir(native(folder).constData(), 0700);
    struct stat st;
    return ::lstat(native(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool deviceOf(const QString &path, dev_t *device)
{
    struct stat st;
    if (::stat(native(path).constData(), &st) != 0)
        return false;
    *device = st.st_dev;
    return true;
}

// The top folder of the file system holding the folder: its highest
// ancestor on the same device.
QString topFolderOf(const QString &folder, dev_t device)
{
    QString top = folder;
    dev_t d = 0;
    for (QString up = QFileInfo(top).path(); up != top && deviceOf(up, &d) && d == device;
         up = QFileInfo(top).path())
        top = up;
    return top;
}

// The file system's own trash: the administrator's shared $topdir/.Trash
// (sticky, not a link) with a folder for each user, or else the user's
// $topdir/.Trash-<uid>.
QString topTrashFolder(const QString &top)
{
    const QString uid = QString::number(::geteuid());
    const QString base = top == QStringLiteral("/") ? QString() : top;
    const QString shared = base + QStringLiteral("/.Trash");
    struct stat st;
    if (::lstat(native(shared).constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        if (ownTrashFolder(mine))
            return mine;
    }
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    return ownTrashFolder(own) ? own : QString();
}

// The name the file takes in the trash: its own, or when a file of that name
// is there already, the number before its extension ("PINVL1.2.TXT").
QString candidateName(const QString &name, int n)
{
    if (n == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return name + QLatin1Char('.') + QString::number(n);
    return name.left(dot) + QLatin1Char('.') + QString::number(n) + name.mid(dot);
}

// The info file, created under a name no other trashing took (the rules'
// way of keeping two programs from trashing into one name), written whole
// and flushed before the file moves, so that a file in the trash never
// lacks the path that restores it. Returns the name taken, empty on failure.
QString writeInfo(const QString &trash, const QString &fileName, const QByteArray &info)
{
    for (int n = 1; n < 10000; ++n) {
        const QString name = candidateName(fileName, n);
        // Any entry there takes the name, a link that leads nowhere too.
        struct stat st;
        if (::lstat(native(trash + QStringLiteral("/files/") + name).constData(), &st) == 0)
            continue;
        const QByteArray infoPath = native(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return QString();
        }
        const bool written = DurableFile::writeAll(fd, info) == 0 && DurableFile::flush(fd) == 0;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return QString();
        }
        return name;
    }
    return QString();
}

// Renames without ever replacing a file already at the target.
bool renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot promise it: a name checked free just before.
    struct stat st;
    return ::lstat(to.constData(), &st) != 0 && ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

QByteArray Trash::infoFor(const QString &path, const QDateTime &when)
{
    // The path's bytes as the file system holds them, escaped as in URLs;
    // the date in local time, as the rules write it.
    return QByteArrayLiteral("[Trash Info]\nPath=") + native(path).toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=") + when.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1()
        + '\n';
}

QString Trash::folderFor(const QString &path) const
{
    const QString folder = QFileInfo(path).path();
    dev_t fileDevice = 0;
    dev_t homeDevice = 0;
    // Without a data folder there is no telling which trash is the home
    // one: none is used rather than one the user would not look in.
    if (!deviceOf(folder, &fileDevice) || !QDir::isAbsolutePath(m_dataHome) || !makeFolders(m_dataHome)
        || !deviceOf(m_dataHome, &homeDevice))
        return QString();
    if (homeDevice != fileDevice)
        return topTrashFolder(topFolderOf(folder, fileDevice));
    const QString home = QDir::cleanPath(m_dataHome) + QStringLiteral("/Trash");
    return ownTrashFolder(home) ? home : QString();
}

bool Trash::take(const QString &path, const QDateTime &when) const
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString trash = folderFor(absolute);
    if (trash.isEmpty() || !ownTrashFolder(trash + QStringLiteral("/files"))
        || !ownTrashFolder(trash + QStringLiteral("/info")))
        return false;
    const QString name = writeInfo(trash, QFileInfo(absolute).fileName(), infoFor(absolute, when));
    if (name.isEmpty())
        return false;
    // The info file's name is on the disk before the note moves, so a file
    // in the trash never lacks the path that restores it; the move itself,
    // once on the disk, leaves the note in the trash, and undone by a power
    // cut, leaves it where it was: either way it is somewhere.
    DurableFile::flushFolder(trash + QStringLiteral("/info"));
    if (renameNoReplace(native(absolute), native(trash + QStringLiteral("/files/") + name))) {
        DurableFile::flushFolder(trash + QStringLiteral("/files"));
        DurableFile::flushFolder(QFileInfo(absolute).path());
        return true;
    }
    ::unlink(native(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo")).constData());
    return false;
}
