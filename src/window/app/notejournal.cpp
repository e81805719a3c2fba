#include "window/app/notejournal.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "store/fichesettings.h"
#include "store/journal.h"
#include "store/journalentry.h"
#include "window/note/feuille1.h"
#include "window/note/notetext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// What the entry says of the note besides its text, read on this thread;
// the text is turned into the note's own form on the writer's.
JournalEntry entryHeadOf(const AppState &app, const Feuille1 &note)
{
    JournalEntry entry;
    entry.notesFolder = app.place.folder();
    entry.tag = note.noteFile().tag();
    entry.copyPath = note.noteFile().copyPath();
    entry.identity = note.noteFile().identity();
    entry.written = QDateTime::currentDateTimeUtc();
    entry.look = note.ficheSettings();
    return entry;
}

NoteJournal *journalAtExit = nullptr;

// For the benchmarks: how long a write holds the interface (the snapshot of
// the texts) and how long the writer takes to put an entry on the disk.
bool timingAsked()
{
    static const bool asked = qEnvironmentVariableIsSet("PINVELO_TIMING");
    return asked;
}

void printTiming(const char *what, qint64 ns, qsizetype size)
{
    std::fprintf(stderr, "pinvelo-timing: journal %s in %.1f ms (%lld)\n", what, double(ns) / 1e6,
                 static_cast<long long>(size));
    std::fflush(stderr);
}

// The toolkit ends the program with exit() when its display goes away: the
// edits of the last moments are written before it goes.
void writeJournalOnExit()
{
    if (journalAtExit && QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        journalAtExit->writeEverythingNow();
}

} // namespace

NoteJournal::NoteJournal(AppState &app) : m_app(app)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kWriteDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &NoteJournal::writeChanged);
}

NoteJournal::~NoteJournal()
{
    if (journalAtExit == this)
        journalAtExit = nullptr;
}

void NoteJournal::writeOnExit()
{
    journalAtExit = this;
    // The handler is the process's, not this journal's: it writes whichever
    // journal asked last, and registering it once per journal would run it
    // again for every journal a test made. Hence once per process.
    [[maybe_unused]] static const bool registered = std::atexit(writeJournalOnExit) == 0;
}

Journal *NoteJournal::journal()
{
    if (!m_journal && !m_journalTried) {
        m_journalTried = true;
        const QStringList stateFolders = m_app.platform.rescueFolders();
        if (!stateFolders.isEmpty())
            m_journal = std::make_unique<Journal>(Journal::folderFor(stateFolders.first(), m_app.place.folder()));
    }
    return m_journal.get();
}

void NoteJournal::follow(Feuille1 &note)
{
    // Unique across runs, so that a name never meets an entry a dead
    // program left, even under the same process number.
    static const QString run = QString::number(::getpid()) + QLatin1Char('-')
        + QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    const Feuille1 *key = &note;
    m_names.insert(key, run + QLatin1Char('-') + QString::number(++m_serial) + Journal::entrySuffix());
    m_followed.removeAll(nullptr);
    m_followed.append(&note);
    connect(&note.noteText(), &NoteText::textChanged, this, [this, ptr = &note] { noteChanged(ptr); });
    connect(&note, &Feuille1::editsSettled, this, [this, ptr = &note] { noteSettled(ptr); });
    // Closed: stored or erased first, or the window would still be open.
    // The window is half gone here: only its address is used, and the lists
    // drop it later, when their pointers have been cleared.
    connect(&note, &QObject::destroyed, this, [this, key] {
        const QString name = m_names.take(key);
        if (m_mayExist.remove(name) && m_journal)
            m_journal->remove(name);
    });
}

bool NoteJournal::needsEntry(const Feuille1 *note) const
{
    return note && note->isDirty() && !note->noteFile().isHandled();
}

void NoteJournal::noteChanged(Feuille1 *note)
{
    if (!m_changed.contains(note))
        m_changed.append(note);
    // Armed by the first change only: typing on does not put the write off.
    if (!m_timer.isActive())
        m_timer.start();
}

void NoteJournal::noteSettled(Feuille1 *note)
{
    m_changed.removeAll(note);
    if (m_changed.isEmpty())
        m_timer.stop();
    const QString name = m_names.value(note);
    if (m_mayExist.remove(name) && m_journal)
        m_journal->remove(name);
}

void NoteJournal::writeChanged()
{
    QElapsedTimer held;
    held.start();
    const QList<QPointer<Feuille1>> changed = std::exchange(m_changed, {});
    Journal *target = journal();
    if (!target)
        return;
    qsizetype characters = 0;
    for (const QPointer<Feuille1> &note : changed) {
        if (!needsEntry(note))
            continue;
        JournalEntry entry = entryHeadOf(m_app, *note);
        // The text as it was last written (or set) and the edits since: a
        // long note is not copied here; the writer's thread makes its text.
        const TextSnapshot taken = note->noteText().snapshot();
        characters += taken.length;
        const QString name = m_names.value(note);
        m_mayExist.insert(name, true);
        target->writeSnapshot(
            name, entry, taken, this,
            [this, taken, ref = note](const std::optional<QString> &plain) {
                if (!plain) {
                    // Kept as it was; the next write copies the whole text.
                    textNotMade(ref);
                    return;
                }
                if (ref)
                    ref->noteText().rebase(taken, *plain);
            },
            [](bool landed, qsizetype size, qint64 nsecs) {
                if (landed && timingAsked())
                    printTiming("entry written", nsecs, size);
            });
    }
    if (timingAsked())
        printTiming("snapshot held the interface", held.nsecsElapsed(), characters);
}

void NoteJournal::textNotMade(const QPointer<Feuille1> &note)
{
    if (!note)
        return;
    note->noteText().dropTextLog();
    noteChanged(note);
}

void NoteJournal::writeEverythingNow()
{
    m_timer.stop();
    m_changed.clear();
    Journal *target = journal();
    if (!target)
        return;
    for (const QPointer<Feuille1> &note : m_followed) {
        if (!needsEntry(note))
            continue;
        JournalEntry entry = entryHeadOf(m_app, *note);
        entry.text = note->ficheText();
        const QString name = m_names.value(note);
        m_mayExist.insert(name, true);
        target->writeNow(name, encodeJournalEntry(entry));
    }
}

void NoteJournal::waitForWrites()
{
    if (m_journal)
        m_journal->waitIdle();
}

bool NoteJournal::hasEntries()
{
    Journal *source = journal();
    return source && !source->entryNames().isEmpty();
}

JournalRecovery NoteJournal::recover(FicheView *emptyStartup, FicheFactory &factory)
{
    Journal *source = journal();
    if (!source)
        return {};
    JournalRecovery recovery = recoverJournal(m_app, *source, emptyStartup, factory);
    // Each text brought back stays safe under its window's own entry until
    // the note is stored.
    for (const JournalRecovery::Brought &brought : recovery.brought) {
        const auto *note = qobject_cast<const Feuille1 *>(brought.window.data());
        const QString name = note ? m_names.value(note) : QString();
        if (!name.isEmpty() && source->rename(brought.entryName, name))
            m_mayExist.insert(name, true);
    }
    return recovery;
}
