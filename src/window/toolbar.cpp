// The toolbar's fifteen picture buttons behave as push buttons: pressed
// while the left button is held on them, a command on a complete left click,
// and a hint in the status line as the mouse passes.
#include "about/feuille2.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "window/tagline.h"
#include "window/editcommands.h"
#include "window/feuille1.h"
#include "window/toolbutton.h"

#include <QPlainTextEdit>

namespace {

const char *const StatusTexts[15] = {
    "Ferme la fiche en cours et sauvegarde les paramètres.",
    "Quitte l'application et sauvegarde les paramètres.",
    "Crée une nouvelle fiche.",
    "Efface le texte sélectionné et le place dans le presse-papiers.",
    "Copie le texte sélectionné dans le presse-papiers.",
    "Insère le texte du presse-papiers dans la fiche.",
    "Sélectionne tout le texte de la fiche.",
    "Efface le texte Sélectionné.",
    "Insère la date et l'heure à la position du curseur.",
    "Modifie la couleur du fond de la fiche.",
    "Modifie la police de caractères de la fiche.",
    "Modifie la couleur du texte de la fiche.",
    "Informations Copyright et Version.",
    "Affiche l'aide.",
    "Détruit définitivement la fiche (les informations sont perdues).",
};

} // namespace

QString Feuille1::toolStatusText(int index)
{
    return QString::fromUtf8(StatusTexts[index]);
}

void Feuille1::toolMouseDown(int index, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        Tool[index]->setPicture(tool_dn[index]);
        m_app.toolPressed = -1;
    } else {
        m_app.toolPressed = 0;
    }
}

void Feuille1::toolMouseUp(int index, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        Tool[index]->setPicture(tool_up[index]);
        m_app.toolPressed = -1;
    } else {
        m_app.toolPressed = 0;
    }
}

void Feuille1::toolMouseMove(int index, Qt::MouseButtons buttons, int x, int y)
{
    ToolButton *tool = Tool[index];
    if (buttons == Qt::LeftButton) {
        const bool outside = x < 0 || x > tool->widthTwips() || y < 0 || y > tool->heightTwips();
        tool->setPicture(outside ? tool_up[index] : tool_dn[index]);
    }
    if (Aide_Stat_visible->Tag == QLatin1String("True"))
        statusHint(toolStatusText(index));

    bool nothingToDo = false;
    switch (index) {
    case 3:
    case 4:
    case 7:
        nothingToDo = selectionLength(Texte1) == 0;
        break;
    case 5:
        nothingToDo = !clipboardHasText();
        break;
    case 6:
        nothingToDo = ficheText().isEmpty();
        break;
    default:
        return;
    }
    // The no-drop pointer is a hint that the command has nothing to act on;
    // otherwise the button shows the default pointer again.
    if (nothingToDo)
        tool->setCursor(Qt::ForbiddenCursor);
    else
        tool->unsetCursor();
}

void Feuille1::toolClick(int index)
{
    if (m_app.toolPressed == 0)
        return;
    m_app.toolPressed = 0;
    Tool[index]->repaint();
    m_helpContextId = 800;
    switch (index) {
    case 0: mnuFileItemClick(0); break;
    case 1: quitAll(); break;
    case 2: newFiche(); break;
    case 3: cutSelection(Texte1); break;
    case 4: copySelection(Texte1); break;
    case 5: pasteText(Texte1); break;
    case 6: selectAllText(Texte1); break;
    case 7: deleteSelection(Texte1); break;
    case 8: insertDateTime(Texte1, m_app.platform.now()); break;
    case 9: chooseBackColor(); break;
    case 10: chooseFont(); break;
    case 11: chooseTextColor(); break;
    case 12: feuille2::loadAbout(m_app); break;
    case 13: mnuAideItemClick(0); break;
    case 14: mnuFileItemClick(1); break;
    default: break;
    }
}
