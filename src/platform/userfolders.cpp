/*
 * Works out per-user folders purely from the strings passed in, reading neither the environment
 * nor the disk. A base folder counts only when it is an absolute path; otherwise the next choice
 * is tried.
 */
#include "platform/userfolders.h"

#include <QDir>

namespace UserFolders {

QStringList rescueFolders(const QString &xdgStateHome, const QString &home, const QString &tempDir, uint uid)
{
    QStringList folders;
    if (QDir::isAbsolutePath(xdgStateHome))
        folders.append(QDir::cleanPath(xdgStateHome + QStringLiteral("/pinvelo")));
    else if (QDir::isAbsolutePath(home))
        folders.append(QDir::cleanPath(home + QStringLiteral("/.local/state/pinvelo")));
    // Added whichever branch ran above: "/tmp" and uid 1000 give "/tmp/pinvelo-1000". With no
    // absolute path at all the list stays empty.
    if (QDir::isAbsolutePath(tempDir))
        folders.append(QDir::cleanPath(tempDir + QStringLiteral("/pinvelo-") + QString::number(uid)));
    return folders;
}

QString dataHome(const QString &xdgDataHome, const QString &home)
{
    if (QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share"));
    return QString();
}

QString programFolder(const QString &exeDir, const QString &systemDir, const QString &home)
{
    // Compared as cleaned text, so "/usr/bin/" equals "/usr/bin"; links are not resolved.
    if (systemDir.isEmpty() || !QDir::isAbsolutePath(home) || QDir::cleanPath(exeDir) != QDir::cleanPath(systemDir))
        return exeDir;
    return QDir::cleanPath(home + QStringLiteral("/.local/share/pinvelo"));
}

} // namespace UserFolders
