/*
 * Carries out commands that reach a running copy as messages, and the command this copy was itself
 * started with. A message goes from the server made in listen() to answer(), which decodes it and
 * hands it to perform(); performAfterStart() ends in perform() too, unless the empty note already
 * on screen will do. The last used note links these paths: focus changes and new notes set it, and
 * lastUsedNote() checks it against the collection before a command acts from it.
 */
#include "window/app/remoterequests.h"

#include "platform/platform.h"
#include "platform/requestchannel.h"
#include "shell/appstate.h"
#include "window/app/notecollection.h"
#include "window/note/feuille1.h"
#include "window/note/notetext.h"
#include "window/table/commandtable.h"

#include <QApplication>

RemoteRequests::RemoteRequests(NoteCollection &notes) : m_notes(notes)
{
    // The note the user last typed or clicked in is the one a request acts
    // from, as a command acts from the note it was given in.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus leaving the program gives a null widget, and focus in another kind of window fails
        // the cast: both leave the last used note as it was.
        if (auto *note = now ? qobject_cast<Feuille1 *>(now->window()) : nullptr)
            m_lastUsed = note;
    });
}

RemoteRequests::~RemoteRequests() = default;

bool RemoteRequests::listen(const QString &socketPath)
{
    if (socketPath.isEmpty())
        return false;
    // Held locally until it listens, so a failed attempt leaves m_server unchanged.
    auto server = std::make_unique<RequestServer>(RequestMessage::kMaxBytes,
                                                  [this](const QByteArray &message) { return answer(message); });
    if (!server->listen(socketPath))
        return false;
    m_server = std::move(server);
    return true;
}

QByteArray RemoteRequests::answer(const QByteArray &message)
{
    const std::optional<RemoteRequest> request = RequestMessage::decode(message);
    if (!request)
        return QByteArray();
    // The reply is built once the command has returned, so it also follows a Show that found no
    // note to act on.
    perform(*request);
    return RequestMessage::doneReply();
}

Feuille1 *RemoteRequests::lastUsedNote() const
{
    const QList<Feuille1 *> notes = m_notes.notes();
    // The pointer clears itself when the note is destroyed; the list check also rules out a note
    // that still exists but has left the collection.
    if (m_lastUsed && notes.contains(m_lastUsed.data()))
        return m_lastUsed.data();
    return notes.isEmpty() ? nullptr : notes.first();
}

void RemoteRequests::perform(const RemoteRequest &request)
{
    Platform &platform = m_notes.app().platform;
    Feuille1 *from = lastUsedNote();
    switch (request.command) {
    case RemoteCommand::NewNote: {
        // The launch context is handed over before the window is made and activated, since the
        // activation relies on it.
        platform.takeLaunchContext(request.startupId, request.userTime);
        Feuille1 *note = m_notes.newFicheInFreePlace(from);
        platform.activateWindow(note);
        // Set here directly, so a request that follows at once acts from this note even if no
        // focus change has been reported yet.
        m_lastUsed = note;
        break;
    }
    case RemoteCommand::Show:
        if (from) {
            platform.takeLaunchContext(request.startupId, request.userTime);
            showEveryNote(*from);
        }
        break;
    case RemoteCommand::Quit:
        if (from)
            m_notes.quitAll(*from);
        else
            m_notes.storeEverythingAndEnd(false);
        break;
    case RemoteCommand::None:
        break;
    }
}

void RemoteRequests::performAfterStart(RemoteCommand command)
{
    const QList<Feuille1 *> notes = m_notes.notes();
    // With two or more notes, or none, this stays null and the command takes the ordinary path.
    Feuille1 *only = notes.size() == 1 ? notes.first() : nullptr;
    const bool emptyNoteShown = only && only->noteFile().isNew() && !only->isDirty() && only->noteText().isEmpty();
    if (command == RemoteCommand::NewNote && emptyNoteShown) {
        m_notes.app().platform.activateWindow(only);
        only->focusText();
        return;
    }
    perform({command, QByteArray(), 0});
}

void RemoteRequests::showEveryNote(Feuille1 &from)
{
    // The minimized notes come back as "show the notes put in icons" brings
    // them back, the others come above the other programs' windows, and the
    // note last used comes last, with the keyboard.
    m_notes.runCommand(from, Command::RestoreMinimized);
    for (Feuille1 *note : m_notes.notes())
        if (note != &from)
            note->raise();
    m_notes.app().platform.activateWindow(&from);
    from.focusText();
}
