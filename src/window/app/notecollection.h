#pragma once

#include "store/fichefactory.h"
#include "store/ficherestore.h"
#include "window/app/loadedwindows.h"
#include "window/commands/noteowner.h"
#include "window/table/commandtable.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

struct AppState;
class Feuille1;
class QCloseEvent;
class feuille2;
class FolderWatch;
class KeyboardReturn;
class NoteJournal;
class NoteWindow;

// The note windows of the program: it makes them, opens the stored notes in
// them at start-up and on a reload, shows them, and runs every command that
// acts on more than one note. A note window only asks it; a window made
// outside any collection acts on itself alone.
class NoteCollection : public FicheFactory, public NoteOwner {
public:
    explicit NoteCollection(AppState &app);
    ~NoteCollection() override;
    NoteCollection(const NoteCollection &) = delete;
    NoteCollection &operator=(const NoteCollection &) = delete;

    AppState &app() const { return m_app; }

    // The program's start-up sequence: the start-up window, the refusal of a
    // second copy, InitApp, "/D", the listing, the restore (or the empty
    // start-up note), the text brought back from the typing journal and the
    // rescued texts told. Returns the start-up window; the program may have
    // ended meanwhile (a second copy, "/D" with nothing to show).
    Feuille1 *start();
    // A new note window of this collection, set up, among the loaded
    // windows, not shown.
    Feuille1 *createNote();
    // Makes a note window made elsewhere one of this collection's: it gets
    // its commands and the shared menus, joins the loaded windows, and
    // reports its close, its always-visible mark and a printing error that
    // ends the program here.
    void adopt(Feuille1 &note);

    // The store's window maker: the open notes, and a new note window
    // captioned with the next window number.
    QList<FicheView *> openFiches() const override;
    bool isOpenFiche(const QWidget *window) const override;
    FicheView *createFiche() override;

    // The note windows still loaded, in load order.
    QList<Feuille1 *> notes() const;
    // Every loaded window, the About window among them, in load order.
    const LoadedWindows &windows() const { return m_windows; }
    // The number the next window shows in its caption.
    int windowCounter() const { return m_windowCounter; }

    // ---- start-up and reload ----
    // Opens the listed notes, the first in the start-up window, and shows
    // them: the start-up window first, then the others from the last to the
    // second, behind it; it ends with the focus.
    void restoreFiches(Feuille1 &startup, const QStringList &files);
    // Reopens the notes no window shows, behind `from`, which keeps the focus.
    void reloadClosedFiches(Feuille1 &from);
    // The two above for any note views and any maker of them: the store
    // fills the windows, then they are shown one by one, letting events run
    // after each (a window closed meanwhile is skipped).
    static void runRestore(AppState &app, const QStringList &files, NoteWindow &startup, FicheFactory &factory);
    static void runReload(AppState &app, NoteWindow &from, FicheFactory &factory);
    // Whether `window` is among the factory's open notes (not closed since).
    static bool stillOpen(const FicheFactory &factory, const QWidget *window);

    // ---- the typing journal ----
    NoteJournal &journal() const { return *m_journal; }
    // Whether a program that died left typed text to bring back (asked by
    // the copy that holds the folder's lock only).
    bool typedTextToRecover();
    // Brings back the text a program that died had not stored, into the
    // notes just restored or new windows behind `startup` (which takes the
    // first new note itself when no note was restored), and tells the user
    // once. Only the copy that holds the folder's lock does.
    void recoverTypedText(Feuille1 &startup, bool notesRestored);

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
    bool commandAllowed(Feuille1 &from, Command command, CommandPath path) override;
    // Runs one of them from `from`.
    void runCommand(Feuille1 &from, Command command) override;
    void newFiche(Feuille1 &from);
    // A new note asked for from outside (a key bound to it on the desktop):
    // made, shown and given the keyboard as newFiche does, in the first
    // place along its cascade from `from` where no note stands already
    // (null `from`: where the start-up window opens). Returns it.
    Feuille1 *newFicheInFreePlace(Feuille1 *from);
    // Every note stored, `from`'s last, then the end of the program. A note
    // whose text cannot be stored (its warning has been shown) is rescued
    // (store/rescue.h), so that quitting always ends; only when no rescue
    // folder takes it either does its window stay, and the user is told so.
    void quitAll(Feuille1 &from);
    // QuitAll from the first note window, or the end when none is left.
    // Unattended, for an end that nobody may be there to answer (a stop
    // signal, the end of the desktop session): no message box waits, and
    // the program ends whatever could or could not be stored.
    void storeEverythingAndEnd(bool unattended) override;
    void destroyAllFiches(Feuille1 &from);
    // `note` has just been made always visible: only one note carries the
    // mark, so the others lose theirs (keeping their place in the z-order).
    void keepSoleAlwaysVisibleMark(Feuille1 &note);

    // ---- the loaded windows ----
    // A loaded window's close request, once the window's own work is done:
    // the last loaded window (a note or the About window) ends the program
    // at once, and stays loaded should the end come back (only the test
    // platform does); any other window leaves the loaded windows and closes.
    void windowClosing(QWidget &window, QCloseEvent *event);
    // The About window, loaded once (asked again, the one loaded is
    // returned); its place above the others takes every note's
    // always-visible mark away.
    feuille2 *openAbout() override;

protected:
    // Makes the window object itself, before its set-up.
    virtual Feuille1 *constructNote();

private:
    // A note window of this collection, among the loaded windows and
    // followed by the journal, before any set-up.
    Feuille1 *makeNote();
    // Captions a window with the next window number ("pinvelo 7"): the one
    // place where window numbers are given.
    void captionNext(Feuille1 &note);
    // A new note at this place, captioned, laid out, shown, with the keyboard.
    Feuille1 *openNewFiche(const std::optional<QPoint> &placeTwips);
    // The start-up window's share of the program's start: the refusal of a
    // second copy, and InitApp (stale temporaries cleared, the window
    // centred, captioned and laid out).
    void refuseSecondCopy(Feuille1 &startup);
    void initApp(Feuille1 &startup);
    // "/D": the folder listed; whether note files were found, or nothing
    // when the program has ended for want of anything to show.
    std::optional<QStringList> startSwitchCheck();
    void showMadeBehind(const QList<QPointer<QWidget>> &made);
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
    LoadedWindows m_windows;
    // Kept in an int: window numbers go on counting past 32,767 rather than
    // wrapping.
    int m_windowCounter = 0;
    std::unique_ptr<FolderWatch> m_watch;
    std::unique_ptr<KeyboardReturn> m_keyboardReturn;
    std::unique_ptr<NoteJournal> m_journal;
};
