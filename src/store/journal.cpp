/*
 * Keeps one file per entry name in a folder and replaces it whole, either on a single writer
 * thread or at once on the calling thread. A queued job carries its entry's generation number.
 * remove, writeNow and rename (for its target) raise that number under m_mutex, and replaceEntry
 * compares it just before renaming its temporary file, so an overtaken job is dropped. The mutex
 * guards the queue, the generations and the flags, and is released while texts are made and bytes
 * are flushed. The thread starts with the first queued write, and the destructor joins it once the
 * queue has drained.
 */
#include "store/journal.h"

#include "platform/durablefile.h"
#include "store/privatefiles.h"
#include "text/noteform.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kAside = QStringLiteral("aside");

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

Journal::Journal(const QString &folder) : m_folder(folder) {}

// Writes still queued are carried out first, since run() returns only when m_order is empty. The
// flag is set under the lock: a writer that had just tested its wait condition could otherwise
// miss the wake-up, and the join would never end.
Journal::~Journal()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

QString Journal::folderFor(const QString &stateFolder, const QString &notesFolder)
{
    QString canonical = QDir::cleanPath(QDir(notesFolder).absolutePath());
    // This is empty when the folder does not exist, and the cleaned absolute path then stands.
    // When it does exist, symbolic links are resolved, so two routes to one folder share a
    // journal. The 16 hex digits kept are the first 64 bits of the hash.
    const QString resolved = QFileInfo(canonical).canonicalFilePath();
    if (!resolved.isEmpty())
        canonical = resolved;
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return stateFolder + QStringLiteral("/journal/") + QString::fromLatin1(hash.left(16));
}

QString Journal::pathOf(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

// A failed attempt is not remembered, so the next write tries again. The message is given once per
// journal, and m_failureTold is shared with the write failure in replaceEntry.
bool Journal::ensureFolder()
{
    std::lock_guard lock(m_mutex);
    if (m_folderMade)
        return true;
    QString why;
    m_folderMade = makeOwnFolder(m_folder, &why);
    if (!m_folderMade && !m_failureTold) {
        m_failureTold = true;
        DurableFile::reportFailure(QStringLiteral("the typing journal cannot be kept in ") + m_folder + QStringLiteral(": ") + why);
    }
    return m_folderMade;
}

bool Journal::replaceEntry(const QString &name, quint64 generation, const QByteArray &bytes)
{
    if (!ensureFolder())
        return false;
    // Each replacement has a temporary of its own: the writer thread and the
    // calling thread never share one.
    DurableFile::Replacement replacement(pathOf(name), bytes, DurableFile::kPrivateMode);
    if (const int error = replacement.error()) {
        std::lock_guard lock(m_mutex);
        if (!m_failureTold) {
            m_failureTold = true;
            DurableFile::reportFailure(QStringLiteral("the typing journal could not be written in ") + m_folder
                                       + QStringLiteral(": ") + DurableFile::errorText(error));
        }
        return false;
    }
    {
        // Checked and renamed under the lock: a removal in between would
        // otherwise see no entry, and this rename bring it back after it.
        std::lock_guard lock(m_mutex);
        // A job queued at generation 0 while remove or writeNow raises the entry to 1 finds 1 != 0
        // here and throws its temporary away. It returns true because nothing failed. A name
        // without a generation counts as 0.
        if (m_generation.value(name) != generation) {
            replacement.discard();
            return true;
        }
        if (replacement.moveIntoPlace() != 0)
            return false;
    }
    // Flushed outside the lock: a removal on the interface thread does not
    // wait for the disk.
    DurableFile::flushFolder(m_folder);
    return true;
}

void Journal::write(const QString &name, std::function<QByteArray()> make, std::function<void(bool)> done)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_queued.contains(name))
            m_order.append(name);
        // A newer job for a waiting name takes over the old one's place: A, B, A runs as the new
        // A, then B. The replaced job's done is never called. The generation is read but not
        // raised, as jobs on the one writer thread cannot overtake each other.
        m_queued.insert(name, Job{m_generation.value(name), std::move(make), std::move(done)});
        // Made at the first write, long after start-up: no thread runs
        // while the program starts.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void Journal::writeSnapshot(const QString &name, JournalEntry head, TextSnapshot taken, QObject *context,
                            std::function<void(const std::optional<QString> &)> textMade,
                            std::function<void(bool, qsizetype, qint64)> done)
{
    // Shared by the two closures, which outlive this call. The clock starts when the writer takes
    // up the job, so the time covers making, encoding and writing but not the wait in the queue.
    // The size stays 0 when no text came out.
    auto size = std::make_shared<qsizetype>(0);
    auto nsecs = std::make_shared<qint64>(0);
    auto started = std::make_shared<QElapsedTimer>();
    // The context outlives the writer's jobs: its owner waits for them.
    QObject *const target = context;
    auto make = [head = std::move(head), taken = std::move(taken), target, textMade = std::move(textMade), size,
                 started]() mutable {
        started->start();
        const std::optional<QString> plain = taken.plainText();
        QMetaObject::invokeMethod(target, [textMade, plain] { textMade(plain); }, Qt::QueuedConnection);
        if (!plain)
            return QByteArray();
        head.text = noteTextOfPlainBlocks(*plain);
        QByteArray bytes = encodeJournalEntry(head);
        *size = bytes.size();
        return bytes;
    };
    std::function<void(bool)> told;
    if (done)
        told = [target, done = std::move(done), size, nsecs, started](bool landed) {
            *nsecs = started->nsecsElapsed();
            QMetaObject::invokeMethod(
                target, [done, landed, size, nsecs] { done(landed, *size, *nsecs); }, Qt::QueuedConnection);
        };
    write(name, std::move(make), std::move(told));
}

bool Journal::writeNow(const QString &name, const QByteArray &bytes)
{
    quint64 generation;
    {
        std::lock_guard lock(m_mutex);
        // Raising the number first makes a job already being written fail its check in
        // replaceEntry. One still waiting is taken out of both m_queued and m_order, which must
        // always hold the same names.
        generation = m_generation[name] += 1;
        if (m_queued.remove(name))
            m_order.removeAll(name);
    }
    return replaceEntry(name, generation, bytes);
}

void Journal::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_order.isEmpty(); });
        // With an empty queue the wait can only have ended because of m_stopping.
        if (m_order.isEmpty()) {
            m_idle.notify_all();
            return;
        }
        const QString name = m_order.takeFirst();
        Job job = m_queued.take(name);
        m_busy = true;
        // The lock must be released here: replaceEntry takes the same non-recursive mutex, and the
        // interface thread can go on queueing while a long text is encoded. m_busy tells waitIdle
        // that a job is out although the queue may be empty.
        lock.unlock();
        // Nothing made: the entry stays as it was.
        const QByteArray bytes = job.make();
        const bool landed = !bytes.isEmpty() && replaceEntry(name, job.generation, bytes);
        if (job.done)
            job.done(landed);
        lock.lock();
        m_busy = false;
        if (m_order.isEmpty())
            m_idle.notify_all();
    }
}

void Journal::waitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_order.isEmpty() && !m_busy; });
}

void Journal::remove(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_generation[name] += 1;
    if (m_queued.remove(name))
        m_order.removeAll(name);
    ::unlink(native(pathOf(name)).constData());
}

QStringList Journal::entryNames() const
{
    return QDir(m_folder).entryList({QLatin1Char('*') + entrySuffix()}, QDir::Files | QDir::Hidden, QDir::Name);
}

bool Journal::rename(const QString &from, const QString &to)
{
    std::lock_guard lock(m_mutex);
    m_generation[to] += 1;
    if (m_queued.remove(to))
        m_order.removeAll(to);
    const bool renamed = ::rename(native(pathOf(from)).constData(), native(pathOf(to)).constData()) == 0;
    if (renamed)
        DurableFile::flushFolder(m_folder);
    return renamed;
}

QString Journal::setAside(const QString &name)
{
    QString why;
    const QString aside = m_folder + QLatin1Char('/') + kAside;
    if (!makeOwnFolder(aside, &why))
        return QString();
    QString target = aside + QLatin1Char('/') + name;
    // Earlier entries set aside are kept: if the plain name is taken, "-2" is tried, then "-3", up
    // to the first free one.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = aside + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(n);
    if (::rename(native(pathOf(name)).constData(), native(target).constData()) != 0)
        return QString();
    DurableFile::flushFolder(aside);
    DurableFile::flushFolder(m_folder);
    return target;
}

void Journal::removeTemporaries()
{
    const QStringList names = QDir(m_folder).entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        ::unlink(native(pathOf(name)).constData());
}
