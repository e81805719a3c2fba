#include "store/journalrecovery.h"

#include "shell/appstate.h"
#include "shell/filehelpers.h"
#include "store/fichefactory.h"
#include "store/fichesave.h"
#include "store/fichesettings.h"
#include "store/ficheview.h"
#include "store/journal.h"
#include "store/journalentry.h"
#include "store/notefile.h"
#include "text/textrules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Past this many lines the message says how many more there are: a box
// taller than the screen would hide its own button.
constexpr int kLinesShown = 15;

struct Read {
    QString name;
    JournalEntry entry;
};

QString noteFileName(const QString &tag)
{
    return NoteFile::numbered(tag).fileName();
}

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// The open window that shows the entry's note file (or copy). Entries of
// another notes folder never get here, so a copy is known by its name.
FicheView *windowOf(const FicheFactory &fiches, const JournalEntry &entry)
{
    const NoteFile file = entry.copyPath.isEmpty() ? NoteFile::numbered(entry.tag) : NoteFile::copyAt(entry.copyPath);
    return ficheShowing(fiches, file);
}

QString nameInMessage(const JournalEntry &entry)
{
    if (!entry.copyPath.isEmpty())
        return QFileInfo(entry.copyPath).fileName();
    return noteFileName(entry.tag);
}

// The entry's text into the window showing its note, with the place and
// look the window had when the entry was written: the restore opened it
// with what was stored, before it was moved since.
QString bringBackInto(FicheView &window, const JournalEntry &entry)
{
    applyFicheSettings(window, entry.look);
    window.layoutFiche();
    QString description = QStringLiteral("la fiche ") + nameInMessage(entry);
    NoteFile file = window.noteFile();
    if (entry.identity.known() && file.identity() != entry.identity) {
        // Its store then finds the file changed since, and keeps both texts.
        file.setIdentity(entry.identity);
        window.setNoteFile(file);
        description += QStringLiteral(" (son fichier a changé entre-temps : les deux textes seront gardés)");
    }
    window.setFicheText(entry.text);
    window.setDirty(true);
    return description;
}

// The entry's text into a new note window, with the place and look it had.
// Its caption is the one its window was made with.
QString bringBackAsNew(FicheView &window, const JournalEntry &entry)
{
    applyFicheSettings(window, entry.look);
    window.layoutFiche();
    window.setFicheText(entry.text);
    window.setDirty(true);
    if (entry.isNewNote())
        return QStringLiteral("une nouvelle fiche");
    return QStringLiteral("la fiche ") + nameInMessage(entry)
        + QStringLiteral(" (son fichier a disparu entre-temps : elle sera gardée comme nouvelle fiche)");
}

QList<Read> readEntries(Journal &journal, QStringList *keptAside)
{
    QList<Read> entries;
    for (const QString &name : journal.entryNames()) {
        QByteArray bytes;
        std::optional<JournalEntry> entry;
        if (readWholeFile(journal.pathOf(name), &bytes))
            entry = decodeJournalEntry(bytes);
        if (entry) {
            entries.append({name, *entry});
            continue;
        }
        // Never shown as a note's text, never deleted: a user may still
        // make something of it.
        const QString aside = journal.setAside(name);
        keptAside->append(aside.isEmpty() ? journal.pathOf(name) : aside);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Read &a, const Read &b) { return a.entry.written < b.entry.written; });
    return entries;
}

} // namespace

JournalRecovery recoverJournal(AppState &app, Journal &journal, FicheView *emptyStartup, FicheFactory &factory)
{
    JournalRecovery result;
    journal.removeTemporaries();
    for (const Read &read : readEntries(journal, &result.keptAside)) {
        const JournalEntry &entry = read.entry;
        if (!sameFolder(entry.notesFolder, app.place.folder()))
            continue;
        FicheView *window = entry.isNewNote() ? nullptr : windowOf(factory, entry);
        if (window && window->ficheText() == entry.text) {
            journal.remove(read.name);
            continue;
        }
        if (window) {
            result.brought.append({window->asWidget(), read.name, bringBackInto(*window, entry)});
            continue;
        }
        // A new note that never held anything, or a note emptied whose file
        // is gone since: nothing to bring back.
        if (isEmptyNoteText(entry.text)) {
            journal.remove(read.name);
            continue;
        }
        const bool intoStartup = emptyStartup != nullptr;
        FicheView *target = intoStartup ? emptyStartup : factory.createFiche();
        emptyStartup = nullptr;
        if (!target)
            continue;
        if (!intoStartup)
            result.made.append(target->asWidget());
        result.brought.append({target->asWidget(), read.name, bringBackAsNew(*target, entry)});
    }
    return result;
}

QString journalRecoveryMessage(const JournalRecovery &recovery)
{
    using TextRules::kCrLf;
    QString text;
    if (!recovery.brought.isEmpty()) {
        text = recovery.brought.size() == 1
            ? QStringLiteral("Le programme s'est arrêté avant d'avoir enregistré le texte tapé dans une fiche. "
                             "Ce texte a été rétabli dans :")
            : QStringLiteral("Le programme s'est arrêté avant d'avoir enregistré le texte tapé dans %1 fiches. "
                             "Ces textes ont été rétablis dans :")
                  .arg(recovery.brought.size());
        qsizetype shown = 0;
        for (const JournalRecovery::Brought &b : recovery.brought) {
            if (shown++ < kLinesShown)
                text += kCrLf + QStringLiteral("    - ") + b.description;
        }
        if (shown > kLinesShown)
            text += kCrLf + QStringLiteral("    et %1 autres.").arg(shown - kLinesShown);
        text += kCrLf + kCrLf
            + QStringLiteral("Ces fiches sont marquées modifiées : elles seront enregistrées quand vous les fermerez "
                             "ou les sauvegarderez.");
    }
    if (!recovery.keptAside.isEmpty()) {
        if (!text.isEmpty())
            text += kCrLf + kCrLf;
        text += recovery.keptAside.size() == 1
            ? QStringLiteral("Une entrée du journal de frappe n'a pas pu être lue. Elle est gardée à part, sans être "
                             "ouverte :")
            : QStringLiteral("%1 entrées du journal de frappe n'ont pas pu être lues. Elles sont gardées à part, sans "
                             "être ouvertes :")
                  .arg(recovery.keptAside.size());
        for (const QString &path : recovery.keptAside)
            text += kCrLf + QStringLiteral("    ") + QDir::toNativeSeparators(path);
    }
    return text;
}
