#include "store/privatefiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool makeOwnFolder(const QString &folder, QString *why)
{
    const QByteArray native = QFile::encodeName(folder);
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native.at(i) != '/')
            continue;
        const QByteArray part = native.left(i);
        struct stat st {};
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST
            && !(::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode))) {
            *why = QString::fromLocal8Bit(part) + QStringLiteral(": ") + errnoText();
            return false;
        }
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        *why = errnoText();
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("not a folder");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *why = QStringLiteral("the folder belongs to another user");
        return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
