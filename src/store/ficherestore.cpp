#include "store/ficherestore.h"

#include "text/textrules.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/iniaccess.h"
#include "store/fichefactory.h"
#include "store/fichefiles.h"
#include "store/fichesettings.h"
#include "store/ficheview.h"
#include "store/notefile.h"


namespace {

// Opens a copy of a note file: a note of its own, with no number yet (its
// store gives it one) and the default settings, since the section of the
// number its name begins with is another note's.
void openCopy(AppState &app, const NoteFile &copy, FicheView &target)
{
    applyFicheSettings(target, FicheSettingsValues{});
    target.layoutFiche();
    target.setNoteFile(copy);
    // Unread, it stays where it is: the empty window stores nothing.
    readFicheText(app, target);
}

// Opens a numbered note file with the settings of its section.
void openNumbered(AppState &app, const NoteFile &file, FicheView &target)
{
    loadFicheSettings(app, file, target);
    target.layoutFiche();
    target.setNoteFile(file);
    // A window whose file could not be read shows an empty text that is
    // not the note; marking it keeps its close from deleting the file.
    const bool read = readFicheText(app, target);
    NoteFile opened = target.noteFile();
    opened.setUnreadable(!read);
    target.setNoteFile(opened);
}

// Opens a listed note file into `target`, whose caption (its window number,
// given by the window's maker) gains the file's name.
void openFile(AppState &app, const QString &listedName, FicheView &target)
{
    const QString name = TextRules::trimSpaces(listedName);
    const NoteFile file = NoteFile::ofListedName(app.place.folder(), name);
    if (file.isCopy())
        openCopy(app, file, target);
    else
        openNumbered(app, file, target);
    target.setCaption(target.caption() + QStringLiteral(" - ") + name);
}

// Opens each named file into a new window, in order: the windows made, a
// null pointer where none could be made.
MadeFiches openInNewWindows(AppState &app, FicheFactory &factory, const QStringList &names)
{
    MadeFiches made(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        FicheView *window = factory.createFiche();
        if (!window)
            continue;
        made[i] = QPointer<QWidget>(window->asWidget());
        openFile(app, names.at(i), *window);
    }
    return made;
}

// The name, in upper case, of the file a note shows: it owns a note number,
// or it shows a copy of a note file (whose store will give it one). Empty
// when it shows none (a new note, or one whose close was handled).
QString shownName(const NoteFile &file)
{
    if (!file.hasNumber() && !file.isCopy())
        return QString();
    return file.fileName().toUpper();
}

} // namespace

MadeFiches restoreFiches(AppState &app, const QStringList &files, FicheView &startup, FicheFactory &factory)
{
    // Nothing listed after all: the start-up window is an empty note.
    if (files.isEmpty())
        return {};

    // Every note reads its own section: one read of the settings file
    // serves them all.
    const IniReadCache settings(app);
    openFile(app, files.constFirst(), startup);
    return openInNewWindows(app, factory, files.mid(1));
}

bool closedFichesToReload(AppState &app, const FicheFactory &fiches)
{
    // One count serves both tests: listing the folder twice in a row would
    // only cost time.
    const int files = countFicheFiles(app);
    return files > 0 && countOpenFiches(fiches) < files;
}

MadeFiches reopenClosedFiches(AppState &app, FicheFactory &factory)
{
    const QStringList files = listFicheFilesUpper(app);

    QString openList;
    for (const QString &name : shownFicheFiles(factory))
        openList += name + QLatin1Char('/');

    QStringList closed;
    for (const QString &file : files) {
        const QString name = TextRules::trimSpaces(file).toUpper() + QLatin1Char('/');
        if (!openList.contains(name, Qt::CaseSensitive))
            closed.append(file);
    }

    // The folder may have changed since it was counted.
    if (closed.isEmpty())
        return {};
    const IniReadCache settings(app);
    return openInNewWindows(app, factory, closed);
}

QStringList shownFicheFiles(const FicheFactory &fiches)
{
    QStringList names;
    for (FicheView *view : fiches.openFiches()) {
        const QString name = shownName(view->noteFile());
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool FicheFactory::isOpenFiche(const QWidget *window) const
{
    for (FicheView *view : openFiches())
        if (view->asWidget() == window)
            return true;
    return false;
}

FicheView *ficheShowing(const FicheFactory &fiches, const NoteFile &file)
{
    const QString wanted = shownName(file);
    if (wanted.isEmpty())
        return nullptr;
    for (FicheView *view : fiches.openFiches())
        if (shownName(view->noteFile()) == wanted)
            return view;
    return nullptr;
}

MadeFiches openFichesInNewWindows(AppState &app, FicheFactory &factory, const QStringList &names)
{
    if (names.isEmpty())
        return {};
    const IniReadCache settings(app);
    return openInNewWindows(app, factory, names);
}

int countOpenFiches(const FicheFactory &fiches)
{
    return int(shownFicheFiles(fiches).size());
}
