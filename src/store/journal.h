#pragma once

#include "store/journalentry.h"
#include "text/textsnapshot.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The typing journal of one notes folder: a folder of the user's own,
// outside the notes folder (which a user may keep in step between machines),
// holding one file per note window with text not yet stored.
//
// Each entry is replaced whole (platform/durablefile: a temporary file,
// flushed to the disk, renamed over the old one, the folder flushed), so a
// kill or a power cut at any moment leaves the old entry or the new one,
// never a mix. A note's text can be megabytes, so
// the writes run on a thread of their own; removing an entry is done at
// once, and a write still on its way for that entry then never lands.
class Journal {
public:
    // `folder`: where the entries live; made (0700) at the first write.
    explicit Journal(const QString &folder);
    ~Journal();
    Journal(const Journal &) = delete;
    Journal &operator=(const Journal &) = delete;

    // The folder of a notes folder's journal under a state folder: one
    // sub-folder per notes folder, named after a hash of its path, so that
    // two copies of the program in two folders never mix their entries.
    static QString folderFor(const QString &stateFolder, const QString &notesFolder);

    QString folder() const { return m_folder; }

    // Replaces the entry `name` with the bytes `make` returns, on the
    // writer thread; a write of the same entry still waiting is dropped for
    // this one. `make` must not touch widgets; when it makes nothing, the
    // entry stays as it was. `done`, when given, is told on the writer
    // thread whether the entry landed.
    void write(const QString &name, std::function<QByteArray()> make, std::function<void(bool)> done = {});
    // The entry of a note from its head (everything but the text) and a
    // snapshot of its text: the writer thread makes the text, turns it into
    // the note's form and encodes the entry, so that no copy of a long note
    // holds the interface. `textMade` is told on `context`'s thread the text
    // made (one LF a line end), or nothing when it did not come out at the
    // snapshot's length (the entry then stays as it was); `done`, on that
    // thread too, whether the entry landed, its size and the writer's time.
    void writeSnapshot(const QString &name, JournalEntry head, TextSnapshot taken, QObject *context,
                       std::function<void(const std::optional<QString> &)> textMade,
                       std::function<void(bool landed, qsizetype size, qint64 nsecs)> done = {});
    // The same as write, on the calling thread; a write of it queued or under way on
    // the writer thread is dropped. False when it could not be written.
    bool writeNow(const QString &name, const QByteArray &bytes);
    // Removes the entry now. A write of it queued or under way is dropped.
    void remove(const QString &name);
    // Waits until every queued write has landed or failed.
    void waitIdle();

    // The entries present, by name.
    QStringList entryNames() const;
    QString pathOf(const QString &name) const;
    // Gives entry `from` the name `to` (replacing any entry `to`).
    bool rename(const QString &from, const QString &to);
    // Moves an entry into the folder's "aside" sub-folder, where no start
    // reads it again; returns its new path, empty when it could not move.
    QString setAside(const QString &name);
    // Removes the temporary files a killed writer left.
    void removeTemporaries();

    static QString entrySuffix() { return QStringLiteral(".entry"); }

private:
    struct Job {
        quint64 generation = 0;
        std::function<QByteArray()> make;
        std::function<void(bool)> done;
    };
    bool ensureFolder();
    bool replaceEntry(const QString &name, quint64 generation, const QByteArray &bytes);
    void run();

    QString m_folder;
    bool m_folderMade = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QHash<QString, Job> m_queued;
    QStringList m_order;
    QHash<QString, quint64> m_generation;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_failureTold = false;
    std::thread m_thread;
};
