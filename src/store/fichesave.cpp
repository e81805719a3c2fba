#include "store/fichesave.h"

#include "text/textrules.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/filehelpers.h"
#include "shell/iniaccess.h"
#include "text/numbers.h"
#include "store/fichefiles.h"
#include "store/fichesettings.h"
#include "store/ficheview.h"

namespace {

const QString kPrefix = QStringLiteral("PINVL");
const QString kExtension = QStringLiteral(".TXT");
const QString kHandled = QStringLiteral("OK");


QString ficheFileName(const FicheView &window)
{
    return kPrefix + TextRules::trimSpaces(window.tag()) + kExtension;
}

QString ficheFilePath(const AppState &app, const FicheView &window)
{
    return app.appDir + ficheFileName(window);
}

// The section a save writes: the Tag read as a number and written back in
// plain decimal, so " 3" and "03" both go to fiche3. Note numbers are whole;
// a fraction that only a hand-made file name could carry is rounded.
QString settingsArgument(const FicheView &window)
{
    return QString::number(Numbers::roundHalfEven(Numbers::parseLeading(TextRules::trimSpaces(window.tag()))));
}

QString sectionToErase(const FicheView &window)
{
    return QStringLiteral("fiche") + TextRules::trimSpaces(window.tag());
}

// The lowest number whose file name nothing in the folder holds. A folder,
// a fifo or a broken link under that name is no note file, but the new
// note could not be written there either, so its number is taken as well.
// Counted in a wide integer: past 32,767 the numbers simply go on, and
// since the folder holds finitely many entries the search always ends.
void findFreeNumber(AppState &app, FicheView &window)
{
    for (qint64 n = 1;; ++n) {
        window.setTag(QLatin1Char(' ') + QString::number(n));
        window.setFichePath(ficheFilePath(app, window));
        if (!nameTaken(window.fichePath()))
            return;
    }
}

// Deletes the note's file and erases its section. A file that cannot be
// deleted is skipped (the section still goes), as every failing step of a
// save is.
void eraseNote(AppState &app, FicheView &window)
{
    window.setFichePath(ficheFilePath(app, window));
    if (fileExists(window.fichePath()) && !deleteFile(window.fichePath()))
        app.platform.setDefaultPointer();
    eraseIniSection(app, sectionToErase(window));
}

bool isDirty(const FicheView &window)
{
    return window.isDirty();
}

// Gives the note a new number and stores it there; the window then shows
// that file. When the text cannot be written the window keeps what it owned
// before: claiming a number without a file would let another note take the
// same number, and emptying this window would then delete that note.
void storeUnderNewNumber(AppState &app, FicheView &window)
{
    const QString previousTag = window.tag();
    const QString bareCaption = previousTag.isEmpty() ? window.caption()
                                                       : stripFileFromCaption(window, window.caption());
    findFreeNumber(app, window);
    if (!writeFicheText(app, window, window.fichePath())) {
        window.setTag(previousTag);
        return;
    }
    window.setCaption(bareCaption + QStringLiteral(" - ") + ficheFileName(window));
    saveFicheSettings(app, window, settingsArgument(window));
    window.setUnreadableFile(false);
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

QString stripFileFromCaption(const FicheView &window, const QString &caption)
{
    const qsizetype index = caption.indexOf(ficheFileName(window), 0, Qt::CaseSensitive);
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
    if (window.tag() == kHandled)
        return true;

    const bool empty = isEmptyNoteText(window.ficheText());
    const bool unnumbered = window.tag().isEmpty();

    if (empty && unnumbered) {
        window.setTag(kHandled);
        return true;
    }

    // A window whose note file could not be read shows an empty text that is
    // not the note: neither deleting nor overwriting that file may follow.
    // Left empty it leaves the file and its section alone; given text, that
    // text becomes a note of its own.
    if (window.unreadableFile()) {
        if (!empty) {
            findFreeNumber(app, window);
            if (!writeFicheText(app, window, window.fichePath())) {
                window.setTag(QString());
                return false;
            }
            saveFicheSettings(app, window, settingsArgument(window));
            window.setUnreadableFile(false);
        }
        window.setTag(kHandled);
        return true;
    }

    if (empty) {
        eraseNote(app, window);
        window.setTag(kHandled);
        return true;
    }

    if (!unnumbered) {
        // An unedited note leaves its file alone, even when another program
        // has deleted it meanwhile.
        if (isDirty(window)) {
            window.setFichePath(ficheFilePath(app, window));
            // The text could not be stored: the window stays open with it
            // (the warning has told why) rather than losing the edits.
            if (!writeFicheText(app, window, window.fichePath()))
                return false;
        }
        saveFicheSettings(app, window, settingsArgument(window));
        window.setTag(kHandled);
        return true;
    }

    findFreeNumber(app, window);
    if (!writeFicheText(app, window, window.fichePath())) {
        // No file, no number: the window keeps the text and stays open.
        window.setTag(QString());
        return false;
    }
    saveFicheSettings(app, window, settingsArgument(window));
    window.setTag(kHandled);
    return true;
}

void saveFicheNow(AppState &app, FicheView &window)
{
    const bool empty = isEmptyNoteText(window.ficheText());
    const bool unnumbered = window.tag().isEmpty();

    if (empty && unnumbered) {
        window.setDirty(false);
        return;
    }

    // The unreadable file stays untouched; the window goes on standing for
    // it until it is given text, which is then stored under a new number.
    if (window.unreadableFile()) {
        if (empty)
            window.setDirty(false);
        else
            storeUnderNewNumber(app, window);
        return;
    }

    if (empty) {
        eraseNote(app, window);
        window.setCaption(stripFileFromCaption(window, window.caption()));
        window.setTag(QString());
        window.setDirty(false);
        return;
    }

    if (!unnumbered) {
        if (isDirty(window)) {
            window.setFichePath(ficheFilePath(app, window));
            writeFicheText(app, window, window.fichePath());
        }
        saveFicheSettings(app, window, settingsArgument(window));
        return;
    }

    storeUnderNewNumber(app, window);
}
