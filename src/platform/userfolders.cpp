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
    if (QDir::isAbsolutePath(tempDir))
        folders.append(QDir::cleanPath(tempDir + QStringLiteral("/pinvelo-") + QString::number(uid)));
    return folders;
}

} // namespace UserFolders
