#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

// The private channel through which a second start hands a request to the
// copy already running on the same notes folder: a local socket in a folder
// of the user's own (mode 0700, the socket 0600), named after the notes
// folder, whose server also checks the caller's user id. It carries bytes
// only; what they mean is the caller's business.
namespace RequestChannel {

// The folder of the channels, made when missing: "pinvelo" in the user's
// runtime folder ($XDG_RUNTIME_DIR), or "pinvelo-<uid>" in the temporary
// folder without one. Empty when it is not a folder of this user's alone
// (another owner, a link, open to others and not ours to close): then there
// is no channel, and a second start behaves as it always did.
QString privateFolder(const QString &runtimeDir, const QString &tempDir, uint uid);

// The socket of the copy that runs on this notes folder. Empty when the
// path would not fit in a socket address.
QString socketPath(const QString &channelFolder, const QString &notesFolder);

enum class Outcome {
    Answered, // the running copy replied (reply set; empty if it closed first)
    NoCopy,   // nobody listens there: no socket, or one a killed copy left
    NoAnswer, // the copy took the request and did not answer in time
};

// Sends one message and waits at most timeoutMs for the reply.
Outcome send(const QString &path, const QByteArray &message, int timeoutMs, QByteArray *reply);

} // namespace RequestChannel

// The running copy's end of the channel. Each connection of this user gets
// one message read (a line, at most maxBytes) and one reply; a connection
// of another user, or one that sends too much or too slowly, is dropped
// and said once on the error output. The program never waits for a caller.
class RequestServer : public QObject {
public:
    // Gets a message (a whole line) and returns the reply; an empty reply
    // closes the connection without one.
    using Handler = std::function<QByteArray(const QByteArray &message)>;

    RequestServer(int maxBytes, Handler handler);
    ~RequestServer() override;

    // Listens at `path`. A socket left there by a copy that died is
    // replaced; one whose copy still answers is not (false).
    bool listen(const QString &path);
    const QString &path() const { return m_path; }

    // Writes why a message or a caller was turned away (the error output
    // by default; tests collect them).
    void setComplaintSink(std::function<void(const QString &)> sink) { m_complain = std::move(sink); }

private:
    struct Connection;
    void acceptAll();
    void readFrom(Connection *connection);
    void finish(Connection *connection);
    void drop(Connection *connection, const QString &why);

    int m_maxBytes;
    Handler m_handler;
    std::function<void(const QString &)> m_complain;
    QString m_path;
    int m_fd = -1;
    unsigned long long m_inode = 0;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<std::unique_ptr<Connection>> m_connections;
    bool m_busy = false; // a handler runs: no other message is read meanwhile
};
