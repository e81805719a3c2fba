#include "store/journalrecovery.h"
#include "window/app/notecollection.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/startup.h"
#include "store/fichefiles.h"
#include "store/rescue.h"
#include "window/app/notejournal.h"
#include "window/commands/notecommands.h"
#include "window/note/feuille1.h"
#include "window/note/notetext.h"
#include "window/table/commandtable.h"

#include <optional>

// The program's start, step by step, in the order a user has always seen
// it. Only the start-up window takes part; every other note window does its
// own set-up alone when it is made (createNote).
Feuille1 *NoteCollection::start()
{
    AppState &app = m_app;
    app.platform.setBusyPointer();                   // 1. the busy pointer
    Feuille1 *startup = makeNote();                  //    the start-up window, not shown
    startup->enableKeyPreview();                     // 2. its keys seen before its controls
    if (app.platform.anotherCopyRunning()) {         // 3. a second copy is refused, and ends
        refuseSecondCopy(*startup);
        return startup;
    }
    initApp(*startup);                               // 4. stale temporaries gone, the window placed
    std::optional<QStringList> files;
    if (isStartSwitch(app.platform.arguments())) {   // 5. "/D": with nothing to show, no window
        files = startSwitchCheck();
        if (!files)
            return startup;
    }
    startup->layoutToolbar();                        // 6. its toolbar laid out
    if (!files)
        files = listFicheFiles(app);                 // 7. the note files, listed once
    const bool found = !files->isEmpty();
    if (found) {
        restoreFiches(*startup, *files);             // 8. every note in a window of its own, shown
    } else {
        startup->show();                             // 9. or the start-up window, as an empty note
        startup->focusText();
    }
    app.platform.setDefaultPointer();                // 10. the normal pointer
    recoverTypedText(*startup, found);               // 11. text typed and never stored, brought back
    announceRescuedTexts(app);                       // 12. texts rescued at the last end, told once
    return startup;
}

// The copy that finds another running tells so over the start-up window,
// centred and not shown, and ends.
void NoteCollection::refuseSecondCopy(Feuille1 &startup)
{
    m_app.platform.setDefaultPointer();
    startup.setWindowState(Qt::WindowNoState);
    centerOnScreen(&startup, startup.frame().outerSize());
    m_app.platform.messageBox(secondCopyMessage(m_app.place.baseName()), MsgBox::StyleCritical,
                              QStringLiteral("L'application est en cours d'utilisation"));
    m_app.platform.endProgram();
}

// The program's place was found before any window (main): what is left of
// the once-only set-up is this copy's and the start-up window's share.
void NoteCollection::initApp(Feuille1 &startup)
{
    // Only the copy that holds the folder's lock clears what a killed copy
    // left: a copy that runs beside it could be in the middle of a save.
    if (m_app.platform.holdsFolderLock())
        removeStaleTemporaries(m_app);
    if (!m_app.place.helpFile().isEmpty())
        NoteCommands::of(startup)->setHelpContextId(HelpContext::Contents);
    centerOnScreen(&startup, startup.frame().outerSize());
    m_windowCounter = 1;
    captionNext(startup);
    startup.layoutFiche();
}

std::optional<QStringList> NoteCollection::startSwitchCheck()
{
    m_app.platform.setBusyPointer();
    QStringList files = listFicheFiles(m_app);
    // Text typed and never stored, which the journal brings back, is a note
    // to show as much as a note file is.
    if (!files.isEmpty() || typedTextToRecover())
        return files;
    m_app.platform.setDefaultPointer();
    m_app.platform.endProgram();
    return std::nullopt;
}

bool NoteCollection::typedTextToRecover()
{
    return m_app.platform.holdsFolderLock() && m_journal->hasEntries();
}

void NoteCollection::recoverTypedText(Feuille1 &startup, bool notesRestored)
{
    if (!m_app.platform.holdsFolderLock())
        return;
    // With no note to restore, the start-up window shows an empty note: the
    // first new note brought back takes its place instead of a second window.
    const bool pristine = !notesRestored && startup.noteFile().isNew()
        && !startup.isDirty() && startup.noteText().isEmpty();
    const JournalRecovery recovery = m_journal->recover(pristine ? &startup : nullptr, *this);
    showMadeBehind(recovery.made);
    if (!recovery.made.isEmpty() && m_windows.contains(&startup))
        startup.focusText();
    if (!recovery.hasNews())
        return;
    m_app.platform.setDefaultPointer();
    const int icon = recovery.keptAside.isEmpty() ? MsgBox::StyleInformation : MsgBox::StyleExclamation;
    m_app.platform.messageBox(journalRecoveryMessage(recovery), icon, m_app.place.baseName());
}
