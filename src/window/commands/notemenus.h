#pragma once

#include "window/table/commandtable.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class Feuille1;
class QAction;
class QMenu;
class NoteMenuBar;
class QMenuBar;

// The seven menus of the note windows, made once for all of them: every
// note's menu bar shows the same menus, and what they act on is the note
// whose menu bar opened them. When a menu opens it learns that note, asks it
// to enable the items (the command table's rule for that note) and shows its
// check marks; an item chosen then runs on that note.
//
// The set lives while a note window holds it: the first note makes it and it
// goes with the last one, so that no menu outlives the windows (nor the
// program's widgets). Its menus are made when first needed: a bar making
// its titles, or a menu or item asked for.
class NoteMenus : public QObject {
    Q_OBJECT

public:
    // The program's set, made when none is held.
    static std::shared_ptr<NoteMenus> acquire();
    ~NoteMenus() override;

    QMenu *menu(MenuId id) const;
    // An item of a menu's array; the indexes no command takes are separators.
    QAction *item(MenuId id, int index) const;

    // Puts the seven titles on a note's menu bar: titles of its own that
    // open the shared menus ("&A propos", a title without items, acts on the
    // note itself), and listens to the bar so that a menu opened from it
    // knows the note. A bar holds only its own titles, so that what one bar
    // does (a title highlighted, told to a screen reader) stays with it.
    // The bar makes them when it first needs them (window/note/notemenubar.h).
    void addTo(NoteMenuBar *bar, Feuille1 *note);

    // The note the menus act on now; null when it is gone.
    Feuille1 *note() const;
    // Makes `note` the one the items act on, and shows its state on them: its
    // check marks and the enabling its menus had when they last opened.
    void showFor(Feuille1 *note);
    // Shows a note's check marks again, when it is the one shown.
    void refreshMarks(Feuille1 *note);
    // The note a menu of this set was opened for, or null for another menu.
    static Feuille1 *noteOfMenu(const QMenu *menu);

private:
    NoteMenus();
    void ensureBuilt() const;
    void build();
    void fill(MenuId id);
    void putTitles(QMenuBar &bar, Feuille1 *note);
    void opened(MenuId id);
    // The note whose menu bar has just opened this menu; otherwise the
    // active note window, then the note the menus last acted on.
    Feuille1 *openedFrom(const QMenu *menu) const;
    void itemChosen(MenuId id, int index);

    mutable bool m_built = false;
    std::array<QMenu *, 8> m_menus{}; // indexed by MenuId; A propos has none
    std::array<std::array<QAction *, 11>, 8> m_items{};
    QPointer<Feuille1> m_note;
    // The bar a title was last highlighted on, and its note: a bar highlights
    // a title just before it opens its menu, by mouse or key.
    QPointer<QMenuBar> m_hoveredBar;
    QPointer<Feuille1> m_hoveredNote;
};
