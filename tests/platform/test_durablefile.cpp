/*
 * Checks on real files that a write either takes full effect or leaves the folder as it was. Each
 * test builds its files in a fresh temporary folder, makes the call, then compares the returned
 * errno value, the bytes, the mode and the complete list of entries, so that a forgotten temporary
 * also fails it. Short writes are provoked with a small pipe and signals sent from a second
 * thread. The read-only folder and the full disk are set up in a child process, which reports
 * through a code that the parent translates.
 */
#include "mountsandbox.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace DurableFile;

// Holds each byte from 0 to 255 once, so a zero byte that ends the text early or a translated line
// ending would show.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

class DurableFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }

    QString dir() const { return m_tmp.path(); }
    QString path(const QString &name) const { return dir() + QLatin1Char('/') + name; }
    QByteArray native(const QString &name) const { return QFile::encodeName(path(name)); }
    // The mode is set after the file is closed, since a mode such as 0444 or 0200 has to be exact
    // whatever the umask, and must not hinder the writing.
    void put(const QString &name, const QByteArray &bytes, mode_t mode = 0644) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        ASSERT_EQ(::chmod(native(name).constData(), mode), 0);
    }
    // A file that cannot be opened reads as a marker text, which keeps it distinct from an empty
    // file.
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // lstat describes a link itself and not its target. A missing file gives 0, which none of the
    // modes expected here equals.
    mode_t modeOf(const QString &name) const
    {
        struct stat st {};
        return ::lstat(native(name).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // Every entry, hidden ones included: a temporary left behind shows here.
    QStringList entries(const QString &folder = QString()) const
    {
        // QDir::System is needed to list fifos and links whose target is gone. Sorting by name
        // gives the fixed order that the comparisons rely on.
        return QDir(folder.isEmpty() ? dir() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_tmp;
};

// The umask can only be read by setting another, so it is 0 for a moment and then put back. It
// belongs to the whole process: no other thread may create files meanwhile.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST_F(DurableFileTest, ReplacesWithEveryByteAndTheRightMode)
{
    struct Case {
        const char *name;
        bool existing;
        mode_t existingMode;
        mode_t newFileMode;
        mode_t expected;
    };
    // What an ordinary new file gets: with a umask of 022, 0666 becomes 0644.
    const mode_t ordinary = 0666 & ~currentUmask();
    const Case cases[] = {
        {"new, ordinary", false, 0, kOrdinaryMode, ordinary},
        {"new, private", false, 0, kPrivateMode, 0600},
        {"kept 0640", true, 0640, kOrdinaryMode, 0640},
        {"kept 0604 over a private default", true, 0604, kPrivateMode, 0604},
        {"kept 0777", true, 0777, kOrdinaryMode, 0777},
        {"kept write-only", true, 0200, kOrdinaryMode, 0200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the file; otherwise the second one would find the mode left by
        // the first and no longer test a new file.
        QFile::remove(path(QStringLiteral("note.txt")));
        if (c.existing)
            put(QStringLiteral("note.txt"), "an old text that is longer than the new one", c.existingMode);
        ASSERT_EQ(replace(path(QStringLiteral("note.txt")), allByteValues(), c.newFileMode), 0);
        // The mode is compared before the chmod below, which is there so that an ordinary user can
        // read back the 0200 file.
        EXPECT_EQ(modeOf(QStringLiteral("note.txt")), c.expected) << std::oct << modeOf(QStringLiteral("note.txt"));
        ::chmod(native(QStringLiteral("note.txt")).constData(), 0644);
        EXPECT_EQ(read(QStringLiteral("note.txt")), allByteValues());
        EXPECT_EQ(entries(), QStringList({"note.txt"}));
    }
    // An empty text is a valid replacement: the file must still exist, now with no bytes, in place
    // of the 256 it held.
    ASSERT_EQ(replace(path(QStringLiteral("note.txt")), QByteArray()), 0);
    EXPECT_EQ(read(QStringLiteral("note.txt")), QByteArray());
}

TEST_F(DurableFileTest, RefusesWithoutTouchingAnything)
{
    put(QStringLiteral("readonly.txt"), "keep me", 0444);
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("folder.txt")));
    ASSERT_EQ(::mkfifo(native(QStringLiteral("fifo.txt")).constData(), 0644), 0);
    // Taken once the obstacles are in place, so the comparison at the end catches both an added
    // entry and a lost one.
    const QStringList before = entries();
    struct Case {
        const char *name;
        QString target;
        int error;
    };
    const Case cases[] = {
        // Root writes through the bits; the mark is refused all the same.
        {"a read-only file", path(QStringLiteral("readonly.txt")), EACCES},
        {"a folder under the name", path(QStringLiteral("folder.txt")), EISDIR},
        {"a fifo under the name", path(QStringLiteral("fifo.txt")), EEXIST},
        {"a folder that is not there", path(QStringLiteral("missing/note.txt")), ENOENT},
        {"no name at all", dir() + QLatin1Char('/'), EISDIR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replace(c.target, "lost"), c.error);
    }
    EXPECT_EQ(read(QStringLiteral("readonly.txt")), QByteArray("keep me"));
    EXPECT_EQ(entries(), before);
    // A folder under the target name must not receive the file inside itself either.
    EXPECT_TRUE(entries(path(QStringLiteral("folder.txt"))).isEmpty());
}

TEST_F(DurableFileTest, AReplacementWaitsBesideTheFileUntilMovedIntoPlace)
{
    put(QStringLiteral("PINVL1.TXT"), "old\r\n");
    {
        // The inner block sets the lifetime: the temporary exists from this constructor to the
        // closing brace, and the old file keeps its text throughout.
        Replacement next(path(QStringLiteral("PINVL1.TXT")), "new\r\n");
        ASSERT_EQ(next.error(), 0);
        EXPECT_EQ(read(QStringLiteral("PINVL1.TXT")), QByteArray("old\r\n"));
        const QStringList present = entries();
        // Two entries are the file and its temporary. The temporary's leading dot sorts before the
        // P, so it is the first.
        ASSERT_EQ(present.size(), 2) << present.join(QLatin1Char(' ')).toStdString();
        // Its name is the form the clean-up at start-up recognises.
        EXPECT_EQ(temporaryTarget(present.first()), QStringLiteral("PINVL1.TXT")) << present.first().toStdString();
        EXPECT_EQ(read(present.first()), QByteArray("new\r\n"));
        // Dropped unpublished: the temporary goes with it.
    }
    EXPECT_EQ(entries(), QStringList({"PINVL1.TXT"}));
    EXPECT_EQ(read(QStringLiteral("PINVL1.TXT")), QByteArray("old\r\n"));

    // The same replacement again, this time published: the temporary takes over the name, so one
    // entry remains.
    Replacement next(path(QStringLiteral("PINVL1.TXT")), "new\r\n");
    ASSERT_EQ(next.moveIntoPlace(), 0);
    EXPECT_EQ(read(QStringLiteral("PINVL1.TXT")), QByteArray("new\r\n"));
    EXPECT_EQ(entries(), QStringList({"PINVL1.TXT"}));
    EXPECT_EQ(next.folder(), dir());
}

TEST_F(DurableFileTest, TemporaryNamesAreReadBackExactly)
{
    const struct {
        const char *name;
        const char *target;
    } cases[] = {
        {".PINVL1.TXT.0a1b2c3d.tmp", "PINVL1.TXT"},
        {".a.b.00000000.tmp", "a.b"},
        {".PINVL1.TXT.0A1B2C3D.tmp", ""}, // upper-case digits are not ours
        {".PINVL1.TXT.0a1b2c3.tmp", ""},  // seven digits
        {"PINVL1.TXT.0a1b2c3d.tmp", ""},  // not hidden
        {"..0a1b2c3d.tmp", ""},           // no name
        {".x.entry.tmp", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(temporaryTarget(QString::fromLatin1(c.name)), QString::fromLatin1(c.target)) << c.name;
}

TEST_F(DurableFileTest, CreatesPrivatelyAndNeverOverAnything)
{
    ::umask(0);
    // With the umask at 0 nothing else narrows the mode, so the 0600 checked below must come from
    // the call itself.
    ASSERT_EQ(createPrivate(path(QStringLiteral("rescued.txt")), allByteValues()), 0);
    ::umask(022);
    EXPECT_EQ(modeOf(QStringLiteral("rescued.txt")), mode_t(0600));
    EXPECT_EQ(read(QStringLiteral("rescued.txt")), allByteValues());

    EXPECT_EQ(createPrivate(path(QStringLiteral("rescued.txt")), "other"), EEXIST);
    EXPECT_EQ(read(QStringLiteral("rescued.txt")), allByteValues());

    // A link planted under the name is not followed, even to nowhere.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere.txt")), path(QStringLiteral("planted.txt"))));
    EXPECT_EQ(createPrivate(path(QStringLiteral("planted.txt")), "secret"), EEXIST);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("elsewhere.txt"))));

    EXPECT_EQ(createPrivate(path(QStringLiteral("missing/rescued.txt")), "text"), ENOENT);
    EXPECT_EQ(entries(), QStringList({"planted.txt", "rescued.txt"}));
}

TEST_F(DurableFileTest, FlushesFoldersAndAcceptsWhatHasNoDisk)
{
    EXPECT_EQ(flushFolder(dir()), 0);
    EXPECT_EQ(flushFolder(path(QStringLiteral("missing"))), ENOENT);
    put(QStringLiteral("file"), "x");
    EXPECT_EQ(flushFolder(path(QStringLiteral("file"))), ENOTDIR);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A pipe has nothing to flush to a disk and fsync refuses it, yet this counts as success; a
    // bad descriptor, below, is still an error.
    EXPECT_EQ(flush(fds[1]), 0);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(flush(-1), EBADF);
}

// Does nothing, but must be installed: without a handler SIGUSR1 would end the process instead of
// interrupting the write.
extern "C" void ignoreSignal(int) {}

// A pipe takes a few kilobytes at a time, and a signal that arrives while a
// write waits makes it return short or fail with EINTR: every byte must
// still arrive, once, in order.
TEST_F(DurableFileTest, WritesEverythingThroughShortAndInterruptedWrites)
{
    struct sigaction action {};
    struct sigaction old {};
    action.sa_handler = ignoreSignal; // no SA_RESTART: the write is cut short
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);

    QByteArray bytes;
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, byte 256 is
    // 1 and byte 4096 is 16, so a lost or doubled block shifts what follows and shows.
    for (int i = 0; i < 256 * 1024; ++i)
        bytes.append(char((i * 7 + i / 251) & 0xff));
    // Atomic because the reading loop looks at it while the writer runs. The plain result is read
    // only after join, which orders the two accesses.
    std::atomic<bool> done{false};
    int result = -1;
    std::thread writer([&] {
        result = writeAll(fds[1], bytes);
        done = true;
        ::close(fds[1]);
    });
    const pthread_t writerThread = writer.native_handle();
    QByteArray got;
    char buffer[1000];
    for (int reads = 0;; ++reads) {
        // Every fourth pass sends a signal, while the slow reading in pieces of 1000 bytes keeps
        // the pipe full. The thread is joined only after the loop, so its handle stays valid even
        // if the writer has just finished.
        if (!done && reads % 4 == 0)
            ::pthread_kill(writerThread, SIGUSR1);
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means that the writer closed its end, which it does even after a failed write, so the
        // loop cannot wait for ever.
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    writer.join();
    ::close(fds[0]);
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes);
}

// Exit codes of the sandboxed child; a body cannot use test assertions.
enum ChildCheck { ChildOk = 0, ChildWrongError, ChildWrongContent, ChildLeftover, ChildCouldNotPrepare };

// Gives the parent words for the child's answer. A code outside the enum, such as 139 after signal
// 11, takes the default.
const char *describe(int code)
{
    switch (code) {
    case ChildOk: return "ok";
    case ChildWrongError: return "a write answered another error than the refusal";
    case ChildWrongContent: return "the old file changed";
    case ChildLeftover: return "something was left behind";
    case ChildCouldNotPrepare: return "the fixture could not be made";
    default: return "the child died";
    }
}

// Refusals that only a real read-only mount or a real full disk can prove
// (CI runs as root, which permission bits do not stop).
TEST_F(DurableFileTest, AFolderThatRefusesLeavesEverythingAsItWas)
{
    put(QStringLiteral("note.txt"), "old\r\n");
    QString why;
    // The child works on its own copy of the fixture and leaves through _exit, so the temporary
    // folder's destructor does not run there and delete the folder under the parent.
    const int code = MountSandbox::runInReadOnlyBind(dir(), [&] {
        if (replace(path(QStringLiteral("note.txt")), "new\r\n") != EROFS
            || createPrivate(path(QStringLiteral("rescued.txt")), "text") != EROFS)
            return int(ChildWrongError);
        if (read(QStringLiteral("note.txt")) != "old\r\n")
            return int(ChildWrongContent);
        return entries() == QStringList({"note.txt"}) ? int(ChildOk) : int(ChildLeftover);
    }, &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, ChildOk) << describe(code);
}

TEST_F(DurableFileTest, AFullDiskKeepsTheOldFileWholeAndLeavesNothing)
{
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("tiny")));
    const QString tiny = path(QStringLiteral("tiny"));
    QString why;
    const int code = MountSandbox::runInTinyTmpfs(tiny, 64 * 1024, [&] {
        // The sizes in KiB: the old file takes 20 of 64. 100 can never fit; 50 would fit alone,
        // but 20 + 50 = 70 does not.
        const QByteArray old(20 * 1024, 'o');
        const QString note = tiny + QStringLiteral("/note.txt");
        if (replace(note, old) != 0)
            return int(ChildCouldNotPrepare);
        // Bigger than the disk; then one that fits alone but not beside the
        // file it replaces; then a new private file bigger than what is left.
        if (replace(note, QByteArray(100 * 1024, 'n')) != ENOSPC || replace(note, QByteArray(50 * 1024, 'm')) != ENOSPC
            || createPrivate(tiny + QStringLiteral("/rescued.txt"), QByteArray(50 * 1024, 'r')) != ENOSPC)
            return int(ChildWrongError);
        // Checked inside the body, because the tmpfs and its files are gone once the child ends.
        QFile f(note);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != old)
            return int(ChildWrongContent);
        return entries(tiny) == QStringList({"note.txt"}) ? int(ChildOk) : int(ChildLeftover);
    }, &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, ChildOk) << describe(code);
}

} // namespace
