/*
 * Carries one line from a starting process to a running one over a Unix socket and brings back its
 * reply. The client blocks: send connects, checks the peer, writes, then reads until a deadline.
 * The server runs from Qt's event loop: acceptAll registers callers, readFrom gathers bytes up to
 * a line feed, and finish runs the handler and replies. finish and drop both close the descriptor
 * and set fd to -1, and the entry itself stays until the next acceptAll removes it.
 */
#include "platform/requestchannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A caller has this long to send its line: a stalled caller costs the
// program a file descriptor for a moment, never a wait.
constexpr int kReadDeadlineMs = 2000;
// More callers at once than any desktop makes are turned away.
constexpr std::size_t kMaxConnections = 16;

// The limit applies to encoded bytes, not characters, and one byte stays free for the closing
// zero. With Linux's 108-byte sun_path the longest path is 107 bytes. An empty path is refused
// because an empty name has a different meaning for Unix sockets.
bool fillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= int(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

// The user id of the process at the other end of a connected socket.
bool peerIsThisUser(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    // The kernel supplies these credentials, so the caller cannot choose them in its message. A
    // failed lookup counts as another user.
    return credentials.uid == ::geteuid();
}

// Returns a connected descriptor that the caller must close, or -1. A socket file with no listener
// also gives -1, so -1 does not mean that the path is free.
int connectTo(const QString &path)
{
    sockaddr_un address;
    if (!fillAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAllTo(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // program. A send may take only part of the bytes, hence the loop. On the server's
        // non-blocking sockets a full buffer also ends the write with false instead of waiting.
        const ssize_t n = ::send(fd, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads the reply until a line feed, the end or the deadline.
bool readReply(int fd, int timeoutMs, QByteArray *reply)
{
    QElapsedTimer waited;
    waited.start();
    char buffer[256];
    while (!reply->contains('\n') && reply->size() < 4096) {
        // The time left is worked out again on each round, so signals and small pieces cannot
        // stretch the wait: after 1500 of 2000 ms, poll gets at most 500.
        const int left = timeoutMs - int(waited.elapsed());
        if (left <= 0)
            return false;
        pollfd watched{fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true; // closed: the reply is what came
        reply->append(buffer, n);
    }
    return true;
}

// Whether `folder` is a real folder of this user's that nobody else may
// enter, closing it to others when it is ours.
bool ownPrivateFolder(const QString &folder, uint uid)
{
    // The result of mkdir is ignored because the folder usually exists already. The checks below
    // decide, whoever made it.
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info{};
    // lstat does not follow links, so a link to a folder fails S_ISDIR. The owner is checked
    // before chmod, which is meant only for a folder of this user's.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
        return false;
    // Mode 0755 leaves 055 under the mask and is narrowed to 0700; a folder already at 0700 is
    // left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

void complainOnStderr(const QString &why)
{
    std::fprintf(stderr, "pinvelo: %s\n", why.toLocal8Bit().constData());
}

} // namespace

namespace RequestChannel {

QString privateFolder(const QString &runtimeDir, const QString &tempDir, uint uid)
{
    QString folder;
    // A relative runtime folder would depend on the current directory, so it is passed over like
    // an empty one. The temporary folder is shared between users, hence the uid in the name: /tmp
    // and 1000 give /tmp/pinvelo-1000.
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir))
        folder = QDir::cleanPath(runtimeDir) + QStringLiteral("/pinvelo");
    else
        folder = QDir::cleanPath(tempDir) + QStringLiteral("/pinvelo-") + QString::number(uid);
    return ownPrivateFolder(folder, uid) ? folder : QString();
}

QString socketPath(const QString &channelFolder, const QString &notesFolder)
{
    if (channelFolder.isEmpty())
        return QString();
    // The same folder reached by another spelling is the same copy's.
    QString canonical = QDir::cleanPath(QDir(notesFolder).absolutePath());
    // Links can be resolved only for a folder that exists. Otherwise the result is empty and the
    // cleaned absolute path is hashed.
    const QString resolved = QFileInfo(canonical).canonicalFilePath();
    if (!resolved.isEmpty())
        canonical = resolved;
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Both processes must derive the same name or they never meet. It has a fixed 23 characters,
    // 16 hex digits and ".socket", so the length of the notes path does not matter: only
    // channelFolder can make the address too long.
    const QString path = channelFolder + QLatin1Char('/') + QString::fromLatin1(hash.left(16)) + QStringLiteral(".socket");
    sockaddr_un address;
    return fillAddress(path, address) ? path : QString();
}

Outcome send(const QString &path, const QByteArray &message, int timeoutMs, QByteArray *reply)
{
    reply->clear();
    const int fd = path.isEmpty() ? -1 : connectTo(path);
    if (fd < 0)
        return Outcome::NoCopy;
    // Only a copy of this user's is told anything.
    if (!peerIsThisUser(fd)) {
        ::close(fd);
        return Outcome::NoCopy;
    }
    // A failed write and a missed deadline both give NoAnswer, and a partial reply may then remain
    // in *reply.
    const bool answered = writeAllTo(fd, message) && readReply(fd, timeoutMs, reply);
    ::close(fd);
    return answered ? Outcome::Answered : Outcome::NoAnswer;
}

} // namespace RequestChannel

// One accepted caller. An fd of -1 marks an entry that is finished but not yet removed. The
// notifier and timer belong to it, so destroying the entry also ends their callbacks.
struct RequestServer::Connection {
    int fd = -1;
    QByteArray bytes;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> deadline;
};

RequestServer::RequestServer(int maxBytes, Handler handler)
    : m_maxBytes(maxBytes), m_handler(std::move(handler)), m_complain(complainOnStderr)
{
}

RequestServer::~RequestServer()
{
    for (const std::unique_ptr<Connection> &connection : m_connections)
        if (connection->fd >= 0)
            ::close(connection->fd);
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // Only our own socket goes: a copy started after us may own the path.
    struct stat info{};
    const QByteArray path = QFile::encodeName(m_path);
    if (::lstat(path.constData(), &info) == 0 && (unsigned long long)info.st_ino == m_inode)
        ::unlink(path.constData());
}

bool RequestServer::listen(const QString &path)
{
    sockaddr_un address;
    if (m_fd >= 0 || !fillAddress(path, address))
        return false;
    // A successful connection is the proof of life; the file alone proves nothing, since it
    // outlives a killed process. This must come before the unlink below, which would cut off a
    // running copy.
    const int alive = connectTo(path);
    if (alive >= 0) {
        ::close(alive);
        return false; // its copy still runs
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat left{};
    // Only a socket is removed. Any other file at the path stays, and bind then fails.
    if (::lstat(name.constData(), &left) == 0 && S_ISSOCK(left.st_mode))
        ::unlink(name.constData()); // left by a copy that died
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The socket is made 0600 from the start: the folder is private already,
    // and nothing is ever open to others even for a moment.
    const mode_t previous = ::umask(0177);
    // The umask belongs to the whole process, so it is restored right after bind, before the
    // result is looked at.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::umask(previous);
    struct stat made{};
    if (!bound || ::listen(fd, 8) != 0 || ::lstat(name.constData(), &made) != 0) {
        ::close(fd);
        return false;
    }
    // The members are set only once everything has succeeded, so m_fd stays -1 after a failure.
    // The inode lets the destructor recognise its own socket file.
    m_fd = fd;
    m_path = path;
    m_inode = (unsigned long long)made.st_ino;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    return true;
}

void RequestServer::acceptAll()
{
    // Finished entries are removed here and not in finish or drop, which can run inside a signal
    // of the very notifier or timer that would be destroyed. A caller whose handler is still
    // running has an open fd and is kept.
    std::erase_if(m_connections, [](const std::unique_ptr<Connection> &c) { return c->fd < 0; });
    for (;;) {
        // The listening socket is non-blocking, so the loop takes the waiting callers and stops
        // when accept4 fails, which includes an empty queue.
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            m_complain(QStringLiteral("requête d'un autre utilisateur refusée"));
            continue;
        }
        if (m_connections.size() >= kMaxConnections) {
            ::close(fd);
            m_complain(QStringLiteral("trop de requêtes à la fois, une refusée"));
            continue;
        }
        auto connection = std::make_unique<Connection>();
        // The callbacks keep this raw pointer. It stays valid when the vector grows, because only
        // the unique_ptr moves, not the Connection.
        Connection *raw = connection.get();
        raw->fd = fd;
        raw->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(raw->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { readFrom(raw); });
        raw->deadline = std::make_unique<QTimer>();
        raw->deadline->setSingleShot(true);
        connect(raw->deadline.get(), &QTimer::timeout, this,
                [this, raw] { drop(raw, QStringLiteral("requête incomplète ignorée")); });
        // The deadline runs from acceptance and is not restarted by partial data, so sending one
        // byte at a time gains nothing.
        raw->deadline->start(kReadDeadlineMs);
        m_connections.push_back(std::move(connection));
    }
}

void RequestServer::readFrom(Connection *connection)
{
    if (connection->fd < 0)
        return;
    // This is reached when the handler runs an event loop of its own. The notifier must be turned
    // off, since unread data would make it fire again and again; finish turns it back on.
    if (m_busy) {
        // One request at a time: this one is read once the other is done.
        connection->notifier->setEnabled(false);
        return;
    }
    char buffer[512];
    const ssize_t n = ::read(connection->fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        drop(connection, QStringLiteral("requête incomplète ignorée"));
        return;
    }
    connection->bytes.append(buffer, n);
    // The limit comes before the search for a line feed and counts that byte too: with a maximum
    // of 64, a message of 64 characters plus its line feed is dropped.
    if (connection->bytes.size() > m_maxBytes) {
        drop(connection, QStringLiteral("requête trop longue ignorée"));
        return;
    }
    if (connection->bytes.contains('\n'))
        finish(connection);
}

void RequestServer::finish(Connection *connection)
{
    // Reading and the deadline stop before the handler runs. If it enters an event loop, the timer
    // could otherwise close this connection under it.
    connection->notifier->setEnabled(false);
    connection->deadline->stop();
    m_busy = true;
    // The handler gets all the bytes read so far, including the line feed and anything that came
    // after it in the same read.
    const QByteArray reply = m_handler(connection->bytes);
    m_busy = false;
    if (reply.isEmpty())
        m_complain(QStringLiteral("requête illisible ignorée"));
    else
        writeAllTo(connection->fd, reply);
    ::close(connection->fd);
    connection->fd = -1;
    // Callers that came meanwhile are read now.
    for (const std::unique_ptr<Connection> &other : m_connections)
        if (other->fd >= 0)
            other->notifier->setEnabled(true);
}

void RequestServer::drop(Connection *connection, const QString &why)
{
    if (connection->fd < 0)
        return;
    // The notifier is turned off before the close, because the system may give the same descriptor
    // number to another file.
    connection->notifier->setEnabled(false);
    connection->deadline->stop();
    ::close(connection->fd);
    connection->fd = -1;
    m_complain(why);
}
