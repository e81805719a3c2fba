#include "store/ficherestore.h"

#include "text/textrules.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/iniaccess.h"
#include "store/fichefactory.h"
#include "store/fichefiles.h"
#include "store/fichesettings.h"
#include "store/ficheview.h"

namespace {

const QString kPrefix = QStringLiteral("PINVL");
const QString kExtension = QStringLiteral(".TXT");


FicheView *ficheOf(LoadedWindow *window)
{
    return dynamic_cast<FicheView *>(window);
}

// Opens the note file at `index` (0-based) of the file list into `target`.
// The start-up window keeps its own caption number; every other window takes
// the next one.
void openEntry(AppState &app, FicheView &self, qsizetype index, FicheView &target, bool startupWindow)
{
    const QString name = TextRules::trimSpaces(app.ficheFileList.at(index));
    const QString number = ficheNumberOfName(name);
    loadFicheSettings(app, self, number, target);
    target.layoutFiche();
    target.setTag(number);
    self.setFichePath(app.appDir + kPrefix + TextRules::trimSpaces(target.tag()) + kExtension);
    // A window whose file could not be read shows an empty text that is not
    // the note; marking it keeps its close from deleting the file.
    target.setUnreadableFile(!readFicheText(app, self.fichePath(), target));
    if (startupWindow) {
        target.setCaption(target.caption() + QStringLiteral(" - ") + name);
    } else {
        target.setCaption(app.baseName() + QLatin1Char(' ') + QString::number(app.windowCounter)
                          + QStringLiteral(" - ") + name);
        ++app.windowCounter;
    }
}

// Opens the entry into a new window held in the given slot.
void openEntryInSlot(AppState &app, FicheView &self, FicheFactory &factory, qsizetype index, qsizetype slot)
{
    FicheView *window = factory.createFiche();
    if (!window)
        return;
    app.ficheSlots[slot] = QPointer<QWidget>(window->asWidget());
    openEntry(app, self, index, *window, false);
}

void resizeSlots(AppState &app, qsizetype count)
{
    app.ficheSlots.clear();
    app.ficheSlots.resize(count);
}

// Whether a loaded window owns a note number.
bool ownsNumber(LoadedWindow *window, FicheView **fiche)
{
    if (!window || window->isAboutWindow())
        return false;
    FicheView *view = ficheOf(window);
    if (!view)
        return false;
    const QString tag = view->tag();
    if (tag.isEmpty() || tag == QLatin1String("OK"))
        return false;
    if (fiche)
        *fiche = view;
    return true;
}

} // namespace

MadeFiches restoreFiches(AppState &app, FicheView &self, FicheFactory &factory)
{
    app.fichesRestored = true;
    const qsizetype count = app.ficheFileList.size();

    // Nothing listed after all: the start-up window is an empty note.
    if (count < 1)
        return {};

    // Every note reads its own section: one read of the settings file
    // serves them all.
    const IniReadCache settings(app);
    openEntry(app, self, 0, self, true);
    if (count < 2)
        return {};
    resizeSlots(app, count - 1);
    for (qsizetype i = 1; i < count; ++i)
        openEntryInSlot(app, self, factory, i, i - 1);
    return app.ficheSlots;
}

bool closedFichesToReload(AppState &app)
{
    // One count serves both tests: listing the folder twice in a row would
    // only cost time.
    const int files = countFicheFiles(app);
    return files > 0 && countOpenFiches(app) < files;
}

MadeFiches reopenClosedFiches(AppState &app, FicheView &self, FicheFactory &factory)
{
    listFicheFilesUpper(app);

    QString openList;
    for (LoadedWindow *window : app.windows.snapshot()) {
        FicheView *fiche = nullptr;
        if (ownsNumber(window, &fiche))
            openList += kPrefix + TextRules::trimSpaces(fiche->tag()) + kExtension + QLatin1Char(' ');
    }

    QList<qsizetype> closed;
    for (qsizetype i = 0; i < app.ficheFileList.size(); ++i) {
        const QString name = TextRules::trimSpaces(app.ficheFileList.at(i)).toUpper();
        if (!openList.contains(name, Qt::CaseSensitive))
            closed.append(i);
    }

    // The folder may have changed since it was counted; with nothing left to
    // reopen, the slots of the last command stay as they are.
    if (closed.isEmpty())
        return {};
    resizeSlots(app, closed.size());
    const IniReadCache settings(app);
    for (qsizetype j = 0; j < closed.size(); ++j)
        openEntryInSlot(app, self, factory, closed.at(j), j);
    return app.ficheSlots;
}

int countOpenFiches(AppState &app)
{
    int count = 0;
    for (int i = 0; i < app.windows.count(); ++i) {
        if (ownsNumber(app.windows.at(i), nullptr))
            ++count;
    }
    return count;
}
