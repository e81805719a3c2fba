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

template <std::size_t N>
QMenu *buildMenu(QMenuBar *bar, const char *name, const char *caption, int help,
                 const ItemDesign (&items)[N], QAction **out, int firstIndex = 0)
{
    QMenu *menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setProperty("helpContext", help);
    for (std::size_t i = 0; i < N; ++i)
        out[firstIndex + int(i)] = addItem(menu, items[i]);
    return menu;
}

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

} // namespace

void Feuille1::buildMenus()
{
    QMenuBar *bar = menuBar();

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
    MnuFile = buildMenu(bar, "MnuFile", "&Fichier", 100, file, MnuFileItem.data());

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
    MnuEdit = buildMenu(bar, "MnuEdit", "&Edition", 200, edit, MnuEditItem.data());

    static const ItemDesign param[] = {
        {"&Police...", "F7", 300},
        {"-", nullptr, 0},
        {"Couleur du &fond...", "F8", 300},
        {"Couleur du &texte...", "F9", 300},
    };
    MnuParam = buildMenu(bar, "MnuParam", "&Paramètres", 300, param, MnuParamItem.data());

    static const ItemDesign opt[] = {
        {"&Aide contextuelle", "Ctrl+F8", 400},
        {"Barre d' &outils", "Ctrl+F9", 400},
    };
    MnuOpt = buildMenu(bar, "MnuOpt", "&Options", 400, opt, MnuOptItem.data(), 1);
    for (int i = 1; i <= 2; ++i) {
        MnuOptItem[i]->setCheckable(true);
        MnuOptItem[i]->setChecked(true);
    }

    // A menu without items: choosing its title opens the About window.
    MnuApprop = bar->addAction(QStringLiteral("&A propos"));
    MnuApprop->setObjectName(QStringLiteral("MnuApprop"));
    MnuApprop->setProperty("helpContext", 500);

    static const ItemDesign aide[] = {
        {"&?  F1", nullptr, 600},
        {"-", nullptr, 0},
        {"En bref...", nullptr, 40},
        {"-", nullptr, 0},
        {"A quoi çà sert ?...", nullptr, 20},
    };
    MnuAide = buildMenu(bar, "MnuAide", "A&ide", 600, aide, MnuAideItem.data());

    static const ItemDesign fen[] = {
        {"&Mettre en icône les autres fiches", "Shift+F1", 700},
        {"&Afficher les fiches mises en icône", "Shift+F2", 700},
        {"&Fermer les autres fenêtres", "Shift+F3", 700},
        {"&Recharger les fenêtres fermées", "Shift+F4", 700},
        {"-", nullptr, 0},
        {"&Toujours Visible", "Shift+F5", 700},
    };
    MenFen = buildMenu(bar, "MenFen", "Fe&nêtre", 700, fen, MenFenItem.data());
    MenFenItem[5]->setCheckable(true);
    MenFenItem[5]->setChecked(false);
}
