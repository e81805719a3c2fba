#pragma once

#include "window/note/notetext.h"
#include "window/note/tagline.h"
#include "window/note/toolbutton.h"
#include "window/table/commandtable.h"

#include <array>

class Feuille1;
class NoteMenuBar;
class NoteMenus;
class NoteStatusLine;
class NoteToolbar;
class QAction;
class QLabel;
class QMenu;

// A note window's controls under the names the program has always given
// them, for tests and checks from outside; the window's own code goes
// through its parts. Made by controlsOf(), once the note has its commands
// and menus, and valid while the window lives.
//
// The menus are every note's: asking for an item through a note makes the
// items act on that note and show its state (its check marks, and the
// enabling its menu had when it last opened). Items are named by the
// command they run; the separators and order are the menu's own
// (menu(id)->actions()).
class NoteControls {
public:
    explicit NoteControls(Feuille1 &note);

    // The text area's editor, made the first time it is asked for.
    NoteEditorHandle Texte1;
    NoteToolbar *const PicBar;
    QWidget *const StatutBar;
    QLabel *const LblStatut;
    TagLine *const Aide_Stat_visible;
    TagLine *const Menus_visibles;
    // One of the fifteen toolbar buttons; out of range throws.
    ToolButton Tool(int index) const;

    QMenu *menu(MenuId id) const;
    // The item that runs a command, shown for this note.
    QAction *item(Command command) const;
    // The seven titles on this note's bar, in their order, and one title
    // ("A propos" is a title without a menu).
    std::array<QAction *, 7> topMenus() const;
    QAction *menuTitle(MenuId id) const;

private:
    Feuille1 *m_note;
    NoteMenuBar *m_menuBar;
    NoteMenus &m_menus;
};

// A note's controls; its commands must be attached (NoteCommands::attachTo).
NoteControls controlsOf(const Feuille1 &note);
