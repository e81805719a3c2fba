#include "store/privatefiles.h"

#include "platform/durablefile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool makeOwnFolder(const QString &folder, QString *why)
{
    const QByteArray native = QFile::encodeName(folder);
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native.at(i) != '/')
            continue;
        const QByteArray part = native.left(i);
        struct stat st {};
        if (::mkdir(part.constData(), 0700) == 0) {
            // A folder made is a name in its parent: until the parent is
            // flushed, a power cut may take the folder away with every
            // entry flushed into it since.
            DurableFile::flushFolder(QFile::decodeName(part.left(part.lastIndexOf('/') + 1)));
            continue;
        }
        if (errno != EEXIST && !(::stat(part.constData(), &st) == 0 && S_ISDIR(st.st_mode))) {
            *why = QString::fromLocal8Bit(part) + QStringLiteral(": ") + DurableFile::errorText(errno);
            return false;
        }
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        *why = DurableFile::errorText(errno);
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
