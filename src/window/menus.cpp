#include "window/feuille1.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The key is shown in the menu but bound only by the window's own key
// handling, so one key press runs its command once, menu bar shown or not.
QString keyText(const char *key)
{
    if (!key || !*key)
        return QString();
    // Every note shows the same few keys: each is spelt out once.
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

QMenu *addTopMenu(QMenuBar *bar, const char *name, MenuId id, const char *caption)
{
    QMenu *menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setProperty("helpContext", menuHelpContext(id));
    return menu;
}

// A menu's items from the command table: the indexes no command takes are
// separators.
void fillMenu(QMenu *menu, MenuId id, QAction **out)
{
    const int first = id == MenuId::Opt ? 1 : 0;
    for (int i = first; i < menuItemCount(id); ++i) {
        const CommandRow *row = commandAtMenuItem(id, i);
        if (!row) {
            out[i] = menu->addSeparator();
            continue;
        }
        out[i] = menu->addAction(itemCaption(*row));
        out[i]->setProperty("helpContext", row->help);
    }
}

} // namespace

void Feuille1::buildMenus()
{
    QMenuBar *bar = menuBar();
    MnuFile = addTopMenu(bar, "MnuFile", MenuId::File, "&Fichier");
    MnuEdit = addTopMenu(bar, "MnuEdit", MenuId::Edit, "&Edition");
    MnuParam = addTopMenu(bar, "MnuParam", MenuId::Param, "&Paramètres");
    MnuOpt = addTopMenu(bar, "MnuOpt", MenuId::Opt, "&Options");
    const CommandRow &about = commandRow(Command::About);
    MnuApprop = bar->addAction(QString::fromUtf8(about.caption));
    MnuApprop->setObjectName(QStringLiteral("MnuApprop"));
    MnuApprop->setProperty("helpContext", about.help);
    MnuAide = addTopMenu(bar, "MnuAide", MenuId::Aide, "A&ide");
    MenFen = addTopMenu(bar, "MenFen", MenuId::Fen, "Fe&nêtre");
    // Connected before the menus' own opening handlers, so that the items
    // exist by the time those set their enabling.
    for (QMenu *menu : {MnuFile, MnuEdit, MnuParam, MnuOpt, MnuAide, MenFen})
        connect(menu, &QMenu::aboutToShow, this, &Feuille1::makeMenuItems);
}

QAction **Feuille1::menuItems(MenuId menu)
{
    switch (menu) {
    case MenuId::File: return m_fileItems.data();
    case MenuId::Edit: return m_editItems.data();
    case MenuId::Param: return m_paramItems.data();
    case MenuId::Opt: return m_optItems.data();
    case MenuId::Aide: return m_aideItems.data();
    case MenuId::Fen: return m_fenItems.data();
    default: return nullptr;
    }
}

QMenu *Feuille1::topMenu(MenuId menu) const
{
    switch (menu) {
    case MenuId::File: return MnuFile;
    case MenuId::Edit: return MnuEdit;
    case MenuId::Param: return MnuParam;
    case MenuId::Opt: return MnuOpt;
    case MenuId::Aide: return MnuAide;
    case MenuId::Fen: return MenFen;
    default: return nullptr;
    }
}

void Feuille1::makeMenuItems()
{
    if (m_menuItemsMade)
        return;
    m_menuItemsMade = true;
    for (MenuId id : kItemMenus)
        fillMenu(topMenu(id), id, menuItems(id));
    for (int i = 1; i <= 2; ++i) {
        m_optItems[i]->setCheckable(true);
        m_optItems[i]->setChecked(m_optChecked[i]);
    }
    m_fenItems[5]->setCheckable(true);
    m_fenItems[5]->setChecked(m_alwaysVisibleChecked);
    connectMenuItems();
}

QAction *Feuille1::MnuFileItem(int index)
{
    makeMenuItems();
    return m_fileItems.at(index);
}

QAction *Feuille1::MnuEditItem(int index)
{
    makeMenuItems();
    return m_editItems.at(index);
}

QAction *Feuille1::MnuParamItem(int index)
{
    makeMenuItems();
    return m_paramItems.at(index);
}

QAction *Feuille1::MnuOptItem(int index)
{
    makeMenuItems();
    return m_optItems.at(index);
}

QAction *Feuille1::MnuAideItem(int index)
{
    makeMenuItems();
    return m_aideItems.at(index);
}

QAction *Feuille1::MenFenItem(int index)
{
    makeMenuItems();
    return m_fenItems.at(index);
}
