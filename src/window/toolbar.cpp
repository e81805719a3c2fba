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


QString Feuille1::toolStatusText(int index)
{
    const CommandRow *row = commandAtTool(index);
    return row ? QString::fromUtf8(row->status) : QString();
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
    if (Aide_Stat_visible->Tag)
        statusHint(toolStatusText(index));

    // The no-drop pointer is a hint that the command has nothing to act on;
    // otherwise the button shows the default pointer again.
    const CommandRow *row = commandAtTool(index);
    if (row && !commandAllowed(row->command, CommandPath::Tool))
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
    m_helpContextId = HelpContext::Toolbar;
    if (const CommandRow *row = commandAtTool(index))
        runCommand(row->command);
}
