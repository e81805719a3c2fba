#include "store/fichesave.h"

#include "text/textrules.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/fileidentity.h"
#include "shell/filehelpers.h"
#include "shell/iniaccess.h"
#include "store/fichefiles.h"
#include "store/fichesettings.h"
#include "store/fichetrash.h"
#include "store/ficheview.h"
#include "store/notefile.h"

#include <QFileInfo>

namespace {

// The lowest number whose file name nothing in the folder holds, as a note
// file with that number (" " and the number, as a new note's number has
// always been written). A folder, a fifo or a broken link under that name
// is no note file, but the new note could not be written there either, so
// its number is taken as well. Counted in a wide integer: past 32,767 the
// numbers simply go on, and since the folder holds finitely many entries the
// search always ends. `skipped`: a path not to take even when free (the note
// file another program deleted: writing it again would bring back what was
// deleted).
NoteFile freeNoteFile(const AppState &app, const QString &skipped = QString())
{
    for (qint64 n = 1;; ++n) {
        const NoteFile candidate = NoteFile::numbered(QLatin1Char(' ') + QString::number(n));
        const QString path = candidate.path(app.place.folder());
        if (!nameTaken(path) && path.compare(skipped, Qt::CaseInsensitive) != 0)
            return candidate;
    }
}

// Takes the note's file away (to the Trash) and erases its section. A file
// that cannot be taken is skipped (the section still goes), as every failing
// step of a save is.
void eraseNote(AppState &app, const NoteFile &file)
{
    const QString path = file.path(app.place.folder());
    if (fileExists(path)) {
        if (discardFicheFile(app, path))
            forgetFicheFile(app, path);
        else
            app.platform.setDefaultPointer();
    }
    eraseIniSection(app, file.sectionToErase());
}

// Whether the file at the path is no longer what this window last read or
// wrote: another program has changed, replaced or deleted it. A window that
// never read nor wrote it has nothing to compare with.
bool changedElsewhere(const NoteFile &file, const QString &path)
{
    const FileIdentity remembered = file.identity();
    if (!remembered.known() || !remembered.isOf(path))
        return false;
    const FileIdentity now = statIdentity(path);
    if (now.kind != remembered.kind)
        return true;
    if (now.kind != FileIdentity::Kind::File)
        return false;
    // The bytes decide: the same bytes put back by a tool (a new inode, a
    // new time) leave nothing elsewhere to lose, and other bytes in the same
    // size and clock tick are a change the file system does not tell.
    return fileIdentityOf(path).hash != remembered.hash;
}

// Tells that the note's file was changed (or deleted) by another program and
// that this window's text went to a new file, so that both are kept.
void tellBothKept(AppState &app, const QString &otherPath, const QString &newPath, bool otherGone)
{
    using TextRules::kCrLf;
    const QString prompt = otherGone
        ? QStringLiteral("Le fichier ") + otherPath
            + QStringLiteral(" a été supprimé par un autre programme pendant que sa fiche était ouverte.") + kCrLf
            + QStringLiteral("Le texte de la fiche est enregistré dans le fichier ") + newPath + QLatin1Char('.')
        : QStringLiteral("Le fichier ") + otherPath
            + QStringLiteral(" a été modifié par un autre programme pendant que sa fiche était ouverte.") + kCrLf
            + QStringLiteral("Les deux textes sont gardés : l'autre reste dans ") + otherPath
            + QStringLiteral(", celui de la fiche est enregistré dans le fichier ") + newPath + QLatin1Char('.');
    app.platform.setDefaultPointer();
    app.platform.messageBox(prompt, MsgBox::StyleExclamation, app.place.baseName());
}

// Tells that an emptied note's file was kept, since another program changed
// it after this window last read or wrote it.
void tellChangedKept(AppState &app, const QString &path)
{
    app.platform.setDefaultPointer();
    app.platform.messageBox(QStringLiteral("Le fichier ") + path
                                + QStringLiteral(" a été modifié par un autre programme : il est gardé tel quel."),
                            MsgBox::StyleExclamation, app.place.baseName());
}

// Removes the copy of a note file a window showed, now that its text is
// stored (durably: the write flushed the new file and its folder) under a
// number of its own. A copy changed meanwhile stays, with its new text.
void removeStoredCopy(AppState &app, const NoteFile &previous)
{
    if (!previous.isCopy())
        return;
    const QString copy = previous.copyPath();
    const FileIdentity copyIdentity = previous.identity();
    if (copyIdentity.known() && fileIdentityOf(copy) == copyIdentity && deleteFile(copy))
        forgetFicheFile(app, copy);
}

// A new number, the text written under it and the settings in its section;
// then a copy the window showed goes. False when the text could not be
// written: the window then keeps the file it stood for.
bool storeAsNewNote(AppState &app, FicheView &window, const QString &skipped = QString())
{
    const NoteFile previous = window.noteFile();
    if (!writeFicheText(app, window, freeNoteFile(app, skipped)))
        return false;
    saveFicheSettings(app, window);
    removeStoredCopy(app, previous);
    return true;
}

// The note's file changed elsewhere while this window held edits: this
// window's text goes to a new note, the other file stays as it is, and the
// user is told of both.
bool keepBoth(AppState &app, FicheView &window)
{
    const QString otherPath = window.noteFile().path(app.place.folder());
    const bool otherGone = statIdentity(otherPath).kind == FileIdentity::Kind::Missing;
    if (!storeAsNewNote(app, window, otherPath))
        return false;
    tellBothKept(app, otherPath, window.noteFile().path(app.place.folder()), otherGone);
    return true;
}

// The caption without " - " and the name at its end.
QString captionWithoutName(const QString &caption, const QString &name)
{
    const QString suffix = QStringLiteral(" - ") + name;
    return caption.endsWith(suffix) ? caption.left(caption.size() - suffix.size()) : caption;
}

// Gives the note a new number and stores it there; the window then shows
// that file. When the text cannot be written the window keeps what it owned
// before: claiming a number without a file would let another note take the
// same number, and emptying this window would then delete that note.
void storeUnderNewNumber(AppState &app, FicheView &window, bool keepingBoth = false)
{
    const NoteFile previous = window.noteFile();
    QString bareCaption =
        previous.hasNumber() ? stripFileFromCaption(previous, window.caption()) : window.caption();
    // A copy's window shows the copy's name after its number.
    if (previous.isCopy())
        bareCaption = captionWithoutName(bareCaption, previous.fileName());
    if (!(keepingBoth ? keepBoth(app, window) : storeAsNewNote(app, window)))
        return;
    window.setCaption(bareCaption + QStringLiteral(" - ") + window.noteFile().fileName());
}

} // namespace

bool isEmptyNoteText(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

QString stripFileFromCaption(const NoteFile &file, const QString &caption)
{
    const qsizetype index = caption.indexOf(file.fileName(), 0, Qt::CaseSensitive);
    if (index < 0)
        return caption;
    // The name follows " - " in every caption we build. One that starts
    // earlier leaves nothing sensible to cut at, so the caption stays whole.
    const qsizetype p = index + 1;
    if (p < 4)
        return caption;
    return TextRules::trimSpaces(caption.left(p - 3));
}

bool saveFicheOnClose(AppState &app, FicheView &window)
{
    const NoteFile file = window.noteFile();
    if (file.isHandled())
        return true;

    const bool empty = isEmptyNoteText(window.ficheText());
    const bool unnumbered = !file.hasNumber();

    if (empty && unnumbered) {
        window.setNoteFile(NoteFile::handled());
        return true;
    }

    // A window whose note file could not be read shows an empty text that is
    // not the note: neither deleting nor overwriting that file may follow.
    // Left empty it leaves the file and its section alone; given text, that
    // text becomes a note of its own.
    if (file.unreadable()) {
        if (!empty) {
            if (!writeFicheText(app, window, freeNoteFile(app))) {
                // The window no longer claims the unreadable file's number.
                NoteFile unnumberedFile;
                unnumberedFile.setUnreadable(true);
                unnumberedFile.setIdentity(file.identity());
                window.setNoteFile(unnumberedFile);
                return false;
            }
            saveFicheSettings(app, window);
        }
        window.setNoteFile(NoteFile::handled());
        return true;
    }

    const QString path = file.path(app.place.folder());
    if (empty) {
        // A file changed elsewhere holds a text this window never showed:
        // it stays, with its section.
        if (changedElsewhere(file, path) && fileExists(path))
            tellChangedKept(app, path);
        else
            eraseNote(app, file);
        window.setNoteFile(NoteFile::handled());
        return true;
    }

    if (!unnumbered) {
        // An unedited note leaves its file alone, even when another program
        // has deleted it meanwhile.
        if (window.isDirty()) {
            // Changed elsewhere meanwhile: both texts are kept.
            if (changedElsewhere(file, path)) {
                if (!keepBoth(app, window))
                    return false;
                window.setNoteFile(NoteFile::handled());
                return true;
            }
            // The text could not be stored: the window stays open with it
            // (the warning has told why) rather than losing the edits.
            if (!writeFicheText(app, window, file))
                return false;
        }
        saveFicheSettings(app, window);
        window.setNoteFile(NoteFile::handled());
        return true;
    }

    // No file, no number: the window keeps the text and stays open.
    if (!storeAsNewNote(app, window))
        return false;
    window.setNoteFile(NoteFile::handled());
    return true;
}

void saveFicheNow(AppState &app, FicheView &window)
{
    const NoteFile file = window.noteFile();
    // A handled window has been stored or erased already: nothing of it is
    // left to store.
    if (file.isHandled())
        return;
    const bool empty = isEmptyNoteText(window.ficheText());
    const bool unnumbered = !file.hasNumber();

    if (empty && unnumbered) {
        window.setDirty(false);
        return;
    }

    // The unreadable file stays untouched; the window goes on standing for
    // it until it is given text, which is then stored under a new number.
    if (file.unreadable()) {
        if (empty)
            window.setDirty(false);
        else
            storeUnderNewNumber(app, window);
        return;
    }

    const QString path = file.path(app.place.folder());
    if (empty) {
        if (changedElsewhere(file, path) && fileExists(path))
            tellChangedKept(app, path);
        else
            eraseNote(app, file);
        window.setCaption(stripFileFromCaption(file, window.caption()));
        window.setNoteFile(NoteFile());
        window.setDirty(false);
        return;
    }

    if (!unnumbered) {
        if (window.isDirty()) {
            if (changedElsewhere(file, path)) {
                storeUnderNewNumber(app, window, true);
                return;
            }
            writeFicheText(app, window, file);
        }
        saveFicheSettings(app, window);
        return;
    }

    storeUnderNewNumber(app, window);
}
