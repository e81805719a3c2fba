/*
 * Builds the paths of the files beside the executable from its folder and base name.
 */
#include "shell/programplace.h"

#include "platform/platform.h"
#include "shell/filehelpers.h"

ProgramPlace::ProgramPlace(const QString &folder, const QString &baseName, const QString &helpFile)
    : m_folder(folder), m_baseName(baseName), m_helpFile(helpFile)
{
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString ProgramPlace::settingsPath() const
{
    return m_folder + m_baseName + QStringLiteral(".INI");
}

ProgramPlace locateProgram(const Platform &platform)
{
    // Built first without help so that the folder has its final "/" before the name is joined to
    // it. The test ignores case, so the stored path may differ in case from the name on disk.
    const ProgramPlace found(platform.executableDir(), platform.executableBaseName());
    const QString help = found.folder() + found.baseName() + QStringLiteral(".HLP");
    if (!fileExists(help))
        return found;
    return ProgramPlace(found.folder(), found.baseName(), help);
}
