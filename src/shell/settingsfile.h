#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The settings file: where it lies, and the copies of it kept in memory
// while many notes read or write their sections together (IniWriteBatch,
// IniReadCache). Bytes only: what the bytes mean, and the warnings a
// refused write owes, are the settings-file access's (iniaccess.h).
class SettingsFile {
public:
    explicit SettingsFile(const QString &path) : m_path(path) {}
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    QString path() const { return m_path; }

    // What an edit of the file's bytes did.
    enum class Edit { Failed = -1, Unchanged = 0, Changed = 1 };
    // An edit of the file's bytes; missing: there is no file yet.
    using EditFn = std::function<Edit(QByteArray *file, bool missing)>;

    // The file for reading: the batch's copy while it holds one, else the
    // cached copy while a cache is open, else the file. False when there is
    // nothing to read.
    bool read(QByteArray *file);

    // Runs the edit on the file's bytes and stores the result, at once or,
    // while a batch is open, in its copy. warnings: how many the caller owes
    // should the batch's final write fail. False when the edit was refused
    // or the file could not be read or written.
    bool store(qsizetype warnings, const EditFn &edit);

    // Opens a batch of writes; false when one is open already, which this
    // one is then part of.
    bool openBatch();
    // Ends the batch the outermost openBatch opened: its edits made again on
    // the file as it stands now, and one write. Returns how many warnings
    // are owed: none unless that write failed.
    qsizetype closeBatch();

    // Opens a read cache; false when one is open already, which this one is
    // then part of.
    bool openCache();
    // Ends the cache the outermost openCache opened.
    void closeCache();

private:
    bool loadForWrite(QByteArray *bytes, bool *missing) const;
    void dropCachedCopy();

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
        // is kept.
        QList<EditFn> edits;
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
