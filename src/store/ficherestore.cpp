#include "store/ficherestore.h"

#include "text/textrules.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/iniaccess.h"
#include "store/fichefiles.h"
#include "store/fichesettings.h"
#include "store/ficheview.h"

#include <QCoreApplication>

namespace {

const QString kPrefix = QStringLiteral("PINVL");
const QString kExtension = QStringLiteral(".TXT");


FicheView *ficheOf(QWidget *widget)
{
    return dynamic_cast<FicheView *>(widget);
}

FicheView *ficheOf(LoadedWindow *window)
{
    return dynamic_cast<FicheView *>(window);
}

// A new note window, already through its Load handling and in the
// collection of loaded windows; null when none could be made.
FicheView *createFicheWindow(AppState &app)
{
    if (!app.createFiche)
        return nullptr;
    return ficheOf(app.createFiche());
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
void openEntryInSlot(AppState &app, FicheView &self, qsizetype index, qsizetype slot)
{
    FicheView *window = createFicheWindow(app);
    if (!window)
        return;
    app.ficheSlots[slot] = QPointer<QWidget>(window->asWidget());
    openEntry(app, self, index, *window, false);
}

// Shows a window made by this command and lets it paint. The windows shown
// first take user input meanwhile: one may be closed (its pointer is then
// null), or a new note may refill the slots, hence the caller's own copy.
// The focus goes to the calling window afterwards, so these are shown
// behind it.
void showWindow(const QPointer<QWidget> &widget)
{
    if (FicheView *window = ficheOf(widget.data()))
        window->showFicheBehind();
    QCoreApplication::processEvents();
}

// Shows the start-up window, lets it paint, and gives it the focus unless it
// was closed meanwhile.
void showAndFocus(FicheView &self)
{
    const QPointer<QWidget> alive(self.asWidget());
    self.showFiche();
    QCoreApplication::processEvents();
    if (alive)
        self.focusText();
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

void restoreFiches(AppState &app, FicheView &self)
{
    app.fichesRestored = true;
    app.restoreCount = int(app.ficheFileList.size());
    app.restoreIndex = 1;

    if (app.restoreCount < 1) {
        // Nothing listed after all: the start-up window is an empty note.
        showAndFocus(self);
        return;
    }

    {
        // Every note reads its own section: one read of the settings file
        // serves them all.
        const IniReadCache settings(app);
        openEntry(app, self, app.restoreIndex - 1, self, true);
        if (app.restoreCount >= 2) {
            const qsizetype further = app.restoreCount - 1;
            resizeSlots(app, further);
            for (qsizetype i = 0; i < further; ++i) {
                ++app.restoreIndex;
                openEntryInSlot(app, self, app.restoreIndex - 1, i);
            }
        }
    }
    if (app.restoreCount < 2) {
        showAndFocus(self);
        return;
    }

    const QList<QPointer<QWidget>> made = app.ficheSlots;
    const QPointer<QWidget> selfAlive(self.asWidget());
    showAndFocus(self);
    for (qsizetype i = made.size() - 1; i >= 0; --i)
        showWindow(made.at(i));
    if (selfAlive)
        self.focusText();
}

void reloadClosedFiches(AppState &app, FicheView &self)
{
    // One count serves both tests: listing the folder twice in a row would
    // only cost time.
    const int files = countFicheFiles(app);
    if (files == 0)
        return;
    if (countOpenFiches(app) >= files)
        return;

    app.platform.setBusyPointer();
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
    QList<QPointer<QWidget>> made;
    if (!closed.isEmpty()) {
        resizeSlots(app, closed.size());
        const IniReadCache settings(app);
        for (qsizetype j = 0; j < closed.size(); ++j)
            openEntryInSlot(app, self, closed.at(j), j);
        made = app.ficheSlots;
    }
    const QPointer<QWidget> selfAlive(self.asWidget());
    for (const QPointer<QWidget> &widget : made)
        showWindow(widget);

    if (selfAlive)
        self.focusText();
    app.platform.setDefaultPointer();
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
