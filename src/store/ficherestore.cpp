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

FicheView *ficheOf(LoadedWindow *window)
{
    return dynamic_cast<FicheView *>(window);
}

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

// Opens a listed note file into `target`. The start-up window keeps its own
// caption number; every other window takes the next one.
void openFile(AppState &app, const QString &listedName, FicheView &target, bool startupWindow)
{
    const QString name = TextRules::trimSpaces(listedName);
    const NoteFile file = NoteFile::ofListedName(app.place.folder(), name);
    if (file.isCopy())
        openCopy(app, file, target);
    else
        openNumbered(app, file, target);
    if (startupWindow) {
        target.setCaption(target.caption() + QStringLiteral(" - ") + name);
    } else {
        target.setCaption(app.place.baseName() + QLatin1Char(' ') + QString::number(app.windowCounter)
                          + QStringLiteral(" - ") + name);
        ++app.windowCounter;
    }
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
        openFile(app, names.at(i), *window, false);
    }
    return made;
}

// Whether a loaded window shows a note file: it owns a note number, or it
// shows a copy of a note file (whose store will give it one). *name: that
// file's name in upper case.
bool showsFile(LoadedWindow *window, QString *name)
{
    if (!window || window->isAboutWindow())
        return false;
    FicheView *view = ficheOf(window);
    if (!view)
        return false;
    const NoteFile file = view->noteFile();
    if (!file.hasNumber() && !file.isCopy())
        return false;
    if (name)
        *name = file.isCopy() ? file.fileName().toUpper() : file.fileName();
    return true;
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
    openFile(app, files.constFirst(), startup, true);
    return openInNewWindows(app, factory, files.mid(1));
}

bool closedFichesToReload(AppState &app)
{
    // One count serves both tests: listing the folder twice in a row would
    // only cost time.
    const int files = countFicheFiles(app);
    return files > 0 && countOpenFiches(app) < files;
}

MadeFiches reopenClosedFiches(AppState &app, FicheFactory &factory)
{
    const QStringList files = listFicheFilesUpper(app);

    QString openList;
    for (LoadedWindow *window : app.windows.snapshot()) {
        QString name;
        if (showsFile(window, &name))
            openList += name + QLatin1Char('/');
    }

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

QStringList shownFicheFiles(AppState &app)
{
    QStringList names;
    for (LoadedWindow *window : app.windows.snapshot()) {
        QString name;
        if (showsFile(window, &name))
            names.append(name);
    }
    return names;
}

MadeFiches openFichesInNewWindows(AppState &app, FicheFactory &factory, const QStringList &names)
{
    if (names.isEmpty())
        return {};
    const IniReadCache settings(app);
    return openInNewWindows(app, factory, names);
}

int countOpenFiches(AppState &app)
{
    int count = 0;
    for (int i = 0; i < app.windows.count(); ++i) {
        if (showsFile(app.windows.at(i), nullptr))
            ++count;
    }
    return count;
}
