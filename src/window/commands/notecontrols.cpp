/*
 * Looks up a note window's buttons, menus, items and titles. controlsOf() checks that commands are
 * attached before the constructor follows them to the shared menus. An item is found through its
 * command's table row, a title by the menu it opens.
 */
#include "window/commands/notecontrols.h"

#include "window/commands/notecommands.h"
#include "window/commands/notemenus.h"
#include "window/note/feuille1.h"
#include "window/note/notemenubar.h"
#include "window/note/notestatusline.h"
#include "window/note/notetoolbar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

NoteControls::NoteControls(Feuille1 &note)
    : Texte1(note.noteText()), PicBar(&note.toolbar()), StatutBar(&note.statusLine()),
      LblStatut(note.statusLine().label()), Aide_Stat_visible(note.statusLine().helpTag()),
      Menus_visibles(note.noteMenuBar().shownTag()), m_note(&note), m_menuBar(&note.noteMenuBar()),
      m_menus(NoteCommands::of(note)->menus())
{
}

NoteControls controlsOf(const Feuille1 &note)
{
    // The constructor dereferences this pointer to bind m_menus, so null must be stopped here.
    if (!NoteCommands::of(note))
        throw std::logic_error("the note has no commands attached");
    return NoteControls(const_cast<Feuille1 &>(note));
}

ToolButton NoteControls::Tool(int index) const
{
    if (index < 0 || index >= NoteToolbar::ButtonCount)
        throw std::out_of_range("no such toolbar button");
    return PicBar->button(index);
}

QMenu *NoteControls::menu(MenuId id) const
{
    return m_menus.menu(id);
}

QAction *NoteControls::item(Command command) const
{
    const CommandRow &row = commandRow(command);
    if (row.menu == MenuId::None)
        throw std::invalid_argument("the command has no menu item");
    // Must precede item(): if the menus aren't built yet, item() builds them and applies the state
    // of the note set here.
    m_menus.showFor(m_note);
    return m_menus.item(row.menu, row.item);
}

std::array<QAction *, 7> NoteControls::topMenus() const
{
    const QList<QAction *> titles = m_menuBar->titles();
    std::array<QAction *, 7> top{};
    // With fewer than seven titles, the remaining slots stay null.
    for (size_t i = 0; i < top.size() && i < size_t(titles.size()); ++i)
        top[i] = titles[qsizetype(i)];
    return top;
}

QAction *NoteControls::menuTitle(MenuId id) const
{
    // No menu to match on: it follows Fichier, Edition, Paramètres and Options (0 to 3), hence 4.
    if (id == MenuId::Approp)
        return topMenus()[4];
    for (QAction *title : topMenus()) {
        if (title && title->menu() == m_menus.menu(id))
            return title;
    }
    return nullptr;
}
