/*
 * Puts a note's text that could not be stored into a dated file, and at a later start tells the
 * user of such files. rescueNoteText builds the name, then tries the rescue folders in turn until
 * one takes the bytes. announceRescuedTexts walks the same folders, sets their files against each
 * folder's list of names already told, shows one message and then rewrites the lists. The two
 * halves share only what lies on the disk.
 */
#include "store/rescue.h"

#include "platform/durablefile.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "text/textrules.h"
#include "store/ficheview.h"
#include "store/notefile.h"
#include "store/privatefiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

using TextRules::kCrLf;
// Past this many names the message says how many more there are: a box
// taller than the screen would hide its own button.
constexpr int kNamesShown = 20;
// A rescue never replaces another; this many in one second is beyond need.
constexpr int kTriesPerSecond = 1000;

// A new file holding the bytes, flushed to disk; never an existing one.
// Returns its path, or empty (nothing left behind) on failure.
QString writeNewFile(const QString &folder, const QString &stem, const QByteArray &bytes, QString *why)
{
    // The first try has no number, so a second rescue under the same stem ends in "-2".
    for (int n = 1; n <= kTriesPerSecond; ++n) {
        const QString name = stem + (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".txt");
        const QString path = folder + QLatin1Char('/') + name;
        const int error = DurableFile::createPrivate(path, bytes);
        if (error == EEXIST)
            continue;
        // Only a name already taken is worth another number. Any other error ends the tries here,
        // and the caller goes on to the next folder.
        if (error != 0) {
            *why = DurableFile::errorText(error);
            return QString();
        }
        return path;
    }
    *why = QStringLiteral("too many rescues of the same note in one second");
    return QString();
}

// The rescue files waiting in a folder, by name.
QStringList rescueFilesIn(const QString &folder)
{
    // The list of told names does not end in .txt, so it is never counted as a rescue.
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

QStringList toldNames(const QString &folder)
{
    QFile list(folder + QLatin1Char('/') + rescueToldListName());
    // Without a list, as before the first announcement, every file in the folder counts as fresh.
    if (!list.open(QIODevice::ReadOnly))
        return {};
    // The list ends with a line feed; skipping empty parts drops the empty piece after it.
    return QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void rememberTold(const QString &folder, const QStringList &names)
{
    const QByteArray list = names.join(QLatin1Char('\n')).toUtf8() + '\n';
    if (DurableFile::replace(folder + QLatin1Char('/') + rescueToldListName(), list, DurableFile::kPrivateMode) == 0)
        return;
    // The next start will tell again: better twice than never.
    DurableFile::reportFailure(QStringLiteral("could not note which rescued texts were told of in ") + folder);
}

// Both lists are needed: the message names only the fresh files, while the told list is rewritten
// whole from the present ones.
struct Waiting {
    QString folder;
    QStringList present; // every rescue file in the folder
    QStringList fresh;   // those not told of yet
};

QString announcement(const QList<Waiting> &waiting)
{
    qsizetype total = 0;
    for (const Waiting &w : waiting)
        total += w.fresh.size();
    QString text = total == 1
        ? QStringLiteral("Une fiche qui n'avait pas pu être enregistrée a été mise à l'abri dans un fichier de secours.")
        : QStringLiteral("Des fiches qui n'avaient pas pu être enregistrées ont été mises à l'abri dans %1 fichiers de secours.")
              .arg(total);
    // Counted across all folders and past the limit, so that the remainder comes out right: 23
    // fresh names show 20, then "et 3 autres". A folder's heading appears even when its names fall
    // beyond the limit.
    qsizetype shown = 0;
    for (const Waiting &w : waiting) {
        text += kCrLf + kCrLf + QStringLiteral("Dans le dossier ") + QDir::toNativeSeparators(w.folder)
            + QStringLiteral(" :");
        for (const QString &name : w.fresh) {
            if (shown++ < kNamesShown)
                text += kCrLf + QStringLiteral("    ") + name;
        }
    }
    if (shown > kNamesShown)
        text += kCrLf + QStringLiteral("    et %1 autres.").arg(shown - kNamesShown);
    text += kCrLf + kCrLf + QStringLiteral("Ouvrez-les pour en reprendre le texte.");
    return text;
}

} // namespace

QString rescueToldListName()
{
    return QStringLiteral(".deja-signales");
}

QString rescueStem(const FicheView &window, const QDateTime &when)
{
    const NoteFile file = window.noteFile();
    // A number made only of spaces would give the bare PINVL.TXT, so the caption is used instead.
    QString name = file.hasNumber() && !TextRules::trimSpaces(file.number()).isEmpty() ? file.fileName()
                                                                                     : window.caption();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // A null character would end the path early once it reaches the system as a C string.
    name.remove(QChar(0));
    if (name.isEmpty())
        name = QStringLiteral("fiche");
    return name + QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString rescueNoteText(AppState &app, const FicheView &window)
{
    // Taken once, before the loop, so each folder is tried with the same date and time in the
    // name.
    const QString stem = rescueStem(window, app.platform.now());
    const QByteArray bytes = (window.ficheText() + kCrLf).toUtf8();
    for (const QString &folder : app.platform.rescueFolders()) {
        QString why;
        QString path;
        // The folder must exist and be the user's own before any text is written. Either step
        // failing leaves path empty and its reason in why, which is logged before the next folder
        // is tried.
        if (makeOwnFolder(folder, &why))
            path = writeNewFile(folder, stem, bytes, &why);
        if (!path.isEmpty()) {
            // Logged on success too, since the note's own file still lacks this text.
            DurableFile::reportFailure(QStringLiteral("the text of \"") + window.caption()
                    + QStringLiteral("\", which could not be stored, was rescued in ") + path);
            return path;
        }
        DurableFile::reportFailure(QStringLiteral("no rescue in ") + folder + QStringLiteral(": ") + why);
    }
    DurableFile::reportFailure(QStringLiteral("the text of \"") + window.caption() + QStringLiteral("\" could be rescued nowhere"));
    return QString();
}

void announceRescuedTexts(AppState &app)
{
    QList<Waiting> waiting;
    for (const QString &folder : app.platform.rescueFolders()) {
        Waiting w{folder, rescueFilesIn(folder), {}};
        const QStringList told = toldNames(folder);
        for (const QString &name : w.present) {
            if (!told.contains(name))
                w.fresh.append(name);
        }
        // A folder with nothing fresh is neither named in the message nor has its list rewritten.
        if (!w.fresh.isEmpty())
            waiting.append(w);
    }
    if (waiting.isEmpty())
        return;
    app.platform.setDefaultPointer();
    // The lists are written only after this call: a program that ends before then tells of the
    // same files at its next start.
    app.platform.messageBox(announcement(waiting), MsgBox::StyleInformation, app.place.baseName());
    // Names of files since removed drop out of the list with them.
    for (const Waiting &w : waiting)
        rememberTold(w.folder, w.present);
}
