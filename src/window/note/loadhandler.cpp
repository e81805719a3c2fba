#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/loadedwindows.h"
#include "shell/startup.h"
#include "store/fichefiles.h"
#include "store/fichesave.h"
#include "window/commands/commandtable.h"
#include "window/note/feuille1.h"
#include "window/commands/notecommands.h"

#include <QCloseEvent>
#include <QMetaMethod>

void Feuille1::refuseSecondCopy()
{
    m_app.platform.setDefaultPointer();
    setWindowState(Qt::WindowNoState);
    centerOnScreen(this, m_geometry.outerSize());
    m_app.platform.messageBox(secondCopyMessage(m_app.place.baseName()), MsgBox::StyleCritical,
                              QStringLiteral("L'application est en cours d'utilisation"));
    m_app.platform.endProgram();
}

// The program's place was found before this window was made (main); what
// is left of the once-only set-up is this copy's and this window's share.
void Feuille1::initApp()
{
    // Only the copy that holds the folder's lock clears what a killed copy
    // left: a copy that runs beside it could be in the middle of a save.
    if (m_app.platform.holdsFolderLock())
        removeStaleTemporaries(m_app);
    if (!m_app.place.helpFile().isEmpty())
        m_commands->setHelpContextId(HelpContext::Contents);
    centerOnScreen(this, m_geometry.outerSize());
    m_app.windowCounter = 1;
    setCaption(m_app.place.baseName() + QLatin1Char(' ') + QString::number(m_app.windowCounter));
    m_app.windowCounter += 1;
    layoutFiche();
}

void Feuille1::closeEvent(QCloseEvent *event)
{
    AppState &app = m_app;
    app.platform.setBusyPointer();
    if (isMinimized()) {
        // Store the normal place and size, not the icon's.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        onResize();
    }
    if (!saveFicheOnClose(app, *this)) {
        // Its text is not on disk: closing would lose it. The window stays,
        // and the program with it.
        app.platform.setDefaultPointer();
        event->ignore();
        return;
    }
    // Whether this close ends the program is the owner's to say.
    if (isSignalConnected(QMetaMethod::fromSignal(&Feuille1::closeHandled))) {
        emit closeHandled(event);
        return;
    }
    app.platform.setDefaultPointer();
    app.windows.remove(this);
    event->accept();
}
