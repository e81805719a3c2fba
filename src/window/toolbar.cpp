// The toolbar's fifteen picture buttons behave as push buttons: pressed
// while the left button is held on them, a command on a complete left click,
// and a hint in the status line as the mouse passes.
#include "about/feuille2.h"
#include "platform/pictures.h"
#include "platform/platform.h"
#include "shell/appstate.h"
#include "window/tagline.h"
#include "window/editcommands.h"
#include "window/feuille1.h"
#include "window/notetoolbar.h"
#include "window/toolbutton.h"

#include <QPlainTextEdit>

#include <stdexcept>


QString Feuille1::toolStatusText(int index)
{
    const CommandRow *row = commandAtTool(index);
    return row ? QString::fromUtf8(row->status) : QString();
}

void Feuille1::toolMouseDown(int index, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        Tool(index).setPressedLook(true);
        m_app.toolPressed = -1;
    } else {
        m_app.toolPressed = 0;
    }
}

void Feuille1::toolMouseUp(int index, Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        Tool(index).setPressedLook(false);
        m_app.toolPressed = -1;
    } else {
        m_app.toolPressed = 0;
    }
}

void Feuille1::toolMouseMove(int index, Qt::MouseButtons buttons, int x, int y)
{
    ToolButton tool = Tool(index);
    if (buttons == Qt::LeftButton) {
        const bool outside = x < 0 || x > tool.widthTwips() || y < 0 || y > tool.heightTwips();
        tool.setPressedLook(!outside);
    }
    if (Aide_Stat_visible->Tag)
        statusHint(toolStatusText(index));

    // The no-drop pointer is a hint that the command has nothing to act on;
    // otherwise the button shows the default pointer again.
    const CommandRow *row = commandAtTool(index);
    tool.setNoDropPointer(row && !commandAllowed(row->command, CommandPath::Tool));
}

// The toolbar's own surface, between and beside the buttons.
void Feuille1::picBarMouseMove()
{
    if (Aide_Stat_visible->Tag)
        statusHint(QStringLiteral("Boîte à outils."));
}

ToolButton Feuille1::Tool(int index) const
{
    if (index < 0 || index >= NoteToolbar::ButtonCount)
        throw std::out_of_range("no such toolbar button");
    return PicBar->button(index);
}

namespace {

// The pictures are the same for every note: decoded once, then shared.
struct ToolPictures {
    std::array<QPixmap, NoteToolbar::ButtonCount> up;
    std::array<QPixmap, NoteToolbar::ButtonCount> down;
};

const ToolPictures &toolPictures()
{
    static const ToolPictures shared = [] {
        ToolPictures p;
        for (int i = 0; i < NoteToolbar::ButtonCount; ++i) {
            p.up[i] = readPicture(QStringLiteral(":/toolbar/tool_up_%1.png").arg(i));
            p.down[i] = readPicture(QStringLiteral(":/toolbar/tool_dn_%1.png").arg(i));
        }
        return p;
    }();
    return shared;
}

} // namespace

const QPixmap &Feuille1::tool_up(int index)
{
    return toolPictures().up.at(index);
}

const QPixmap &Feuille1::tool_dn(int index)
{
    return toolPictures().down.at(index);
}

void Feuille1::toolClick(int index)
{
    if (m_app.toolPressed == 0)
        return;
    m_app.toolPressed = 0;
    Tool(index).repaint();
    m_helpContextId = HelpContext::Toolbar;
    if (const CommandRow *row = commandAtTool(index))
        runCommand(row->command);
}
