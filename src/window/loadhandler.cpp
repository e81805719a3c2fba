#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/startup.h"
#include "store/fichefiles.h"
#include "store/fichesave.h"
#include "store/rescue.h"
#include "window/feuille1.h"
#include "window/layout.h"
#include "window/notecollection.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

bool Feuille1::load()
{
    AppState &app = m_app;
    app.windows.add(this);

    if (!app.hourglassShown) {                       // 1, once
        app.platform.setBusyPointer();
        app.hourglassShown = true;
    }
    enableKeyPreview();                              // 2
    if (app.platform.anotherCopyRunning()) {         // 3
        refuseSecondCopy();
        return false;
    }
    if (!app.appInitDone)                            // 4, once
        initApp();
    if (!app.startSwitchDone && isStartSwitch(app.platform.arguments())) { // 5, once
        if (!startSwitchCheck())
            return false;
    }
    layoutToolbar();                                 // 6
    if (!app.filesListed)                            // 7, once
        listFicheFiles(app);
    // The notes open in windows of the collection, which shows them; a
    // window made outside any opens none.
    if (app.filesFound && !app.fichesRestored && m_collection) // 8, once
        m_collection->restoreFiches(*this);
    if (!app.filesFound && !app.firstShown) {        // 9, once
        show();
        focusText();
        app.firstShown = true;
    }
    app.platform.setDefaultPointer();                // 10
    // Once, when the start-up window is done (the notes are on screen, not
    // while the restore is still making their windows): texts rescued when
    // the program last ended without storing them.
    if (!app.rescuesTold && app.windows.at(0) == this) {
        app.rescuesTold = true;
        // Then the text typed and not stored when the program last died.
        if (m_collection)
            m_collection->recoverTypedText(*this);
        announceRescuedTexts(app);
    }
    return true;
}

void Feuille1::refuseSecondCopy()
{
    m_app.platform.setDefaultPointer();
    setWindowState(Qt::WindowNoState);
    centerOnScreen(this, outerSize());
    m_app.crLf = QStringLiteral("\r\n");
    m_app.platform.messageBox(secondCopyMessage(m_app.baseName(), m_app.crLf), MsgBox::StyleCritical,
                              QStringLiteral("L'application est en cours d'utilisation"));
    m_app.platform.endProgram();
}

void Feuille1::initApp()
{
    initAppState(m_app);
    // Only the copy that holds the folder's lock clears what a killed copy
    // left: a copy that runs beside it could be in the middle of a save.
    if (m_app.platform.holdsFolderLock())
        removeStaleTemporaries(m_app);
    if (!m_app.helpFile.isEmpty())
        m_helpContextId = HelpContext::Contents;
    centerOnScreen(this, outerSize());
    m_app.windowCounter = 1;
    setCaption(m_app.baseName() + QLatin1Char(' ') + QString::number(m_app.windowCounter));
    m_app.windowCounter += 1;
    layoutTextArea(*this, textArea(), PicBar, StatutBar);
    layoutStatusLabel(StatutBar, LblStatut);
}

bool Feuille1::startSwitchCheck()
{
    m_app.startSwitchDone = true;
    m_app.platform.setBusyPointer();
    listFicheFiles(m_app);
    // Text typed and never stored, which the journal brings back, is a note
    // to show as much as a note file is.
    if (!m_app.filesFound && !(m_collection && m_collection->typedTextToRecover())) {
        m_app.platform.setDefaultPointer();
        m_app.platform.endProgram();
        return false;
    }
    return true;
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
    if (app.windows.count() == 1 && app.windows.contains(this)) {
        app.platform.setDefaultPointer();
        app.platform.endProgram();
        // Only the test platform comes back here: the window stays loaded.
        event->ignore();
        return;
    }
    app.platform.setDefaultPointer();
    app.windows.remove(this);
    event->accept();
}
