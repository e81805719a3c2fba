#include "window/feuille1.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

struct ItemDesign {
    const char *caption; // UTF-8; "-" makes a separator
    const char *key;     // shown after the caption; no shortcut is registered
    int help;
};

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

QAction *addItem(QMenu *menu, const ItemDesign &d)
{
    const QString caption = QString::fromUtf8(d.caption);
    if (caption == QLatin1String("-")) {
        return menu->addSeparator();
    }
    const QString key = keyText(d.key);
    QAction *action = menu->addAction(key.isEmpty() ? caption : caption + QLatin1Char('\t') + key);
    action->setProperty("helpContext", d.help);
    return action;
}

QMenu *addTopMenu(QMenuBar *bar, const char *name, const char *caption, int help)
{
    QMenu *menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setProperty("helpContext", help);
    return menu;
}

template <std::size_t N>
void fillMenu(QMenu *menu, const ItemDesign (&items)[N], QAction **out, int firstIndex = 0)
{
    for (std::size_t i = 0; i < N; ++i)
        out[firstIndex + int(i)] = addItem(menu, items[i]);
}

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

void Feuille1::buildMenus()
{
    QMenuBar *bar = menuBar();
    MnuFile = addTopMenu(bar, "MnuFile", "&Fichier", 100);
    MnuEdit = addTopMenu(bar, "MnuEdit", "&Edition", 200);
    MnuParam = addTopMenu(bar, "MnuParam", "&Paramètres", 300);
    MnuOpt = addTopMenu(bar, "MnuOpt", "&Options", 400);
    // A menu without items: choosing its title opens the About window.
    MnuApprop = bar->addAction(QStringLiteral("&A propos"));
    MnuApprop->setObjectName(QStringLiteral("MnuApprop"));
    MnuApprop->setProperty("helpContext", 500);
    MnuAide = addTopMenu(bar, "MnuAide", "A&ide", 600);
    MenFen = addTopMenu(bar, "MenFen", "Fe&nêtre", 700);
    // Connected before the menus' own opening handlers, so that the items
    // exist by the time those set their enabling.
    for (QMenu *menu : {MnuFile, MnuEdit, MnuParam, MnuOpt, MnuAide, MenFen})
        connect(menu, &QMenu::aboutToShow, this, &Feuille1::makeMenuItems);
}

void Feuille1::makeMenuItems()
{
    if (m_menuItemsMade)
        return;
    m_menuItemsMade = true;

    static const ItemDesign file[] = {
        {"Fermer &la fiche", "Ctrl+F1", 100},
        {"&Détruire la fiche", "Ctrl+F2", 100},
        {"Créer une &nouvelle fiche", "Shift+F6", 100},
        {"-", nullptr, 0},
        {"Détruire &toutes les fiches ouvertes...", "Shift+F7", 100},
        {"-", nullptr, 0},
        {"&Sauvegarder le texte maintenant", "Ctrl+F3", 100},
        {"&Imprimer la fiche", "F4", 100},
        {"-", nullptr, 0},
        {"&Quitter l'application", "Ctrl+F4", 100},
    };
    fillMenu(MnuFile, file, m_fileItems.data());

    // The Edition captions carry their key names inside the caption, lined up
    // by runs of spaces; the text area itself answers those keys.
    const QByteArray undo = "&Annuler" + spaces(38).toLatin1() + "CTRL+Z";
    const QByteArray cut = "&Couper" + spaces(39).toLatin1() + "CTRL+X";
    const QByteArray copy = "Cop&ier" + spaces(40).toLatin1() + "CTRL+C";
    const QByteArray paste = "C&oller" + spaces(42).toLatin1() + "CTRL+V";
    const QByteArray selectAll = QByteArray("&Tout sélectionner") + spaces(23).toLatin1() + "CTRL+F5";
    const QByteArray del = "&Supprimer" + spaces(35).toLatin1() + "SUPPR";
    const QByteArray clear = "Vide&r le presse-papiers" + spaces(15).toLatin1() + "CTRL+F6";
    const ItemDesign edit[] = {
        {undo.constData(), nullptr, 200},  {"-", nullptr, 0},
        {cut.constData(), nullptr, 200},   {copy.constData(), nullptr, 200},
        {paste.constData(), nullptr, 200}, {"-", nullptr, 0},
        {selectAll.constData(), nullptr, 200}, {del.constData(), nullptr, 200},
        {clear.constData(), nullptr, 200}, {"-", nullptr, 0},
        {"Insère &date et heure", "F2", 200},
    };
    fillMenu(MnuEdit, edit, m_editItems.data());

    static const ItemDesign param[] = {
        {"&Police...", "F7", 300},
        {"-", nullptr, 0},
        {"Couleur du &fond...", "F8", 300},
        {"Couleur du &texte...", "F9", 300},
    };
    fillMenu(MnuParam, param, m_paramItems.data());

    static const ItemDesign opt[] = {
        {"&Aide contextuelle", "Ctrl+F8", 400},
        {"Barre d' &outils", "Ctrl+F9", 400},
    };
    fillMenu(MnuOpt, opt, m_optItems.data(), 1);
    for (int i = 1; i <= 2; ++i) {
        m_optItems[i]->setCheckable(true);
        m_optItems[i]->setChecked(m_optChecked[i]);
    }

    static const ItemDesign aide[] = {
        {"&?  F1", nullptr, 600},
        {"-", nullptr, 0},
        {"En bref...", nullptr, 40},
        {"-", nullptr, 0},
        {"A quoi çà sert ?...", nullptr, 20},
    };
    fillMenu(MnuAide, aide, m_aideItems.data());

    static const ItemDesign fen[] = {
        {"&Mettre en icône les autres fiches", "Shift+F1", 700},
        {"&Afficher les fiches mises en icône", "Shift+F2", 700},
        {"&Fermer les autres fenêtres", "Shift+F3", 700},
        {"&Recharger les fenêtres fermées", "Shift+F4", 700},
        {"-", nullptr, 0},
        {"&Toujours Visible", "Shift+F5", 700},
    };
    fillMenu(MenFen, fen, m_fenItems.data());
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
