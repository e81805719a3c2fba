#pragma once

#include "window/commands/noteowner.h"
#include "window/table/commandtable.h"

#include <QObject>

#include <memory>

class Feuille1;
class NoteMenus;
struct AppState;

// A note's commands: whether each may run now and running it, whichever way
// the user reached it (menu item, key, toolbar button), with the state the
// menus show for the note: the enabling computed when a menu last opened,
// the check marks of the two options, and the help context F1 opens.
//
// Not a widget: it acts on its note's parts, and it is the note's only way
// to the collection, which runs the commands that act on other notes. A note
// does not make its own: its owner attaches them, with the menus every note
// shares, and they go with the note.
class NoteCommands : public QObject {
    Q_OBJECT

public:
    // Gives `note` its commands: the toolbar asks them what may run and
    // hands them its clicks, the menu bar shows the program's menus for the
    // note, the check marks follow its display modes and always-visible
    // mark, and the program's key filter hands them the note's keys once the
    // note asks for it (Feuille1::keyPreview). `owner` runs the commands that
    // act on other notes; a note outside any collection (null) has none.
    static NoteCommands &attachTo(AppState &app, Feuille1 &note, NoteOwner *owner);
    // The commands attached to `note`; null before they are.
    static NoteCommands *of(const Feuille1 &note);
    // The program's menus, which the note's menu bar shows.
    NoteMenus &menus() const { return *m_menus; }

    // Whether a command has something to act on now: it enables the menu
    // items when a menu opens, lets a key through, and shows the no-drop
    // pointer on a button.
    bool allowed(Command command, CommandPath path = CommandPath::Menu);
    void run(Command command);
    // The three ways in: a menu item chosen, a key pressed (the window sees
    // it before the focused control), a toolbar button clicked. A key or an
    // item whose command has nothing to act on now does nothing.
    void menuItemChosen(MenuId menu, int index);
    void keyDown(int key, int shift);
    void toolClicked(Command command);
    // The "A propos" title, which opens no menu: choosing it is the command.
    void aboutTitleChosen();

    // A menu opened: its help context, and the enabling of its items.
    void menuOpened(MenuId menu);
    bool shownEnabled(Command command) const;

    // The check marks of "Aide contextuelle" and "Barre d'outils": what the
    // status line and the toolbar show.
    bool helpItemChecked() const;
    bool toolbarItemChecked() const;

    // The topic F1 opens; opening the help at a topic, when there is a help
    // file.
    int helpContextId() const { return m_helpContextId; }
    void setHelpContextId(int id) { m_helpContextId = id; }
    void openHelp(int contextId);

signals:
    // The menus show the enabling computed at an opening.
    void enablingComputed();

private:
    NoteCommands(AppState &app, Feuille1 &note, NoteOwner *owner);
    void connectParts();
    bool allowedHere(Command command) const;
    void runHere(Command command);
    void runEditing(Command command);
    void openHelpAt(int contextId);
    void endAfterPrintingError();
    void chooseFont();
    void chooseBackColor();
    void chooseTextColor();
    void toggleContextHelp();
    void toggleToolbar();
    void toggleMenuBar();
    void openAbout();

    AppState &m_app;
    Feuille1 &m_note;
    NoteOwner *m_collection = nullptr;
    // The program's menus live while a note holds them.
    std::shared_ptr<NoteMenus> m_menus;
    // A set bit: a command its menu showed disabled when it last opened.
    quint64 m_disabledItems = 0;
    int m_helpContextId = 0;
};
