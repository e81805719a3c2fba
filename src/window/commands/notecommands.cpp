// The commands of a note: Fichier, Edition, Paramètres, Options, A propos,
// Aide and Fenêtre, reached by menu, key or toolbar button.
#include "window/commands/notecommands.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "store/fichesave.h"
#include "window/commands/editcommands.h"
#include "window/commands/keypreview.h"
#include "window/commands/notemenus.h"
#include "window/note/alwaysvisible.h"
#include "window/note/colors.h"
#include "window/note/feuille1.h"
#include "window/note/notelook.h"
#include "window/note/notemenubar.h"
#include "window/note/notetext.h"
#include "window/note/notetoolbar.h"
#include "window/note/printing.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

NoteCommands::NoteCommands(AppState &app, Feuille1 &note, NoteOwner *owner)
    : QObject(&note), m_app(app), m_note(note), m_collection(owner), m_menus(NoteMenus::acquire())
{
}

NoteCommands &NoteCommands::attachTo(AppState &app, Feuille1 &note, NoteOwner *owner)
{
    Q_ASSERT(!of(note));
    auto *commands = new NoteCommands(app, note, owner);
    commands->connectParts();
    return *commands;
}

NoteCommands *NoteCommands::of(const Feuille1 &note)
{
    return note.findChild<NoteCommands *>(QString(), Qt::FindDirectChildrenOnly);
}

void NoteCommands::connectParts()
{
    NoteToolbar &toolbar = m_note.toolbar();
    toolbar.setCommandCheck([this](Command command) { return allowed(command, CommandPath::Tool); });
    connect(&toolbar, &NoteToolbar::commandClicked, this, &NoteCommands::toolClicked);
    m_menus->addTo(&m_note.noteMenuBar(), &m_note);
    Feuille1 *note = &m_note;
    connect(this, &NoteCommands::enablingComputed, this, [this, note] { m_menus->showFor(note); });
    connect(note, &Feuille1::displayModesChanged, this, [this, note] { m_menus->refreshMarks(note); });
    connect(&note->alwaysVisible(), &AlwaysVisible::checkedChanged, this,
            [this, note] { m_menus->refreshMarks(note); });
    KeyPreview::installedOn(QCoreApplication::instance());
}

bool NoteCommands::allowed(Command command, CommandPath path)
{
    // A command on other notes is the collection's: a note outside any
    // collection has none to act on.
    if (commandRow(command).severalNotes)
        return m_collection && m_collection->commandAllowed(m_note, command, path);
    return allowedHere(command);
}

bool NoteCommands::allowedHere(Command command) const
{
    const NoteText &text = m_note.noteText();
    switch (command) {
    case Command::Cut:
    case Command::Copy:
    case Command::Delete:
        return text.selectionLength() != 0;
    case Command::Paste:
    case Command::ClearClipboard:
        return clipboardHasText();
    // Asked each time the menus and the toolbar are brought up to date:
    // a long note's text is not made for it.
    case Command::SelectAll:
        return !text.isEmpty();
    case Command::SaveNow:
        return m_note.isDirty() && !text.isBlank();
    default:
        return true;
    }
}

void NoteCommands::run(Command command)
{
    if (commandRow(command).severalNotes) {
        if (m_collection)
            m_collection->runCommand(m_note, command);
        return;
    }
    runHere(command);
}

void NoteCommands::runHere(Command command)
{
    switch (command) {
    case Command::CloseFiche: m_note.close(); break;
    case Command::DestroyFiche:
        m_note.noteText().setText(QString());
        m_note.close();
        break;
    case Command::SaveNow: saveFicheNow(m_app, m_note); break;
    case Command::PrintFiche:
        if (!printFiche(m_app, m_note))
            endAfterPrintingError();
        break;
    case Command::ChooseFont: chooseFont(); break;
    case Command::ChooseBackColor: chooseBackColor(); break;
    case Command::ChooseTextColor: chooseTextColor(); break;
    case Command::ContextHelp: toggleContextHelp(); break;
    case Command::ShowToolbar: toggleToolbar(); break;
    case Command::About: openAbout(); break;
    case Command::HelpContents: openHelpAt(HelpContext::Contents); break;
    case Command::HelpInBrief: openHelpAt(HelpContext::InBrief); break;
    case Command::HelpWhatFor: openHelpAt(HelpContext::WhatFor); break;
    case Command::AlwaysVisible: m_note.alwaysVisible().toggle(); break;
    case Command::HelpHere: openHelp(m_helpContextId); break;
    case Command::ShowMenuBar: toggleMenuBar(); break;
    default: runEditing(command); break;
    }
}

// The Edition menu's commands, on the text area's editor.
void NoteCommands::runEditing(Command command)
{
    NoteText &text = m_note.noteText();
    switch (command) {
    case Command::Undo:
        text.editor()->setFocus();
        text.editor()->undo();
        break;
    // Without its editor a note has no selection: nothing to cut, copy or
    // delete, and no editor to make for it.
    case Command::Cut:
        if (text.hasEditor())
            cutSelection(text.editor());
        break;
    case Command::Copy:
        if (text.hasEditor())
            copySelection(text.editor());
        break;
    case Command::Paste: pasteText(text.editor()); break;
    case Command::SelectAll: selectAllText(text.editor()); break;
    case Command::Delete:
        if (text.hasEditor())
            deleteSelection(text.editor());
        break;
    case Command::ClearClipboard: clearClipboardIfText(); break;
    case Command::InsertDateTime: insertDateTime(text.editor(), m_app.platform.now()); break;
    default: // the commands on several notes, run by the collection
        break;
    }
}

void NoteCommands::menuItemChosen(MenuId menu, int index)
{
    if (const CommandRow *row = commandAtMenuItem(menu, index))
        run(row->command);
}

void NoteCommands::keyDown(int key, int shift)
{
    const CommandRow *row = commandAtKey(key, shift);
    if (row && allowed(row->command, CommandPath::Key))
        run(row->command);
}

void NoteCommands::toolClicked(Command command)
{
    m_helpContextId = HelpContext::Toolbar;
    run(command);
}

void NoteCommands::aboutTitleChosen()
{
    // Choosing the title is opening that menu: its help context holds.
    m_helpContextId = HelpContext::About;
    run(Command::About);
}

// A command's bit in the record of disabled items.
static quint64 commandBit(Command command)
{
    static_assert(int(Command::ShowMenuBar) < 64, "one bit a command");
    return quint64(1) << int(command);
}

void NoteCommands::menuOpened(MenuId menu)
{
    m_helpContextId = menuHelpContext(menu);
    for (int i = 0; i < menuItemCount(menu); ++i) {
        const CommandRow *row = commandAtMenuItem(menu, i);
        if (!row)
            continue;
        if (allowed(row->command))
            m_disabledItems &= ~commandBit(row->command);
        else
            m_disabledItems |= commandBit(row->command);
    }
    emit enablingComputed();
}

bool NoteCommands::shownEnabled(Command command) const
{
    return (m_disabledItems & commandBit(command)) == 0;
}

bool NoteCommands::helpItemChecked() const
{
    return m_note.helpModeShown();
}

bool NoteCommands::toolbarItemChecked() const
{
    return m_note.toolbarVisible();
}

// Our files are written and closed whole, so there is none left open to
// close before leaving. Leaving without storing the open notes would lose
// what was typed since they were last stored: the collection has every note
// go through its own close handling first.
void NoteCommands::endAfterPrintingError()
{
    if (m_collection)
        m_collection->storeEverythingAndEnd(false);
    else
        m_app.platform.endProgram();
}

// The help items make their topic the note's context, then open it.
void NoteCommands::openHelpAt(int contextId)
{
    m_helpContextId = contextId;
    openHelp(m_helpContextId);
}

void NoteCommands::openHelp(int contextId)
{
    // Without a help file, F1 does nothing.
    if (m_app.place.helpFile().isEmpty())
        return;
    m_app.platform.showHelp(m_app.place.helpFile(), contextId);
}

void NoteCommands::openAbout()
{
    // The About window is one of the collection's windows: a note outside
    // any collection has none to open.
    if (m_collection)
        m_collection->openAbout();
}

void NoteCommands::toggleContextHelp()
{
    DisplayModes modes = m_note.displayModes();
    modes.contextHelp = !modes.contextHelp;
    m_note.setDisplayModes(modes);
}

void NoteCommands::toggleToolbar()
{
    DisplayModes modes = m_note.displayModes();
    modes.toolbar = !modes.toolbar;
    m_note.setDisplayModes(modes);
    m_note.layoutFiche();
}

void NoteCommands::toggleMenuBar()
{
    DisplayModes modes = m_note.displayModes();
    modes.menuBar = !modes.menuBar;
    m_note.setDisplayModes(modes);
}

// ---- the pickers: a cancel changes nothing, and none touches the dirty flag ----

void NoteCommands::chooseBackColor()
{
    NoteLook &look = m_note.look();
    const auto chosen = m_app.platform.chooseColor(Colors::resolve(look.backColor()));
    if (chosen)
        look.setBackColor(Colors::fromColor(*chosen));
}

void NoteCommands::chooseTextColor()
{
    NoteLook &look = m_note.look();
    const auto chosen = m_app.platform.chooseColor(Colors::resolve(look.foreColor()));
    if (chosen)
        look.setForeColor(Colors::fromColor(*chosen));
}

void NoteCommands::chooseFont()
{
    NoteLook &look = m_note.look();
    const FontChoice initial{look.fontName(), look.fontSize(), look.fontBold(), look.fontItalic()};
    const auto chosen = m_app.platform.chooseFont(initial);
    if (!chosen)
        return;
    look.setFontBold(chosen->bold);
    look.setFontItalic(chosen->italic);
    look.setFontName(chosen->name);
    look.setFontSize(chosen->size);
}
