#pragma once

#include <span>

// Every command a note window runs, whichever way the user reaches it: a
// menu item, a key, a toolbar button. Each has one row below; adding a
// command is adding a row (and its case in the dispatcher).
enum class Command {
    // Fichier
    CloseFiche, DestroyFiche, NewFiche, DestroyAllFiches, SaveNow, PrintFiche, QuitAll,
    // Edition
    Undo, Cut, Copy, Paste, SelectAll, Delete, ClearClipboard, InsertDateTime,
    // Paramètres
    ChooseFont, ChooseBackColor, ChooseTextColor,
    // Options
    ContextHelp, ShowToolbar,
    // A propos
    About,
    // Aide
    HelpContents, HelpInBrief, HelpWhatFor,
    // Fenêtre
    MinimizeOthers, RestoreMinimized, CloseOthers, ReloadClosed, AlwaysVisible,
    // Keys only
    HelpHere, ShowMenuBar,
};

// The ways a command is reached. A key tests a command's condition afresh at
// each press, as the menu's enabling does, with two differences that the
// rules say where they apply.
enum class CommandPath { Menu, Key, Tool };

// The seven top menus, in the order of the menu bar.
enum class MenuId { None, File, Edit, Param, Opt, Approp, Aide, Fen };

// The shift states a key binding names.
namespace KeyShiftState {
constexpr int None = 0;
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
constexpr int Any = -1; // the key does the same whatever is held
} // namespace KeyShiftState

// Help context numbers.
namespace HelpContext {
constexpr int Contents = 0;
constexpr int WhatFor = 20;
constexpr int InBrief = 40;
constexpr int File = 100;
constexpr int Edit = 200;
constexpr int Param = 300;
constexpr int Opt = 400;
constexpr int About = 500;
constexpr int Aide = 600;
constexpr int Fen = 700;
constexpr int Toolbar = 800;
} // namespace HelpContext

struct CommandRow {
    Command command;
    MenuId menu = MenuId::None;
    int item = -1;              // its index in the menu's item array
    const char *caption = nullptr; // UTF-8, with its access key
    const char *shownKey = nullptr; // the key the item shows after a tab
    int keyPadding = 0;         // > 0: the key is shown inside the caption, after this many spaces
    int key = 0;                // the key that runs it (a Qt::Key), 0 for none
    int shift = KeyShiftState::None;
    int key2 = 0;               // a second key, for the commands whose first a desktop may take
    int shift2 = KeyShiftState::None;
    int help = 0;               // the item's help context
    int tool = -1;              // its toolbar button
    const char *status = nullptr; // the button's status-line hint, UTF-8
    bool severalNotes = false;  // it acts on other notes: the note collection runs it
};

std::span<const CommandRow> commandRows();
const CommandRow &commandRow(Command command);
// The row of a menu item, a key or a button; null when none runs a command.
const CommandRow *commandAtMenuItem(MenuId menu, int item);
const CommandRow *commandAtKey(int key, int shift);
const CommandRow *commandAtTool(int tool);

// How many items a menu's array holds; the indexes no command takes are
// separators. Options counts from 1.
int menuItemCount(MenuId menu);
int menuHelpContext(MenuId menu);
