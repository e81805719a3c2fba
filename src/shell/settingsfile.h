#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The settings file: where it lies, and the copies of it kept in memory
// while many notes read or write their sections together (IniWriteBatch,
// IniReadCache). Only the settings-file access (iniaccess.cpp) looks inside.
class SettingsFile {
public:
    explicit SettingsFile(const QString &path) : m_path(path) {}
    QString path() const { return m_path; }

private:
    friend class SettingsFileAccess;

    const QString m_path; // the program's folder, its base name, ".INI"

    // The file as a batch of writes will leave it, while one is open.
    struct Pending {
        bool open = false;
        bool loaded = false;  // bytes hold the file as read, and the edits since
        bool missing = false; // there was no file when it was read
        bool changed = false;
        QByteArray bytes;
        qsizetype warnings = 0; // warnings owed if the final write fails
        // The edits made, in order: the final write makes them again on the
        // file as it stands then, so that what another program wrote to it
        // meanwhile (another note's section, synchronised from elsewhere)
        // is kept. Each answers 0 (nothing to change), 1 (changed) or -1
        // (refused).
        QList<std::function<int(QByteArray *file, bool missing)>> edits;
    };
    Pending m_pending;

    // The file as read once for many reads, while a cache is open.
    struct Cached {
        bool open = false;
        bool loaded = false;
        bool present = false; // the file could be read
        QByteArray bytes;
    };
    Cached m_cached;
};
