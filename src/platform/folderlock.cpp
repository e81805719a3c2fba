#include "platform/folderlock.h"

#include <QLockFile>
#include <QSysInfo>

namespace FolderLock {

QString fileName(const QString &baseName)
{
    return QStringLiteral(".") + baseName + QStringLiteral(".lock");
}

namespace {

// Whether the lock file names another machine as its holder.
bool writtenElsewhere(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host;
    QString appName;
    if (!lock.getLockInfo(&pid, &host, &appName))
        return false;
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}

} // namespace

Outcome take(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Outcome::Taken;
    if (lock.error() != QLockFile::LockFailedError)
        return Outcome::Unusable;
    // Removing it fails while a process of this machine holds it open and
    // locked, so a copy running here is never pushed out.
    if (writtenElsewhere(lock) && lock.removeStaleLockFile() && lock.tryLock(0))
        return Outcome::Taken;
    return Outcome::HeldHere;
}

} // namespace FolderLock
