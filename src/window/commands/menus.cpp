// A note's side of the program's menus: its menu bar shows the shared set,
// and the items, asked for through the note, act on it and show its state.
#include "window/commands/commandtable.h"
#include "window/note/feuille1.h"

#include "window/commands/notemenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void Feuille1::buildMenus()
{
    // Must run before any other method here that goes through m_menus, since they dereference it
    // without a check.
    m_menus = NoteMenus::acquire();
    m_menus->addTo(menuBar(), this);
}

// A command's bit in the note's record of disabled items.
static quint64 commandBit(Command command)
{
    // Shifting a 64-bit value by 64 or more is undefined; a command of value 3 gives the mask 8.
    static_assert(int(Command::ShowMenuBar) < 64, "one bit a command");
    return quint64(1) << int(command);
}

// Answers from the bits menuOpened() last recorded and recomputes nothing, so a change since that
// opening does not show.
bool Feuille1::menuItemShownEnabled(Command command) const
{
    return (m_disabledItems & commandBit(command)) == 0;
}

void Feuille1::menuOpened(MenuId menu)
{
    m_helpContextId = menuHelpContext(menu);
    for (int i = 0; i < menuItemCount(menu); ++i) {
        const CommandRow *row = commandAtMenuItem(menu, i);
        if (!row)
            continue;
        // Only this menu's commands are rewritten; the bits of other menus keep what their own
        // last opening found.
        if (commandAllowed(row->command))
            m_disabledItems &= ~commandBit(row->command);
        else
            m_disabledItems |= commandBit(row->command);
    }
    // Comes after the loop, once every bit of this menu is settled.
    m_menus->showFor(this);
}

// The actions are shared between notes, so they are switched to this note before one is handed
// out.
QAction *Feuille1::menuItem(MenuId menu, int index)
{
    m_menus->showFor(this);
    return m_menus->item(menu, index);
}

std::array<QAction *, 7> Feuille1::topMenus() const
{
    const QList<QAction *> titles = menuBar()->actions();
    std::array<QAction *, 7> top{};
    // Slots without a title stay null: with five titles, top[5] and top[6] are null.
    for (size_t i = 0; i < top.size() && i < size_t(titles.size()); ++i)
        top[i] = titles[qsizetype(i)];
    return top;
}

// Unlike the item accessors below, these do not call showFor(), so the menu may still show another
// note's state.
QMenu *Feuille1::MnuFile() const { return m_menus->menu(MenuId::File); }
QMenu *Feuille1::MnuEdit() const { return m_menus->menu(MenuId::Edit); }
QMenu *Feuille1::MnuParam() const { return m_menus->menu(MenuId::Param); }
QMenu *Feuille1::MnuOpt() const { return m_menus->menu(MenuId::Opt); }
QMenu *Feuille1::MnuAide() const { return m_menus->menu(MenuId::Aide); }
QMenu *Feuille1::MenFen() const { return m_menus->menu(MenuId::Fen); }

QAction *Feuille1::menuTitle(MenuId menu) const
{
    // This title has no menu to match in the loop below, so it is found by position.
    if (menu == MenuId::Approp)
        return topMenus()[4];
    for (QAction *title : topMenus()) {
        if (title && title->menu() == m_menus->menu(menu))
            return title;
    }
    return nullptr;
}

// The title without a menu, this note's own.
QAction *Feuille1::MnuApprop() { return topMenus()[4]; }

QAction *Feuille1::MnuFileItem(int index) { return menuItem(MenuId::File, index); }
QAction *Feuille1::MnuEditItem(int index) { return menuItem(MenuId::Edit, index); }
QAction *Feuille1::MnuParamItem(int index) { return menuItem(MenuId::Param, index); }
QAction *Feuille1::MnuOptItem(int index) { return menuItem(MenuId::Opt, index); }
QAction *Feuille1::MnuAideItem(int index) { return menuItem(MenuId::Aide, index); }
QAction *Feuille1::MenFenItem(int index) { return menuItem(MenuId::Fen, index); }
