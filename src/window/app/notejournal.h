#pragma once

#include "store/journalrecovery.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

struct AppState;
class Feuille1;
class FicheFactory;
class FicheView;
class Journal;

// Keeps what is typed in the notes safe between two stores: within a second
// of a change, the note's text goes to the typing journal (store/journal.h),
// outside the notes folder; once the note is stored, erased or closed, its
// entry goes. A program killed, crashed or cut off from its display loses at
// most that second, and the next start brings the rest back.
//
// No timer runs while nothing is typed: the first change arms one, and
// later changes do not put it off, so steady typing is written too.
class NoteJournal : public QObject {
    Q_OBJECT

public:
    // How long after a change its note is written at the latest.
    static constexpr int kWriteDelayMs = 500;

    explicit NoteJournal(AppState &app);
    ~NoteJournal() override;

    // Follows a note window from now on; the journal itself is made at the
    // first write, once start-up has set the program's folder.
    void follow(Feuille1 &note);

    // Drops a note's entry: its text is safe elsewhere (a rescue file).
    void forget(Feuille1 &note) { noteSettled(&note); }

    // Whether the journal holds entries a recovery would read.
    bool hasEntries();
    // Brings back what a program that died left in the journal (see
    // recoverJournal); each note brought back keeps its entry until it is
    // stored. Run once, at start-up, by the copy holding the folder's lock.
    JournalRecovery recover(FicheView *emptyStartup, FicheFactory &factory);

    // Writes every note with unstored edits now, on this thread, and waits
    // for the writer: for an end that cannot wait for the timer.
    void writeEverythingNow();
    // From now on, an exit() of the program (the toolkit's, when the
    // display goes away) first writes every note with unstored edits.
    void writeOnExit();
    // Waits until every write already asked for has landed.
    void waitForWrites();

    // The journal, made when first needed; null when there is no state folder.
    Journal *journal();
    // The entry that holds a note's unstored text.
    QString entryNameOf(const Feuille1 &note) const { return m_names.value(&note); }
    bool writePending() const { return m_timer.isActive(); }

private:
    void noteChanged(Feuille1 *note);
    void noteSettled(Feuille1 *note);
    void writeChanged();
    // The writer could not make a note's text from its edits.
    void textNotMade(const QPointer<Feuille1> &note);
    bool needsEntry(const Feuille1 *note) const;

    AppState &m_app;
    std::unique_ptr<Journal> m_journal;
    bool m_journalTried = false;
    QTimer m_timer;
    QList<QPointer<Feuille1>> m_changed;
    QList<QPointer<Feuille1>> m_followed;
    QHash<const Feuille1 *, QString> m_names;
    QHash<QString, bool> m_mayExist; // entries written (or brought back) and not removed since
    quint64 m_serial = 0;
};
