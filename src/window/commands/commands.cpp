// The commands of the note window's menus: Fichier, Edition, Paramètres,
// Options, A propos and Aide.
#include "about/feuille2.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "store/fichesave.h"
#include "window/app/notecollection.h"
#include "window/commands/commandtable.h"
#include "window/commands/editcommands.h"
#include "window/note/colors.h"
#include "window/note/feuille1.h"
#include "window/note/layout.h"
#include "window/note/notetext.h"
#include "window/note/notetoolbar.h"
#include "window/note/printing.h"

#include <QMetaMethod>
#include <QPlainTextEdit>

void Feuille1::menuItemClick(MenuId menu, int index)
{
    if (const CommandRow *row = commandAtMenuItem(menu, index))
        runCommand(row->command);
}

// The menus' own entries, under the names they have always had.
void Feuille1::mnuFileOpened() { menuOpened(MenuId::File); }
void Feuille1::mnuEditOpened() { menuOpened(MenuId::Edit); }
void Feuille1::menFenOpened() { menuOpened(MenuId::Fen); }
void Feuille1::mnuFileItemClick(int index) { menuItemClick(MenuId::File, index); }
void Feuille1::mnuEditItemClick(int index) { menuItemClick(MenuId::Edit, index); }
void Feuille1::mnuParamItemClick(int index) { menuItemClick(MenuId::Param, index); }
void Feuille1::mnuOptItemClick(int index) { menuItemClick(MenuId::Opt, index); }
void Feuille1::mnuAideItemClick(int index) { menuItemClick(MenuId::Aide, index); }
void Feuille1::menFenItemClick(int index) { menuItemClick(MenuId::Fen, index); }

void Feuille1::mnuApPropClick()
{
    // Choosing the title is opening that menu: its help context holds.
    m_helpContextId = HelpContext::About;
    runCommand(Command::About);
}

bool Feuille1::commandAllowed(Command command, CommandPath path)
{
    // A command on other notes is the collection's: a window outside any
    // collection has none to act on.
    if (commandRow(command).severalNotes)
        return m_collection && m_collection->commandAllowed(*this, command, path);
    switch (command) {
    case Command::Cut:
    case Command::Copy:
    case Command::Delete:
        return m_text->selectionLength() != 0;
    case Command::Paste:
    case Command::ClearClipboard:
        return clipboardHasText();
    // Asked each time the menus and the toolbar are brought up to date:
    // a long note's text is not made for it.
    case Command::SelectAll:
        return !m_text->isEmpty();
    case Command::SaveNow:
        return m_dirty && !m_text->isBlank();
    default:
        return true;
    }
}

void Feuille1::runCommand(Command command)
{
    if (commandRow(command).severalNotes) {
        if (m_collection)
            m_collection->runCommand(*this, command);
        return;
    }
    switch (command) {
    case Command::CloseFiche: close(); break;
    case Command::DestroyFiche:
        m_text->setText(QString());
        close();
        break;
    case Command::SaveNow: saveFicheNow(m_app, *this); break;
    case Command::PrintFiche:
        if (!printFiche(m_app, *this))
            endAfterPrintingError();
        break;
    case Command::Undo:
        Texte1->setFocus();
        Texte1->undo();
        break;
    // Without its editor a note has no selection: nothing to cut, copy or
    // delete, and no editor to make for it.
    case Command::Cut:
        if (m_text->hasEditor())
            cutSelection(Texte1);
        break;
    case Command::Copy:
        if (m_text->hasEditor())
            copySelection(Texte1);
        break;
    case Command::Paste: pasteText(Texte1); break;
    case Command::SelectAll: selectAllText(Texte1); break;
    case Command::Delete:
        if (m_text->hasEditor())
            deleteSelection(Texte1);
        break;
    case Command::ClearClipboard: clearClipboardIfText(); break;
    case Command::InsertDateTime: insertDateTime(Texte1, m_app.platform.now()); break;
    case Command::ChooseFont: chooseFont(); break;
    case Command::ChooseBackColor: chooseBackColor(); break;
    case Command::ChooseTextColor: chooseTextColor(); break;
    case Command::ContextHelp:
        setOptChecked(1, !m_optChecked[1]);
        m_helpMode = m_optChecked[1] ? -1 : 0;
        applyHelpMode(*this);
        break;
    case Command::ShowToolbar:
        setOptChecked(2, !m_optChecked[2]);
        PicBar->setVisible(m_optChecked[2]);
        layoutTextArea(*this, textArea(), PicBar, StatutBar);
        break;
    case Command::About:
        if (m_collection)
            m_collection->openAbout();
        else
            feuille2::loadAbout(m_app);
        break;
    case Command::HelpContents: openHelpAt(HelpContext::Contents); break;
    case Command::HelpInBrief: openHelpAt(HelpContext::InBrief); break;
    case Command::HelpWhatFor: openHelpAt(HelpContext::WhatFor); break;
    case Command::AlwaysVisible: toggleAlwaysVisible(); break;
    case Command::HelpHere: openHelp(m_helpContextId); break;
    case Command::ShowMenuBar: toggleMenuBar(); break;
    default: // the commands on several notes, run above
        break;
    }
}

// Our files are written and closed whole, so there is none left open to
// close before leaving. Leaving without storing the open notes would lose
// what was typed since they were last stored: the owner has every note go
// through its own close handling first.
void Feuille1::endAfterPrintingError()
{
    if (isSignalConnected(QMetaMethod::fromSignal(&Feuille1::printingFailedForGood)))
        emit printingFailedForGood();
    else
        m_app.platform.endProgram();
}

// The help items make their topic the window's context, then open it.
void Feuille1::openHelpAt(int contextId)
{
    m_helpContextId = contextId;
    openHelp(m_helpContextId);
}

void Feuille1::openHelp(int contextId)
{
    // Without a help file, F1 does nothing.
    if (m_app.place.helpFile().isEmpty())
        return;
    m_app.platform.showHelp(m_app.place.helpFile(), contextId);
}

// ---- the pickers: a cancel changes nothing, and none touches the dirty flag ----

void Feuille1::chooseBackColor()
{
    const auto chosen = m_app.platform.chooseColor(Colors::resolve(backColor()));
    if (chosen)
        setBackColor(Colors::fromColor(*chosen));
}

void Feuille1::chooseTextColor()
{
    const auto chosen = m_app.platform.chooseColor(Colors::resolve(foreColor()));
    if (chosen)
        setForeColor(Colors::fromColor(*chosen));
}

void Feuille1::chooseFont()
{
    const FontChoice initial{fontName(), fontSize(), fontBold(), fontItalic()};
    const auto chosen = m_app.platform.chooseFont(initial);
    if (!chosen)
        return;
    setFontBold(chosen->bold);
    setFontItalic(chosen->italic);
    setFontName(chosen->name);
    setFontSize(chosen->size);
}
