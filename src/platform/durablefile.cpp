#include "platform/durablefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DurableFile {
namespace {

// The temporary file of a replace: "." + name + "." + kTemporaryDigits
// lower-case hexadecimal digits + ".tmp". It starts with "." so that no
// listing of the notes ever sees it, even if we are killed before it is
// renamed or removed; temporaryTarget() reads the same form back.
constexpr int kTemporaryDigits = 8;
const QString kTemporaryEnd = QStringLiteral(".tmp");

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder of a path and its last component; an empty folder is the
// current one.
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isLowerHex(QStringView text)
{
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// No write permission bit for anyone: the read-only mark of a note.
bool isReadOnlyMode(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Whether the file under the name may be replaced, and the mode its new
// version keeps: 0 with *keep unset when nothing has the name yet.
int checkReplaceable(const QByteArray &target, bool *exists, mode_t *keep)
{
    struct stat st;
    if (::stat(target.constData(), &st) != 0) {
        *exists = false;
        return errno == ENOENT ? 0 : errno;
    }
    *exists = true;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EEXIST;
    if (isReadOnlyMode(st.st_mode))
        return EACCES;
    if (::access(target.constData(), W_OK) != 0)
        return errno;
    *keep = st.st_mode & 07777;
    return 0;
}

// Opens a temporary file of a fresh name beside the target.
int createTemporary(const QString &folder, const QString &name, mode_t mode, QByteArray *tmpPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString digits = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), kTemporaryDigits, 16,
                                                         QLatin1Char('0'));
        *tmpPath = nativePath(joinPath(folder, QLatin1Char('.') + name + QLatin1Char('.') + digits + kTemporaryEnd));
        const int fd = ::open(tmpPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes, flushes and closes; 0 or the first error. close() can be the
// first to report a full disk on some file systems.
int fillAndClose(int fd, const QByteArray &bytes, bool setMode, mode_t mode)
{
    int error = writeAll(fd, bytes);
    if (error == 0 && setMode && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0)
        error = flush(fd);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// Gives the file a name nothing has yet: EEXIST when something has it,
// whatever it is (a link too). Where the file system cannot refuse to
// replace in a rename, a hard link does the same; the caller removes the
// temporary name either way.
int renameExclusively(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    return ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that takes nothing and says nothing would loop for ever.
        if (written == 0)
            return EIO;
        data += written;
        left -= written;
    }
    return 0;
}

int flush(int fd)
{
    if (::fsync(fd) == 0 || errno == EINVAL)
        return 0;
    return errno;
}

int flushFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = flush(fd);
    ::close(fd);
    return error;
}

Replacement::Replacement(const QString &target, const QByteArray &bytes, mode_t newFileMode)
    : m_target(target), m_folder(folderOf(target))
{
    const QString name = nameOf(target);
    if (name.isEmpty()) {
        m_error = EISDIR;
        return;
    }
    bool exists = false;
    mode_t keep = 0;
    if ((m_error = checkReplaceable(nativePath(target), &exists, &keep)) != 0)
        return;
    const int fd = createTemporary(m_folder, name, newFileMode, &m_temporary);
    if (fd < 0) {
        m_error = errno;
        m_temporary.clear();
        return;
    }
    if ((m_error = fillAndClose(fd, bytes, exists, keep)) != 0)
        discard();
}

Replacement::~Replacement()
{
    discard();
}

int Replacement::moveIntoPlace()
{
    if (m_error != 0)
        return m_error;
    if (::rename(m_temporary.constData(), nativePath(m_target).constData()) != 0) {
        m_error = errno;
        discard();
        return m_error;
    }
    m_temporary.clear();
    return 0;
}

int Replacement::publish()
{
    if (const int error = moveIntoPlace())
        return error;
    // The file is in place by now; a file system that cannot flush a folder
    // (some network ones) gives no better place to go back to.
    flushFolder(m_folder);
    return 0;
}

void Replacement::discard()
{
    if (m_temporary.isEmpty())
        return;
    ::unlink(m_temporary.constData());
    m_temporary.clear();
}

int replace(const QString &target, const QByteArray &bytes, mode_t newFileMode)
{
    Replacement replacement(target, bytes, newFileMode);
    return replacement.publish();
}

int createPrivate(const QString &path, const QByteArray &bytes)
{
    // Written whole beside it first, then given its name: a file made under
    // its name and then written would, after a power cut, be there empty.
    const QString folder = folderOf(path);
    QByteArray temporary;
    const int fd = createTemporary(folder, nameOf(path), kPrivateMode, &temporary);
    if (fd < 0)
        return errno;
    int error = fillAndClose(fd, bytes, false, 0);
    if (error == 0)
        error = renameExclusively(temporary, nativePath(path));
    ::unlink(temporary.constData());
    if (error != 0)
        return error;
    if ((error = flushFolder(folder)) != 0)
        reportFailure(QStringLiteral("the folder ") + folder + QStringLiteral(" could not be flushed to disk: ")
                      + errorText(error));
    return 0;
}

QString temporaryTarget(const QString &name)
{
    // "." + at least one character + "." + the digits + ".tmp"
    const qsizetype tail = 1 + kTemporaryDigits + kTemporaryEnd.size();
    if (name.size() < 1 + 1 + tail || !name.startsWith(QLatin1Char('.')) || !name.endsWith(kTemporaryEnd))
        return QString();
    const qsizetype dot = name.size() - tail;
    if (name.at(dot) != QLatin1Char('.') || !isLowerHex(QStringView(name).mid(dot + 1, kTemporaryDigits)))
        return QString();
    return name.mid(1, dot - 1);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void reportFailure(const QString &line)
{
    std::fprintf(stderr, "pinvelo: %s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace DurableFile
