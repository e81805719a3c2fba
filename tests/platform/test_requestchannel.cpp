// The channel a second start hands its request through: private to the
// user, one line a caller, never a wait for the program.
#include "platform/requestchannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program's events until `done` says so (or a generous guard
// passes, which fails the test): the server answers only from its events.
void runEventsUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(5);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    loop.exec();
    ASSERT_TRUE(done()) << "the caller was not finished after 20 s";
}

// A raw caller: connects, writes `bytes` (optionally keeping the connection
// open without more), and reads what comes back.
struct RawCaller {
    int fd = -1;
    explicit RawCaller(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawCaller()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void write(const QByteArray &bytes) const { ASSERT_EQ(::send(fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL), bytes.size()); }
    // Whether the server closed the connection (having read nothing more).
    bool closedByServer() const
    {
        char byte;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }
};

class RequestChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        folder = RequestChannel::privateFolder(m_tmp.path(), QDir::tempPath(), ::geteuid());
        ASSERT_FALSE(folder.isEmpty());
        socket = RequestChannel::socketPath(folder, m_tmp.path() + QStringLiteral("/notes"));
        ASSERT_FALSE(socket.isEmpty());
        server = std::make_unique<RequestServer>(64, [this](const QByteArray &message) {
            handled.append(message);
            return QByteArray("DONE\n");
        });
        server->setComplaintSink([this](const QString &why) { complaints.append(why); });
    }

    // Sends from another thread, as another process would, while the
    // server's events run here.
    RequestChannel::Outcome sendFromAnotherThread(const QByteArray &message, QByteArray *reply)
    {
        std::atomic<bool> finished{false};
        RequestChannel::Outcome outcome = RequestChannel::Outcome::NoCopy;
        std::thread caller([&] {
            outcome = RequestChannel::send(socket, message, 5000, reply);
            finished = true;
        });
        runEventsUntil([&] { return finished.load(); });
        caller.join();
        return outcome;
    }

    QTemporaryDir m_tmp;
    QString folder;
    QString socket;
    std::unique_ptr<RequestServer> server;
    QList<QByteArray> handled;
    QStringList complaints;
};

TEST_F(RequestChannelTest, AFolderAndASocketOfTheUsersAlone)
{
    ASSERT_TRUE(server->listen(socket));
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("pinvelo"));
    struct stat info{};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::lstat(QFile::encodeName(socket).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Two notes folders, two channels; the same folder spelt another way, one.
    EXPECT_NE(RequestChannel::socketPath(folder, m_tmp.path() + QStringLiteral("/other")), socket);
    EXPECT_EQ(RequestChannel::socketPath(folder, m_tmp.path() + QStringLiteral("/x/../notes")), socket);
}

TEST_F(RequestChannelTest, ARequestIsAnsweredOnce)
{
    ASSERT_TRUE(server->listen(socket));
    QByteArray reply;
    EXPECT_EQ(sendFromAnotherThread("hello\n", &reply), RequestChannel::Outcome::Answered);
    EXPECT_EQ(reply, QByteArray("DONE\n"));
    EXPECT_EQ(handled, QList<QByteArray>{"hello\n"});
    EXPECT_TRUE(complaints.isEmpty());
}

TEST_F(RequestChannelTest, NobodyListeningIsNoCopy)
{
    QByteArray reply;
    EXPECT_EQ(RequestChannel::send(socket, "hello\n", 1000, &reply), RequestChannel::Outcome::NoCopy);
    EXPECT_EQ(RequestChannel::send(QString(), "hello\n", 1000, &reply), RequestChannel::Outcome::NoCopy);
}

// A copy killed outright leaves its socket behind: it neither swallows the
// next request nor keeps the next copy from listening.
TEST_F(RequestChannelTest, ASocketLeftByAKilledCopy)
{
    // What a kill leaves: the socket file, and nobody behind it.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(dead, 1), 0);
    ::close(dead);
    ASSERT_TRUE(QFileInfo::exists(socket));
    QByteArray reply;
    EXPECT_EQ(RequestChannel::send(socket, "hello\n", 1000, &reply), RequestChannel::Outcome::NoCopy);
    ASSERT_TRUE(server->listen(socket));
    EXPECT_EQ(sendFromAnotherThread("hello\n", &reply), RequestChannel::Outcome::Answered);
    EXPECT_EQ(reply, QByteArray("DONE\n"));
}

TEST_F(RequestChannelTest, ALiveCopysSocketIsNotTaken)
{
    ASSERT_TRUE(server->listen(socket));
    RequestServer second(64, [](const QByteArray &) { return QByteArray("DONE\n"); });
    EXPECT_FALSE(second.listen(socket));
    QByteArray reply;
    EXPECT_EQ(sendFromAnotherThread("hello\n", &reply), RequestChannel::Outcome::Answered);
    EXPECT_EQ(handled.size(), 1);
}

// Callers that send too much, too little or nothing at all are dropped and
// said once; the program never waits for them, and the next caller is
// answered.
TEST_F(RequestChannelTest, BadCallersAreDroppedAndTheNextIsAnswered)
{
    ASSERT_TRUE(server->listen(socket));
    RawCaller oversized(socket), halfLine(socket), silent(socket);
    ASSERT_GE(oversized.fd, 0);
    oversized.write(QByteArray(200, 'x'));
    halfLine.write("no line feed");
    ::shutdown(halfLine.fd, SHUT_WR);
    runEventsUntil([&] { return oversized.closedByServer() && halfLine.closedByServer(); });
    // The silent caller is dropped at its deadline.
    runEventsUntil([&] { return silent.closedByServer(); });
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(complaints.size(), 3) << complaints.join(QLatin1Char('|')).toStdString();
    QByteArray reply;
    EXPECT_EQ(sendFromAnotherThread("after\n", &reply), RequestChannel::Outcome::Answered);
    EXPECT_EQ(handled, QList<QByteArray>{"after\n"});
}

// The folder and socket modes keep other users out; the server also checks
// who calls, should they be opened. Run as root, the caller becomes nobody.
TEST_F(RequestChannelTest, AnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to call as another user";
    ASSERT_TRUE(server->listen(socket));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(m_tmp.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socket).constData(), 0666), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Plain system calls only, in the forked child.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            ::_exit(4);
        const char message[] = "PINVELO-REQUEST 1 quit 0 -\n";
        (void)::send(fd, message, sizeof message - 1, MSG_NOSIGNAL);
        pollfd watched{fd, POLLIN, 0};
        char byte;
        const bool answered = ::poll(&watched, 1, 5000) == 1 && ::read(fd, &byte, 1) == 1;
        ::_exit(answered ? 1 : 0);
    }
    int status = 0;
    bool reaped = false;
    runEventsUntil([&] { return reaped || (reaped = ::waitpid(child, &status, WNOHANG) == child); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 3: could not become nobody, 4: could not connect";
    EXPECT_TRUE(handled.isEmpty());
    EXPECT_EQ(complaints.size(), 1);
}

// The channels' folder, by what is found where it goes.
struct FolderCase {
    const char *name;
    std::function<void(const QString &folder)> prepare;
    bool usable;
};

class ChannelFolderTable : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ChannelFolderTable, OnlyAFolderOfTheUsersAlone)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString expected = runtime.path() + QStringLiteral("/pinvelo");
    GetParam().prepare(expected);
    const QString folder = RequestChannel::privateFolder(runtime.path(), QDir::tempPath(), ::geteuid());
    EXPECT_EQ(!folder.isEmpty(), GetParam().usable);
    if (!GetParam().usable)
        return;
    EXPECT_EQ(folder, expected);
    struct stat info{};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ChannelFolderTable,
    ::testing::Values(
        FolderCase{"Missing", [](const QString &) {}, true},
        FolderCase{"Private", [](const QString &f) { ::mkdir(QFile::encodeName(f).constData(), 0700); }, true},
        FolderCase{"OpenToOthers",
                   [](const QString &f) {
                       ::mkdir(QFile::encodeName(f).constData(), 0700);
                       ::chmod(QFile::encodeName(f).constData(), 0777);
                   },
                   true},
        FolderCase{"ALink",
                   [](const QString &f) {
                       ::symlink(QFile::encodeName(QDir::tempPath()).constData(), QFile::encodeName(f).constData());
                   },
                   false},
        FolderCase{"AFile",
                   [](const QString &f) {
                       QFile file(f);
                       (void)file.open(QIODevice::WriteOnly);
                   },
                   false}),
    [](const ::testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

TEST(ChannelFolder, WithoutARuntimeFolderOneInTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = RequestChannel::privateFolder(QString(), temp.path(), 4242);
    // Not this user's id: the folder made is ours, not 4242's, unless we are root.
    if (::geteuid() == 4242)
        EXPECT_EQ(folder, temp.path() + QStringLiteral("/pinvelo-4242"));
    else
        EXPECT_TRUE(folder.isEmpty()) << "a folder owned by someone else is refused";
    EXPECT_EQ(RequestChannel::privateFolder(QStringLiteral("relative"), temp.path(), ::geteuid()),
              temp.path() + QStringLiteral("/pinvelo-") + QString::number(::geteuid()));
}

} // namespace
