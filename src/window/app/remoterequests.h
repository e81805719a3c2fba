#pragma once

#include "text/requestmessage.h"

#include <QObject>
#include <QPointer>

#include <memory>

class Feuille1;
class NoteCollection;
class RequestServer;

// Answers the requests a second start hands over (a key the user bound to
// "pinvelo --new-note", the launcher's actions): a new note, every note
// shown, or the end, each run as its command runs from a note, the note the
// user last worked in. The keyboard goes where the request puts it, with the
// launch's context, so that the desktop lets it.
class RemoteRequests : public QObject {
public:
    explicit RemoteRequests(NoteCollection &notes);
    ~RemoteRequests() override;

    // Takes requests from the channel at `socketPath` from now on; false
    // when it cannot (another copy answers there, no such channel).
    bool listen(const QString &socketPath);

    // A message from the channel: the reply, or nothing for a message that
    // is not a request (ignored, and nothing changes).
    QByteArray answer(const QByteArray &message);

    // Runs one request in this copy.
    void perform(const RemoteRequest &request);
    // Runs the request this copy was started with, its start-up over. A
    // start with no note to show has shown an empty note already: that is
    // the new note asked for, not a second one beside it.
    void performAfterStart(RemoteCommand command);

    // The note the keys went to last, or the first note.
    Feuille1 *lastUsedNote() const;

private:
    void showEveryNote(Feuille1 &from);

    NoteCollection &m_notes;
    QPointer<Feuille1> m_lastUsed;
    std::unique_ptr<RequestServer> m_server;
};
