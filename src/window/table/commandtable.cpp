#include "window/table/commandtable.h"

#include <Qt>

#include <array>

namespace {

using S = int;
constexpr S None = KeyShiftState::None;
constexpr S Shift = KeyShiftState::Shift;
constexpr S Ctrl = KeyShiftState::Ctrl;
constexpr S CtrlShift = KeyShiftState::Ctrl | KeyShiftState::Shift;
constexpr S Any = KeyShiftState::Any;

// One row a command. Menu items keep the captions and indexes the notes
// have always had; the Edition items show their keys inside the caption,
// lined up by runs of spaces, and the text area itself answers those keys.
//
// Some desktops take keys of the table for themselves, and a note never
// sees them: KDE and Xfce switch workspaces on Ctrl+F1 to Ctrl+F4, Xfce on
// every Ctrl+F key up to Ctrl+F12, and KDE's window overview takes Ctrl+F9.
// Each command on such a key also answers a second one: the key a Linux
// user already knows where there is one (Ctrl+W, Ctrl+S, Ctrl+Q, Ctrl+A, and
// Ctrl+N, Ctrl+P for the two that go with them), otherwise Ctrl+Shift with
// the item's access letter, which the text area does nothing with (Ctrl+Shift+H
// for the context help: Ctrl+Shift+A deselects in some text-editing
// schemes). Destroying a note at once takes its first key with Shift
// added: a slip of one finger from it lands on a key of the same family,
// never on a text-editing key as Ctrl+Shift+Delete would (Ctrl+Delete,
// Shift+Delete). The menus show the first key only.
constexpr std::array kRows = {
    CommandRow{.command = Command::CloseFiche, .menu = MenuId::File, .item = 0, .caption = "Fermer &la fiche",
               .shownKey = "Ctrl+F1", .key = Qt::Key_F1, .shift = Ctrl, .key2 = Qt::Key_W, .shift2 = Ctrl,
               .help = HelpContext::File, .tool = 0,
               .status = "Ferme la fiche en cours et sauvegarde les paramètres."},
    CommandRow{.command = Command::DestroyFiche, .menu = MenuId::File, .item = 1, .caption = "&Détruire la fiche",
               .shownKey = "Ctrl+F2", .key = Qt::Key_F2, .shift = Ctrl, .key2 = Qt::Key_F2,
               .shift2 = CtrlShift, .help = HelpContext::File, .tool = 14,
               .status = "Détruit définitivement la fiche (les informations sont perdues)."},
    CommandRow{.command = Command::NewFiche, .menu = MenuId::File, .item = 2, .caption = "Créer une &nouvelle fiche",
               .shownKey = "Shift+F6", .key = Qt::Key_F6, .shift = Shift, .key2 = Qt::Key_N, .shift2 = Ctrl,
               .help = HelpContext::File, .tool = 2,
               .status = "Crée une nouvelle fiche.", .severalNotes = true},
    CommandRow{.command = Command::DestroyAllFiches, .menu = MenuId::File, .item = 4,
               .caption = "Détruire &toutes les fiches ouvertes...", .shownKey = "Shift+F7", .key = Qt::Key_F7,
               .shift = Shift, .help = HelpContext::File, .severalNotes = true},
    CommandRow{.command = Command::SaveNow, .menu = MenuId::File, .item = 6,
               .caption = "&Sauvegarder le texte maintenant", .shownKey = "Ctrl+F3", .key = Qt::Key_F3,
               .shift = Ctrl, .key2 = Qt::Key_S, .shift2 = Ctrl, .help = HelpContext::File},
    CommandRow{.command = Command::PrintFiche, .menu = MenuId::File, .item = 7, .caption = "&Imprimer la fiche",
               .shownKey = "F4", .key = Qt::Key_F4, .shift = None, .key2 = Qt::Key_P, .shift2 = Ctrl,
               .help = HelpContext::File},
    CommandRow{.command = Command::QuitAll, .menu = MenuId::File, .item = 9, .caption = "&Quitter l'application",
               .shownKey = "Ctrl+F4", .key = Qt::Key_F4, .shift = Ctrl, .key2 = Qt::Key_Q, .shift2 = Ctrl,
               .help = HelpContext::File, .tool = 1,
               .status = "Quitte l'application et sauvegarde les paramètres.", .severalNotes = true},

    CommandRow{.command = Command::Undo, .menu = MenuId::Edit, .item = 0, .caption = "&Annuler",
               .shownKey = "CTRL+Z", .keyPadding = 38, .help = HelpContext::Edit},
    CommandRow{.command = Command::Cut, .menu = MenuId::Edit, .item = 2, .caption = "&Couper", .shownKey = "CTRL+X",
               .keyPadding = 39, .help = HelpContext::Edit, .tool = 3,
               .status = "Efface le texte sélectionné et le place dans le presse-papiers."},
    CommandRow{.command = Command::Copy, .menu = MenuId::Edit, .item = 3, .caption = "Cop&ier", .shownKey = "CTRL+C",
               .keyPadding = 40, .help = HelpContext::Edit, .tool = 4,
               .status = "Copie le texte sélectionné dans le presse-papiers."},
    CommandRow{.command = Command::Paste, .menu = MenuId::Edit, .item = 4, .caption = "C&oller",
               .shownKey = "CTRL+V", .keyPadding = 42, .help = HelpContext::Edit, .tool = 5,
               .status = "Insère le texte du presse-papiers dans la fiche."},
    CommandRow{.command = Command::SelectAll, .menu = MenuId::Edit, .item = 6, .caption = "&Tout sélectionner",
               .shownKey = "CTRL+F5", .keyPadding = 23, .key = Qt::Key_F5, .shift = Ctrl,
               .key2 = Qt::Key_A, .shift2 = Ctrl,
               .help = HelpContext::Edit, .tool = 6, .status = "Sélectionne tout le texte de la fiche."},
    CommandRow{.command = Command::Delete, .menu = MenuId::Edit, .item = 7, .caption = "&Supprimer",
               .shownKey = "SUPPR", .keyPadding = 35, .help = HelpContext::Edit, .tool = 7,
               .status = "Efface le texte Sélectionné."},
    CommandRow{.command = Command::ClearClipboard, .menu = MenuId::Edit, .item = 8,
               .caption = "Vide&r le presse-papiers", .shownKey = "CTRL+F6", .keyPadding = 15, .key = Qt::Key_F6,
               .shift = Ctrl, .key2 = Qt::Key_R, .shift2 = CtrlShift, .help = HelpContext::Edit},
    CommandRow{.command = Command::InsertDateTime, .menu = MenuId::Edit, .item = 10,
               .caption = "Insère &date et heure", .shownKey = "F2", .key = Qt::Key_F2, .shift = None,
               .help = HelpContext::Edit, .tool = 8, .status = "Insère la date et l'heure à la position du curseur."},

    CommandRow{.command = Command::ChooseFont, .menu = MenuId::Param, .item = 0, .caption = "&Police...",
               .shownKey = "F7", .key = Qt::Key_F7, .shift = None, .help = HelpContext::Param, .tool = 10,
               .status = "Modifie la police de caractères de la fiche."},
    CommandRow{.command = Command::ChooseBackColor, .menu = MenuId::Param, .item = 2,
               .caption = "Couleur du &fond...", .shownKey = "F8", .key = Qt::Key_F8, .shift = None,
               .help = HelpContext::Param, .tool = 9, .status = "Modifie la couleur du fond de la fiche."},
    CommandRow{.command = Command::ChooseTextColor, .menu = MenuId::Param, .item = 3,
               .caption = "Couleur du &texte...", .shownKey = "F9", .key = Qt::Key_F9, .shift = None,
               .help = HelpContext::Param, .tool = 11, .status = "Modifie la couleur du texte de la fiche."},

    CommandRow{.command = Command::ContextHelp, .menu = MenuId::Opt, .item = 1, .caption = "&Aide contextuelle",
               .shownKey = "Ctrl+F8", .key = Qt::Key_F8, .shift = Ctrl, .key2 = Qt::Key_H,
               .shift2 = CtrlShift, .help = HelpContext::Opt},
    CommandRow{.command = Command::ShowToolbar, .menu = MenuId::Opt, .item = 2, .caption = "Barre d' &outils",
               .shownKey = "Ctrl+F9", .key = Qt::Key_F9, .shift = Ctrl, .key2 = Qt::Key_O,
               .shift2 = CtrlShift, .help = HelpContext::Opt},

    // A menu without items: choosing its title opens the About window.
    CommandRow{.command = Command::About, .menu = MenuId::Approp, .item = -1, .caption = "&A propos",
               .help = HelpContext::About, .tool = 12, .status = "Informations Copyright et Version."},

    CommandRow{.command = Command::HelpContents, .menu = MenuId::Aide, .item = 0, .caption = "&?  F1",
               .help = HelpContext::Aide, .tool = 13, .status = "Affiche l'aide."},
    CommandRow{.command = Command::HelpInBrief, .menu = MenuId::Aide, .item = 2, .caption = "En bref...",
               .help = HelpContext::InBrief},
    CommandRow{.command = Command::HelpWhatFor, .menu = MenuId::Aide, .item = 4, .caption = "A quoi çà sert ?...",
               .help = HelpContext::WhatFor},

    CommandRow{.command = Command::MinimizeOthers, .menu = MenuId::Fen, .item = 0,
               .caption = "&Mettre en icône les autres fiches", .shownKey = "Shift+F1", .key = Qt::Key_F1,
               .shift = Shift, .help = HelpContext::Fen, .severalNotes = true},
    CommandRow{.command = Command::RestoreMinimized, .menu = MenuId::Fen, .item = 1,
               .caption = "&Afficher les fiches mises en icône", .shownKey = "Shift+F2", .key = Qt::Key_F2,
               .shift = Shift, .help = HelpContext::Fen, .severalNotes = true},
    CommandRow{.command = Command::CloseOthers, .menu = MenuId::Fen, .item = 2,
               .caption = "&Fermer les autres fenêtres", .shownKey = "Shift+F3", .key = Qt::Key_F3,
               .shift = Shift, .help = HelpContext::Fen, .severalNotes = true},
    CommandRow{.command = Command::ReloadClosed, .menu = MenuId::Fen, .item = 3,
               .caption = "&Recharger les fenêtres fermées", .shownKey = "Shift+F4", .key = Qt::Key_F4,
               .shift = Shift, .help = HelpContext::Fen, .severalNotes = true},
    CommandRow{.command = Command::AlwaysVisible, .menu = MenuId::Fen, .item = 5, .caption = "&Toujours Visible",
               .shownKey = "Shift+F5", .key = Qt::Key_F5, .shift = Shift, .help = HelpContext::Fen},

    // F1 opens the help at the window's context: the last menu opened, the
    // toolbar, or the contents.
    CommandRow{.command = Command::HelpHere, .key = Qt::Key_F1, .shift = None},
    // Escape and F11 hide the menu bar and bring it back.
    CommandRow{.command = Command::ShowMenuBar, .key = Qt::Key_Escape, .shift = Any, .key2 = Qt::Key_F11,
               .shift2 = None},
};

constexpr bool rowsInCommandOrder()
{
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (int(kRows[i].command) != int(i))
            return false;
    return true;
}
static_assert(rowsInCommandOrder(), "one row per command, in the order of the enum");

bool binds(int key, int shift, int wantKey, int wantShift)
{
    return key != 0 && key == wantKey && (wantShift == KeyShiftState::Any || shift == wantShift);
}

} // namespace

std::span<const CommandRow> commandRows()
{
    return kRows;
}

const CommandRow &commandRow(Command command)
{
    return kRows[std::size_t(command)];
}

const CommandRow *commandAtMenuItem(MenuId menu, int item)
{
    for (const CommandRow &row : kRows)
        if (row.menu == menu && row.item == item)
            return &row;
    return nullptr;
}

const CommandRow *commandAtKey(int key, int shift)
{
    for (const CommandRow &row : kRows)
        if (binds(key, shift, row.key, row.shift) || binds(key, shift, row.key2, row.shift2))
            return &row;
    return nullptr;
}

const CommandRow *commandAtTool(int tool)
{
    for (const CommandRow &row : kRows)
        if (row.tool >= 0 && row.tool == tool)
            return &row;
    return nullptr;
}

int menuItemCount(MenuId menu)
{
    switch (menu) {
    case MenuId::File: return 10;
    case MenuId::Edit: return 11;
    case MenuId::Param: return 4;
    case MenuId::Opt: return 3;
    case MenuId::Aide: return 5;
    case MenuId::Fen: return 6;
    default: return 0;
    }
}

int menuHelpContext(MenuId menu)
{
    switch (menu) {
    case MenuId::File: return HelpContext::File;
    case MenuId::Edit: return HelpContext::Edit;
    case MenuId::Param: return HelpContext::Param;
    case MenuId::Opt: return HelpContext::Opt;
    case MenuId::Approp: return HelpContext::About;
    case MenuId::Aide: return HelpContext::Aide;
    case MenuId::Fen: return HelpContext::Fen;
    default: return 0;
    }
}
