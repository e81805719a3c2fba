#include "window/app/notecollection.h"

#include "about/feuille2.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/iniaccess.h"
#include "shell/startup.h"
#include "store/ficheview.h"
#include "store/rescue.h"
#include "text/textrules.h"
#include "window/app/folderwatch.h"
#include "window/app/keyboardreturn.h"
#include "window/app/notejournal.h"
#include "window/commands/notecommands.h"
#include "window/note/alwaysvisible.h"
#include "window/note/feuille1.h"
#include "window/note/notetext.h"
#include "window/note/notewindow.h"

#include <QCloseEvent>
#include <QPoint>
#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>

namespace {

// Tells the user that these notes could be neither stored nor rescued, so
// their windows stay open.
QString unrescuedMessage(const QList<Feuille1 *> &notes)
{
    using TextRules::kCrLf;
    QStringList names;
    for (const Feuille1 *note : notes)
        names.append(QStringLiteral("« ") + note->caption() + QStringLiteral(" »"));
    if (notes.size() == 1)
        return QStringLiteral("Le texte de la fiche ") + names.first()
            + QStringLiteral(" n'a pu être enregistré ni mis à l'abri dans un fichier de secours.") + kCrLf
            + QStringLiteral("Sa fenêtre reste ouverte : copiez son texte ailleurs avant de quitter.");
    return QStringLiteral("Le texte des fiches ") + names.join(QStringLiteral(", "))
        + QStringLiteral(" n'a pu être enregistré ni mis à l'abri dans un fichier de secours.") + kCrLf
        + QStringLiteral("Leurs fenêtres restent ouvertes : copiez leur texte ailleurs avant de quitter.");
}

// Shows a window made by a restore or a reload and lets it paint. The
// windows shown first take user input meanwhile: one may be closed (it has
// then left the loaded windows, and may be gone already). The focus goes to
// the calling window afterwards, so these are shown behind it.
void showMade(const FicheFactory &factory, const QPointer<QWidget> &widget)
{
    auto *window = dynamic_cast<NoteWindow *>(widget.data());
    if (window && NoteCollection::stillOpen(factory, widget.data()))
        window->showNoteBehind();
    QCoreApplication::processEvents();
}

// Shows the start-up window, lets it paint, and gives it the focus unless it
// was closed meanwhile.
void showAndFocus(NoteWindow &self)
{
    const QPointer<QWidget> alive(self.asWidget());
    self.showNoteFrameFirst();
    QCoreApplication::processEvents();
    if (alive)
        self.focusText();
}

} // namespace

NoteCollection::NoteCollection(AppState &app)
    : m_app(app), m_keyboardReturn(std::make_unique<KeyboardReturn>([this](QWidget *owner) {
          m_app.platform.activateWindow(owner);
          if (auto *note = dynamic_cast<Feuille1 *>(owner))
              note->focusText();
      })),
      m_journal(std::make_unique<NoteJournal>(app))
{
}

NoteCollection::~NoteCollection()
{
    for (const QPointer<Feuille1> &note : m_made)
        delete note.data();
}

Feuille1 *NoteCollection::constructNote()
{
    return new Feuille1(m_app);
}

Feuille1 *NoteCollection::makeNote()
{
    Feuille1 *note = constructNote();
    adopt(*note);
    m_made.removeAll(nullptr);
    m_made.append(note);
    m_journal->follow(*note);
    return note;
}

void NoteCollection::adopt(Feuille1 &note)
{
    m_windows.add(&note);
    NoteCommands::attachTo(m_app, note, this);
    // The collection outlives its notes: the note is the connections' context.
    QObject::connect(&note, &Feuille1::closeHandled, &note,
                     [this, ptr = &note](QCloseEvent *event) { windowClosing(*ptr, event); });
    QObject::connect(&note, &Feuille1::markedAlwaysVisible, &note,
                     [this, ptr = &note] { keepSoleAlwaysVisibleMark(*ptr); });
}

Feuille1 *NoteCollection::createNote()
{
    Feuille1 *note = makeNote();
    note->setUp();
    // Each note window made puts the pointer back, as it always has: during
    // a restore the normal pointer shows from the second window on.
    m_app.platform.setDefaultPointer();
    return note;
}

FicheView *NoteCollection::createFiche()
{
    Feuille1 *note = createNote();
    captionNext(*note);
    return note;
}

QList<FicheView *> NoteCollection::openFiches() const
{
    QList<FicheView *> views;
    for (Feuille1 *note : notes())
        views.append(note);
    return views;
}

bool NoteCollection::stillOpen(const FicheFactory &factory, const QWidget *window)
{
    return factory.isOpenFiche(window);
}

// Asked once for each window a restore shows: a list of every note made
// each time would cost a thousand notes a million steps.
bool NoteCollection::isOpenFiche(const QWidget *window) const
{
    return qobject_cast<const Feuille1 *>(window) && m_windows.contains(window);
}

void NoteCollection::captionNext(Feuille1 &note)
{
    note.setCaption(m_app.place.baseName() + QLatin1Char(' ') + QString::number(m_windowCounter));
    m_windowCounter += 1;
}

QList<Feuille1 *> NoteCollection::notes() const
{
    return otherNotes(nullptr);
}

QList<Feuille1 *> NoteCollection::otherNotes(const Feuille1 *self) const
{
    QList<Feuille1 *> list;
    for (QWidget *w : m_windows.snapshot()) {
        auto *note = qobject_cast<Feuille1 *>(w);
        if (note && note != self)
            list.append(note);
    }
    return list;
}

// ---- start-up and reload ----------------------------------------------------

void NoteCollection::restoreFiches(Feuille1 &startup, const QStringList &files)
{
    runRestore(m_app, files, startup, *this);
}

void NoteCollection::reloadClosedFiches(Feuille1 &from)
{
    runReload(m_app, from, *this);
}

void NoteCollection::runRestore(AppState &app, const QStringList &files, NoteWindow &startup, FicheFactory &factory)
{
    const MadeFiches made = ::restoreFiches(app, files, startup, factory);
    const QPointer<QWidget> startupAlive(startup.asWidget());
    showAndFocus(startup);
    if (made.isEmpty())
        return;
    for (qsizetype i = made.size() - 1; i >= 0; --i)
        showMade(factory, made.at(i));
    if (startupAlive)
        startup.focusText();
}

void NoteCollection::runReload(AppState &app, NoteWindow &from, FicheFactory &factory)
{
    if (!closedFichesToReload(app, factory))
        return;
    app.platform.setBusyPointer();
    const MadeFiches made = reopenClosedFiches(app, factory);
    const QPointer<QWidget> fromAlive(from.asWidget());
    for (const QPointer<QWidget> &widget : made)
        showMade(factory, widget);
    if (fromAlive)
        from.focusText();
    app.platform.setDefaultPointer();
}

// ---- changes made elsewhere ---------------------------------------------------

void NoteCollection::watchFolder()
{
    if (!m_watch)
        m_watch = std::make_unique<FolderWatch>(*this);
    m_watch->start();
}

void NoteCollection::lookAtFolderNow()
{
    if (m_watch)
        m_watch->lookNow();
}

void NoteCollection::closeWithoutStoring(Feuille1 &note)
{
    // Its close has nothing to store: the file is gone, and the text was
    // the file's, unedited.
    note.setNoteFile(NoteFile::handled());
    note.close();
}

void NoteCollection::showMadeBehind(const QList<QPointer<QWidget>> &made)
{
    for (const QPointer<QWidget> &widget : made)
        showMade(*this, widget);
}

void NoteCollection::openAppeared(const QStringList &names)
{
    // The new windows follow the notes open; with none left there is
    // nothing to open them beside.
    if (notes().isEmpty())
        return;
    const MadeFiches made = openFichesInNewWindows(m_app, *this, names);
    for (const QPointer<QWidget> &widget : made)
        showMade(*this, widget);
}

// ---- the commands that act on several notes ----------------------------------

bool NoteCollection::commandAllowed(Feuille1 &from, Command command, CommandPath path)
{
    const bool key = path == CommandPath::Key;
    const QList<Feuille1 *> others = otherNotes(&from);
    int minimized = 0;
    for (Feuille1 *w : others)
        if (w->isMinimized())
            ++minimized;
    switch (command) {
    case Command::MinimizeOthers:
        return minimized < others.size();
    case Command::RestoreMinimized:
        // The key counts this window too; the menu's item cannot be chosen
        // from a minimized window anyway.
        return minimized > 0 || (key && from.isMinimized());
    case Command::CloseOthers:
        return m_windows.count() > 1;
    case Command::ReloadClosed:
        // The reload tests this itself: for the key, one listing of the
        // folder is enough.
        return key || closedFichesToReload(m_app, *this);
    default:
        return true;
    }
}

void NoteCollection::runCommand(Feuille1 &from, Command command)
{
    switch (command) {
    case Command::NewFiche: newFiche(from); break;
    case Command::DestroyAllFiches: destroyAllFiches(from); break;
    case Command::QuitAll: quitAll(from); break;
    case Command::MinimizeOthers: minimizeOthers(from); break;
    case Command::RestoreMinimized: restoreMinimized(from); break;
    case Command::CloseOthers: closeOthersTogether(from, nullptr); break;
    case Command::ReloadClosed: reloadClosedFiches(from); break;
    default: break;
    }
}

void NoteCollection::newFiche(Feuille1 &from)
{
    openNewFiche(QPoint(from.frame().leftTwips() + 200, from.frame().topTwips() + 200));
}

Feuille1 *NoteCollection::newFicheInFreePlace(Feuille1 *from)
{
    if (!from)
        return openNewFiche(std::nullopt);
    // Each step of the cascade is the step newFiche takes; a few dozen
    // notes stacked on one place are as far as it goes. A note stands on a
    // place when it is nearer to it than half a step (a place in twips
    // lands on a whole pixel).
    QPoint place(from->frame().leftTwips() + 200, from->frame().topTwips() + 200);
    const QList<Feuille1 *> all = notes();
    for (int step = 0; step < 40; ++step) {
        const bool taken = std::any_of(all.begin(), all.end(), [&place](Feuille1 *note) {
            return std::abs(note->frame().leftTwips() - place.x()) < 100
                && std::abs(note->frame().topTwips() - place.y()) < 100;
        });
        if (!taken)
            break;
        place += QPoint(200, 200);
    }
    return openNewFiche(place);
}

Feuille1 *NoteCollection::openNewFiche(const std::optional<QPoint> &placeTwips)
{
    Feuille1 *w = createNote();
    if (placeTwips) {
        w->frame().setTopTwips(placeTwips->y());
        w->frame().setLeftTwips(placeTwips->x());
    } else {
        centerOnScreen(w, w->frame().outerSize());
    }
    captionNext(*w);
    w->layoutFiche();
    w->show();
    w->focusText();
    return w;
}

void NoteCollection::minimizeOthers(Feuille1 &from)
{
    for (Feuille1 *w : otherNotes(&from))
        if (!w->isMinimized())
            w->setWindowState((w->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
    from.focusText();
}

void NoteCollection::restoreMinimized(Feuille1 &from)
{
    QList<QWidget *> restored;
    for (Feuille1 *w : otherNotes(nullptr)) {
        if (w->isMinimized()) {
            m_app.platform.activateWindow(w);
            restored.append(w);
        }
    }
    // Each note shown again is made the active window, as the window
    // manager does with a window it shows again, and a restored note kept
    // always visible is raised again. Asked for after theirs, this window's
    // activation comes last: the keys typed next stay in the note the
    // command ran in, even where the window manager gets there late.
    if (!restored.isEmpty()) {
        m_app.platform.activateWindow(&from);
        m_keyboardReturn->watch(&from, restored);
    }
    from.focusText();
}

void NoteCollection::keepSoleAlwaysVisibleMark(Feuille1 &note)
{
    for (Feuille1 *other : otherNotes(&note))
        other->alwaysVisible().setChecked(false);
}

// ---- the loaded windows ------------------------------------------------------

void NoteCollection::windowClosing(QWidget &window, QCloseEvent *event)
{
    m_app.platform.setDefaultPointer();
    if (m_windows.count() == 1 && m_windows.contains(&window)) {
        m_app.platform.endProgram();
        event->ignore();
        return;
    }
    m_windows.remove(&window);
    event->accept();
}

feuille2 *NoteCollection::openAbout()
{
    // Loading a loaded window does nothing.
    for (QWidget *w : m_windows.snapshot())
        if (auto *loaded = qobject_cast<feuille2 *>(w))
            return loaded;
    auto *about = new feuille2(m_app);
    m_windows.add(about);
    // Only the marks go: a note that stays above the others keeps its
    // place in the z-order.
    QObject::connect(about, &feuille2::aboveOthersChanged, about, [this] {
        for (Feuille1 *note : notes())
            note->alwaysVisible().setChecked(false);
    });
    QObject::connect(about, &feuille2::closeRequested, about,
                     [this, about](QCloseEvent *event) { windowClosing(*about, event); });
    about->load();
    return about;
}

void NoteCollection::closeOthersTogether(Feuille1 &from, const std::function<void(Feuille1 *)> &beforeClose)
{
    // Their sections go into one write of the settings file.
    const IniWriteBatch batch(m_app);
    // Each close takes a window out of the collection: work from a copy.
    const QList<QWidget *> snapshot = m_windows.snapshot();
    for (QWidget *w : snapshot) {
        if (!w || w == &from || !m_windows.contains(w))
            continue;
        if (beforeClose) {
            if (auto *note = qobject_cast<Feuille1 *>(w))
                beforeClose(note);
        }
        w->close();
    }
}

void NoteCollection::quitAll(Feuille1 &from)
{
    quitStoringEverything(from, false);
}

void NoteCollection::quitStoringEverything(Feuille1 &from, bool unattended)
{
    AppState &app = m_app;
    if (unattended)
        app.platform.stopWaitingForAnswers();
    closeOthersTogether(from, nullptr);
    const bool othersStayed = m_windows.count() > 1;
    // Outside the batch: the last window's close ends the program at once.
    from.close();
    if (!othersStayed && from.noteFile().isHandled())
        return; // its close ended the program
    // Every window still loaded is a note whose text could not be stored:
    // its close kept it open. Quitting must not wait for a disk that may
    // never take the text, nor lose it: it goes to a rescue file.
    QList<Feuille1 *> unrescued;
    for (Feuille1 *note : otherNotes(nullptr)) {
        if (rescueNoteText(app, *note).isEmpty())
            unrescued.append(note);
        else
            m_journal->forget(*note); // its rescue file holds the text now
    }
    app.platform.setDefaultPointer();
    if (!unrescued.isEmpty() && !unattended) {
        // The user is here: the window holding the text is the last copy
        // of it, and it stays.
        app.platform.messageBox(unrescuedMessage(unrescued), MsgBox::StyleExclamation, app.place.baseName());
        return;
    }
    app.platform.endProgram();
}

void NoteCollection::storeEverythingAndEnd(bool unattended)
{
    // QuitAll from the first note window: every other window's close
    // handling, in load order, then this one's, which ends.
    const QList<Feuille1 *> all = notes();
    if (all.isEmpty()) {
        // Only the About window (or nothing) is left: nothing to store.
        m_app.platform.endProgram();
        return;
    }
    quitStoringEverything(*all.first(), unattended);
}

void NoteCollection::destroyAllFiches(Feuille1 &from)
{
    const int answer = m_app.platform.messageBox(
        QStringLiteral("Vous voulez vraiment") + TextRules::kCrLf + QStringLiteral("détruire toutes les fiches ?"),
        MsgBox::StyleYesNo | MsgBox::StyleExclamation | MsgBox::StyleDefaultButton2, m_app.place.baseName());
    if (answer == MsgBox::No)
        return;
    closeOthersTogether(from, [](Feuille1 *note) { note->noteText().setText(QString()); });
    from.noteText().setText(QString());
    from.close();
}
