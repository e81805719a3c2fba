#include "platform/outputfile.h"

#include "platform/durablefile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {


// Another kind of entry under the file's name: an error number that says
// so, or 0 when the name is free or holds an ordinary file.
int entryInTheWay(const QByteArray &native)
{
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // A fifo would hold the write until someone reads it; a device is not
    // where a page goes.
    return S_ISREG(st.st_mode) ? 0 : EEXIST;
}

} // namespace

bool writeOutputFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QByteArray native = QFile::encodeName(path);
    if (const int error = entryInTheWay(native)) {
        *reason = writeFailureReason(error);
        return false;
    }
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = writeFailureReason(errno);
        return false;
    }
    int error = DurableFile::writeAll(fd, bytes);
    // A full disk may only show when the data reaches it.
    if (error == 0)
        error = DurableFile::flush(fd);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        // Half a document is no document: what was written goes.
        ::unlink(native.constData());
        *reason = writeFailureReason(error);
        return false;
    }
    return true;
}

QString writeFailureReason(int error)
{
    switch (error) {
    case EISDIR:
        return QStringLiteral("un dossier porte ce nom");
    case EEXIST:
        return QStringLiteral("un élément qui n'est pas un fichier porte ce nom");
    case EROFS:
        return QStringLiteral("le dossier est en lecture seule");
    case EACCES:
    case EPERM:
        return QStringLiteral("l'accès est refusé");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("le disque est plein");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("le dossier n'existe pas");
    case ENAMETOOLONG:
        return QStringLiteral("le nom est trop long");
    case EIO:
        return QStringLiteral("le disque ne répond pas");
    default:
        return QStringLiteral("le système a refusé l'écriture (erreur %1)").arg(error);
    }
}
