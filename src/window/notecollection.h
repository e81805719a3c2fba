#pragma once

#include "store/fichefactory.h"
#include "store/ficherestore.h"
#include "window/commandtable.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

struct AppState;
class Feuille1;
class FolderWatch;
class KeyboardReturn;
class NoteWindow;

// The note windows of the program: it makes them, opens the stored notes in
// them at start-up and on a reload, shows them, and runs every command that
// acts on more than one note. A note window only asks it; a window made
// outside any collection acts on itself alone.
class NoteCollection : public FicheFactory {
public:
    explicit NoteCollection(AppState &app);
    ~NoteCollection() override;
    NoteCollection(const NoteCollection &) = delete;
    NoteCollection &operator=(const NoteCollection &) = delete;

    AppState &app() const { return m_app; }

    // A new note window of this collection, through its Load handling (which
    // restores the stored notes when it is the start-up window), not shown.
    Feuille1 *createNote();
    FicheView *createFiche() override;

    // The note windows still loaded, in load order.
    QList<Feuille1 *> notes() const;

    // ---- start-up and reload ----
    // Opens the listed notes, the first in the start-up window, and shows
    // them: the start-up window first, then the others from the last to the
    // second, behind it; it ends with the focus.
    void restoreFiches(Feuille1 &startup);
    // Reopens the notes no window shows, behind `from`, which keeps the focus.
    void reloadClosedFiches(Feuille1 &from);
    // The two above for any note views and any maker of them: the store
    // fills the windows, then they are shown one by one, letting events run
    // after each (a window closed meanwhile is skipped).
    static void runRestore(AppState &app, NoteWindow &startup, FicheFactory &factory);
    static void runReload(AppState &app, NoteWindow &from, FicheFactory &factory);

    // ---- changes made elsewhere ----
    // Watches the program's folder from now on: notes follow what other
    // programs (a synchronising tool) do to their files.
    void watchFolder();
    // Looks at the folder at once, as the watch does after a change.
    void lookAtFolderNow();
    // Closes a note whose file another program deleted, storing nothing.
    void closeWithoutStoring(Feuille1 &note);
    // Opens note files that another program made, each in a window of its
    // own, behind the active window, as the reload opens closed notes.
    void openAppeared(const QStringList &names);

    // ---- the commands that act on several notes ----
    // Whether one of them has something to act on, asked from `from`.
    bool commandAllowed(Feuille1 &from, Command command, CommandPath path);
    // Runs one of them from `from`.
    void runCommand(Feuille1 &from, Command command);
    void newFiche(Feuille1 &from);
    // Every note stored, `from`'s last, then the end of the program. A note
    // whose text cannot be stored (its warning has been shown) is rescued
    // (store/rescue.h), so that quitting always ends; only when no rescue
    // folder takes it either does its window stay, and the user is told so.
    void quitAll(Feuille1 &from);
    // QuitAll from the first note window, or the end when none is left.
    // Unattended, for an end that nobody may be there to answer (a stop
    // signal, the end of the desktop session): no message box waits, and
    // the program ends whatever could or could not be stored.
    void storeEverythingAndEnd(bool unattended);
    void destroyAllFiches(Feuille1 &from);
    // `note` has just been made always visible: only one note carries the
    // mark, so the others lose theirs (keeping their place in the z-order).
    void keepSoleAlwaysVisibleMark(Feuille1 &note);

protected:
    // Makes the window object itself, before its Load handling.
    virtual Feuille1 *constructNote();

private:
    // The other note windows: loaded, not `self` (null: every one).
    QList<Feuille1 *> otherNotes(const Feuille1 *self) const;
    void minimizeOthers(Feuille1 &from);
    void restoreMinimized(Feuille1 &from);
    // Closes every other loaded window, each after beforeClose (if given)
    // when it is a note, storing their settings with one write.
    void closeOthersTogether(Feuille1 &from, const std::function<void(Feuille1 *)> &beforeClose);
    void quitStoringEverything(Feuille1 &from, bool unattended);

    AppState &m_app;
    QList<QPointer<Feuille1>> m_made;
    std::unique_ptr<FolderWatch> m_watch;
    std::unique_ptr<KeyboardReturn> m_keyboardReturn;
};
