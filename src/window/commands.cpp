// The commands of the note window's menus: Fichier, Edition, Paramètres,
// Options, A propos and Aide.
#include "about/feuille2.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "window/tagline.h"
#include "store/fichesave.h"
#include "window/colors.h"
#include "window/editcommands.h"
#include "window/feuille1.h"
#include "window/layout.h"
#include "window/printing.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

void Feuille1::connectMenuItems()
{
    // An item's position in its list is the index its click handler switches on, so inserting or
    // moving an item means renumbering the cases as well as the enabling code below.
    for (int i = 0; i < int(m_fileItems.size()); ++i)
        connect(m_fileItems[i], &QAction::triggered, this, [this, i] { mnuFileItemClick(i); });
    for (int i = 0; i < int(m_editItems.size()); ++i)
        connect(m_editItems[i], &QAction::triggered, this, [this, i] { mnuEditItemClick(i); });
    for (int i = 0; i < int(m_paramItems.size()); ++i)
        connect(m_paramItems[i], &QAction::triggered, this, [this, i] { mnuParamItemClick(i); });
    // A checkable item has been ticked or unticked by the menu already; its
    // Click handling inverts the mark itself (the keys call it directly), so
    // the menu's own toggle is undone first.
    for (int i = 1; i <= 2; ++i) {
        connect(m_optItems[i], &QAction::triggered, this, [this, i] {
            // Example: with the mark off, a click makes the menu tick the item; this line unticks
            // it, and the handler then inverts the stored false to true. setChecked() does not
            // emit triggered, so the slot is not entered again.
            m_optItems[i]->setChecked(m_optChecked[i]);
            mnuOptItemClick(i);
        });
    }
    for (int i = 0; i < int(m_aideItems.size()); ++i)
        connect(m_aideItems[i], &QAction::triggered, this, [this, i] { mnuAideItemClick(i); });
    for (int i = 0; i < int(m_fenItems.size()); ++i) {
        connect(m_fenItems[i], &QAction::triggered, this, [this, i] {
            // Item 5 is checkable too, and gets the same treatment from its own stored flag.
            if (i == 5)
                m_fenItems[5]->setChecked(m_alwaysVisibleChecked);
            menFenItemClick(i);
        });
    }
}

// The menus are refreshed on aboutToShow, which comes before they are drawn, so enabled states are
// worked out at each opening rather than kept up to date in between. The help context set here
// stays after the menu closes, until something else changes it.
void Feuille1::connectCommands()
{
    connect(MnuApprop, &QAction::triggered, this, [this] { mnuApPropClick(); });

    connect(MnuFile, &QMenu::aboutToShow, this, [this] { mnuFileOpened(); });
    connect(MnuEdit, &QMenu::aboutToShow, this, [this] { mnuEditOpened(); });
    connect(MnuParam, &QMenu::aboutToShow, this, [this] { m_helpContextId = 300; });
    connect(MnuOpt, &QMenu::aboutToShow, this, [this] { m_helpContextId = 400; });
    connect(MnuAide, &QMenu::aboutToShow, this, [this] { m_helpContextId = 600; });
    connect(MenFen, &QMenu::aboutToShow, this, [this] { menFenOpened(); });
}

void Feuille1::mnuFileOpened()
{
    m_helpContextId = 100;
    // The dirty mark is a string compared exactly: any spelling other than "True" counts as
    // unchanged and greys the item.
    MnuFileItem(6)->setEnabled(!isEmptyNoteText(ficheText()) && m_dirtyTag == QLatin1String("True"));
}

void Feuille1::mnuEditOpened()
{
    m_helpContextId = 200;
    const bool selection = selectionLength(Texte1) != 0;
    const bool clip = clipboardHasText();
    // Items 2, 3 and 7 act on the selection, 4 and 8 on the clipboard's text. The numbers must
    // match the cases of mnuEditItemClick().
    MnuEditItem(2)->setEnabled(selection);
    MnuEditItem(3)->setEnabled(selection);
    MnuEditItem(7)->setEnabled(selection);
    MnuEditItem(4)->setEnabled(clip);
    MnuEditItem(8)->setEnabled(clip);
    MnuEditItem(6)->setEnabled(!ficheText().isEmpty());
}

// Indexes without a case, such as 3 or 5, do nothing.
void Feuille1::mnuFileItemClick(int index)
{
    switch (index) {
    case 0:
        close();
        break;
    case 1:
        // The text is emptied before close(), so that the close handling meets an empty note and
        // not the old text.
        Texte1->setPlainText(QString());
        close();
        break;
    case 2:
        newFiche();
        break;
    case 4:
        destroyAllFiches();
        break;
    case 6:
        saveFicheNow(m_app, *this);
        break;
    case 7:
        printFiche(m_app, *this);
        break;
    case 9:
        quitAll();
        break;
    default:
        break;
    }
}

void Feuille1::mnuEditItemClick(int index)
{
    switch (index) {
    case 0:
        // The editor takes the focus first, so the user sees the change where the keyboard goes
        // next.
        Texte1->setFocus();
        Texte1->undo();
        break;
    case 2:
        cutSelection(Texte1);
        break;
    case 3:
        copySelection(Texte1);
        break;
    case 4:
        pasteText(Texte1);
        break;
    case 6:
        selectAllText(Texte1);
        break;
    case 7:
        deleteSelection(Texte1);
        break;
    case 8:
        clearClipboardIfText();
        break;
    case 10:
        // The time comes from the platform object, read at the moment of the click.
        insertDateTime(Texte1, m_app.platform.now());
        break;
    default:
        break;
    }
}

void Feuille1::mnuParamItemClick(int index)
{
    switch (index) {
    case 0:
        chooseFont();
        break;
    case 2:
        chooseBackColor();
        break;
    case 3:
        chooseTextColor();
        break;
    default:
        break;
    }
}

void Feuille1::mnuOptItemClick(int index)
{
    if (index != 1 && index != 2)
        return;
    // Inverts the stored mark, which the lines below read again as the new state. From off, item 1
    // becomes true and m_helpMode -1; a second call gives false and 0. Calling this twice
    // therefore restores the first state.
    setOptChecked(index, !m_optChecked[index]);
    if (index == 1) {
        m_helpMode = m_optChecked[1] ? -1 : 0;
        applyHelpMode(*this);
    } else if (index == 2) {
        // The bar is shown or hidden before the text area is laid out, so the layout works from
        // the bar's new state.
        PicBar->setVisible(m_optChecked[2]);
        layoutTextArea(*this, Texte1, PicBar, StatutBar);
    }
}

void Feuille1::mnuApPropClick()
{
    // This title is a plain action with no aboutToShow, so its help context is set on the click.
    m_helpContextId = 500;
    feuille2::loadAbout(m_app);
}

// Items 0, 2 and 4 select contexts 0, 40 and 20, which then remain the window's own. An unknown
// index returns early, leaving the context alone and opening nothing.
void Feuille1::mnuAideItemClick(int index)
{
    switch (index) {
    case 0:
        m_helpContextId = 0;
        break;
    case 2:
        m_helpContextId = 40;
        break;
    case 4:
        m_helpContextId = 20;
        break;
    default:
        return;
    }
    openHelp(m_helpContextId);
}

void Feuille1::openHelp(int contextId)
{
    // Without a help file, F1 does nothing.
    if (m_app.helpFile.isEmpty())
        return;
    m_app.platform.showHelp(m_app.helpFile, contextId);
}

// ---- the pickers: a cancel changes nothing, and none touches the dirty flag ----

void Feuille1::chooseBackColor()
{
    // The note's colour is resolved into the form the picker takes, and the answer is converted
    // back before it is stored.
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
    // The picker starts from the note's present font, and its four values come back together:
    // after a confirmation each setter runs, even for a value the user left alone.
    const FontChoice initial{fontName(), fontSize(), fontBold(), fontItalic()};
    const auto chosen = m_app.platform.chooseFont(initial);
    if (!chosen)
        return;
    setFontBold(chosen->bold);
    setFontItalic(chosen->italic);
    setFontName(chosen->name);
    setFontSize(chosen->size);
}
