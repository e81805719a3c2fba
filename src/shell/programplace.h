#pragma once

#include <QString>

class Platform;

// Where the program lies, found once before its first window and the same
// for the whole run: its folder, which holds the notes, its base name, and
// the two files named after it beside it.
class ProgramPlace {
public:
    // The folder gains a final "/" when it has none (so "" is the root).
    ProgramPlace(const QString &folder, const QString &baseName, const QString &helpFile = QString());

    // The program's folder, always ending in "/".
    const QString &folder() const { return m_folder; }
    const QString &baseName() const { return m_baseName; }
    // The folder, the base name, ".INI".
    QString settingsPath() const;
    // The folder, the base name, ".HLP" when that file was there; else empty.
    const QString &helpFile() const { return m_helpFile; }

private:
    QString m_folder;
    QString m_baseName;
    QString m_helpFile;
};

// The executable's folder and base name, and the help file when one lies
// beside it.
ProgramPlace locateProgram(const Platform &platform);
