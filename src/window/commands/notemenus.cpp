#include "window/commands/notemenus.h"

#include "window/commands/notecommands.h"
#include "window/note/alwaysvisible.h"
#include "window/note/feuille1.h"
#include "window/note/notedesk.h"
#include "window/note/notemenubar.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace {

// The key is shown in the menu but bound only by the window's own key
// handling, so one key press runs its command once, menu bar shown or not.
QString keyText(const char *key)
{
    if (!key || !*key)
        return QString();
    static QHash<QByteArray, QString> spelt;
    const QByteArray name(key);
    auto it = spelt.constFind(name);
    if (it == spelt.constEnd())
        it = spelt.insert(name, QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText));
    return *it;
}

QString itemCaption(const CommandRow &row)
{
    const QString caption = QString::fromUtf8(row.caption);
    if (row.keyPadding > 0)
        return caption + QString(row.keyPadding, QLatin1Char(' ')) + QLatin1String(row.shownKey);
    const QString key = keyText(row.shownKey);
    return key.isEmpty() ? caption : caption + QLatin1Char('\t') + key;
}

struct TopMenu {
    MenuId id;
    const char *name;
    const char *caption;
};

// In the order of the menu bar; A propos is a title of its own.
constexpr TopMenu kTopMenus[] = {
    {MenuId::File, "MnuFile", "&Fichier"},   {MenuId::Edit, "MnuEdit", "&Edition"},
    {MenuId::Param, "MnuParam", "&Paramètres"}, {MenuId::Opt, "MnuOpt", "&Options"},
    {MenuId::Aide, "MnuAide", "A&ide"},       {MenuId::Fen, "MenFen", "Fe&nêtre"},
};

std::weak_ptr<NoteMenus> &liveSet()
{
    return NoteDesk::of().menus;
}

// A note's commands; none for no note, or for a window whose owner attached
// none (the menus act on nothing then).
NoteCommands *commandsOf(const Feuille1 *note)
{
    return note ? NoteCommands::of(*note) : nullptr;
}

NoteMenus *liveSetPointer()
{
    return liveSet().lock().get();
}

} // namespace

std::shared_ptr<NoteMenus> NoteMenus::acquire()
{
    if (auto set = liveSet().lock())
        return set;
    std::shared_ptr<NoteMenus> set(new NoteMenus);
    liveSet() = set;
    return set;
}

NoteMenus::NoteMenus() = default;

NoteMenus::~NoteMenus()
{
    // The menus have no parent widget: they go with the set.
    for (QMenu *menu : m_menus)
        delete menu;
}

// The menus are made when a bar first makes its titles or a menu is asked
// for: notes shown and not used yet need none, and the start-up window
// goes to the window manager sooner without them. Made, they show the note
// they were last shown for.
void NoteMenus::ensureBuilt() const
{
    if (m_built)
        return;
    m_built = true;
    auto *self = const_cast<NoteMenus *>(this);
    self->build();
    if (m_note)
        self->showFor(m_note);
}

void NoteMenus::build()
{
    for (const TopMenu &top : kTopMenus) {
        auto *menu = new QMenu(QString::fromUtf8(top.caption));
        menu->setObjectName(QString::fromLatin1(top.name));
        menu->menuAction()->setProperty("helpContext", menuHelpContext(top.id));
        m_menus[size_t(top.id)] = menu;
        fill(top.id);
        const MenuId id = top.id;
        connect(menu, &QMenu::aboutToShow, this, [this, id] { opened(id); });
    }
}

// A menu's items from the command table: the indexes no command takes are
// separators.
void NoteMenus::fill(MenuId id)
{
    QMenu *menu = m_menus[size_t(id)];
    auto &items = m_items[size_t(id)];
    const int first = id == MenuId::Opt ? 1 : 0;
    for (int i = first; i < menuItemCount(id); ++i) {
        const CommandRow *row = commandAtMenuItem(id, i);
        if (!row) {
            items[i] = menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(itemCaption(*row));
        item->setProperty("helpContext", row->help);
        item->setCheckable(row->command == Command::ContextHelp || row->command == Command::ShowToolbar
                           || row->command == Command::AlwaysVisible);
        items[i] = item;
        connect(item, &QAction::triggered, this, [this, id, i, item] {
            // A checkable item has been ticked or unticked by the menu
            // already; its command inverts the note's mark itself (the keys
            // run it too), so the menu's own toggle is undone first.
            if (item->isCheckable())
                item->setChecked(!item->isChecked());
            itemChosen(id, i);
        });
    }
}

QMenu *NoteMenus::menu(MenuId id) const
{
    ensureBuilt();
    return m_menus.at(size_t(id));
}

QAction *NoteMenus::item(MenuId id, int index) const
{
    if (index < 0 || index >= menuItemCount(id) || (id == MenuId::Opt && index == 0))
        throw std::out_of_range("no such menu item");
    ensureBuilt();
    return m_items.at(size_t(id))[size_t(index)];
}

// The titles' captions in the order putTitles puts them.
static const QStringList &titleCaptions()
{
    static const QStringList captions = [] {
        QStringList list;
        for (const TopMenu &top : kTopMenus) {
            if (top.id == MenuId::Aide)
                list.append(QString::fromUtf8(commandRow(Command::About).caption));
            list.append(QString::fromUtf8(top.caption));
        }
        return list;
    }();
    return captions;
}

void NoteMenus::addTo(NoteMenuBar *bar, Feuille1 *note)
{
    // The maker keeps no pointer to this set: it finds the live one when it
    // runs, so a bar still waiting while its note and the set go (the
    // program ending) makes nothing.
    bar->putTitlesWhenNeeded(titleCaptions(), [note](NoteMenuBar &bar) {
        if (NoteMenus *set = liveSetPointer())
            set->putTitles(bar, note);
    });
}

void NoteMenus::putTitles(QMenuBar &bar, Feuille1 *note)
{
    ensureBuilt();
    auto addTitle = [&bar](const char *name, const char *caption, int help) {
        auto *title = new QAction(QString::fromUtf8(caption), &bar);
        title->setObjectName(QString::fromLatin1(name));
        title->setProperty("helpContext", help);
        bar.addAction(title);
        return title;
    };
    for (const TopMenu &top : kTopMenus) {
        if (top.id == MenuId::Aide) {
            const CommandRow &about = commandRow(Command::About);
            QAction *title = addTitle("MnuApprop", about.caption, about.help);
            connect(title, &QAction::triggered, NoteCommands::of(*note), &NoteCommands::aboutTitleChosen);
        }
        addTitle(top.name, top.caption, menuHelpContext(top.id))->setMenu(m_menus[size_t(top.id)]);
    }
    // A bar highlights a title just before it opens its menu, whether by the
    // mouse, its letter with Alt or the keys that walk the bar.
    connect(&bar, &QMenuBar::hovered, this, [this, bar = &bar, note](QAction *title) {
        if (bar->activeAction() != title)
            return;
        m_hoveredBar = bar;
        m_hoveredNote = note;
    });
}

Feuille1 *NoteMenus::openedFrom(const QMenu *menu) const
{
    if (m_hoveredBar && m_hoveredNote && m_hoveredBar->activeAction()
        && m_hoveredBar->activeAction()->menu() == menu)
        return m_hoveredNote;
    if (auto *active = qobject_cast<Feuille1 *>(QApplication::activeWindow()))
        return active;
    return m_note;
}

void NoteMenus::opened(MenuId id)
{
    if (NoteCommands *commands = commandsOf(openedFrom(m_menus[size_t(id)])))
        commands->menuOpened(id);
}

void NoteMenus::itemChosen(MenuId id, int index)
{
    if (NoteCommands *commands = commandsOf(m_note))
        commands->menuItemChosen(id, index);
}

Feuille1 *NoteMenus::note() const
{
    return m_note;
}

void NoteMenus::showFor(Feuille1 *note)
{
    m_note = note;
    const NoteCommands *commands = commandsOf(note);
    if (!commands || !m_built)
        return;
    for (const TopMenu &top : kTopMenus) {
        const auto &items = m_items[size_t(top.id)];
        for (int i = 0; i < menuItemCount(top.id); ++i) {
            if (const CommandRow *row = commandAtMenuItem(top.id, i))
                items[i]->setEnabled(commands->shownEnabled(row->command));
        }
    }
    refreshMarks(note);
}

void NoteMenus::refreshMarks(Feuille1 *note)
{
    const NoteCommands *commands = commandsOf(note);
    if (!commands || note != m_note || !m_built)
        return;
    item(MenuId::Opt, 1)->setChecked(commands->helpItemChecked());
    item(MenuId::Opt, 2)->setChecked(commands->toolbarItemChecked());
    item(MenuId::Fen, 5)->setChecked(note->alwaysVisible().checked());
}

Feuille1 *NoteMenus::noteOfMenu(const QMenu *menu)
{
    NoteMenus *set = liveSetPointer();
    if (!set || !menu)
        return nullptr;
    for (QMenu *own : set->m_menus) {
        if (own && own == menu)
            return set->m_note;
    }
    return nullptr;
}
