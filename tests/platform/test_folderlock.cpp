// The lock of the notes' folder: one running copy per machine.
#include "platform/folderlock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_tmp.isValid()); }
    // Built with the program's own naming function, so a file planted by a test lies exactly where
    // the lock looks.
    QString lockPath() const { return m_tmp.path() + QLatin1Char('/') + FolderLock::fileName(QStringLiteral("pinvelo")); }
    void writeLockFile(const QByteArray &bytes)
    {
        // Plants a lock file by hand, in QLockFile's layout of process number, program name and
        // host name, a line each. The file is closed on return, so its bytes are written before a
        // lock reads them.
        QFile f(lockPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QTemporaryDir m_tmp;
};

TEST_F(FolderLockTest, NameIsHiddenAfterTheBaseName)
{
    EXPECT_EQ(FolderLock::fileName(QStringLiteral("pinvelo")), QStringLiteral(".pinvelo.lock"));
}

TEST_F(FolderLockTest, LockNamesThisProcessAndMachine)
{
    QLockFile lock(lockPath());
    ASSERT_EQ(FolderLock::take(lock), FolderLock::Outcome::Taken);
    qint64 pid = 0;
    QString host, appName;
    ASSERT_TRUE(lock.getLockInfo(&pid, &host, &appName));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(host, QSysInfo::machineHostName());
}

TEST_F(FolderLockTest, LockWrittenOnAnotherMachineNeverRefusesThisStart)
{
    // What a synchronising tool brings from the other machine, whose copy
    // is running there (its process number may well be alive here too).
    const QByteArray other = QByteArray::number(QCoreApplication::applicationPid()) + "\npinvelo\nother-machine-"
        + QSysInfo::machineHostName().toUtf8() + "\n";
    // The number planted is this very process, which is surely alive, so only the differing host
    // name can let the start through.
    writeLockFile(other);
    QLockFile lock(lockPath());
    EXPECT_EQ(FolderLock::take(lock), FolderLock::Outcome::Taken);
    qint64 pid = 0;
    QString host, appName;
    ASSERT_TRUE(lock.getLockInfo(&pid, &host, &appName));
    // Taking the lock has rewritten the file: it now names this machine.
    EXPECT_EQ(host, QSysInfo::machineHostName());
}

TEST_F(FolderLockTest, CopyRunningOnThisMachineRefuses)
{
    QLockFile first(lockPath());
    ASSERT_EQ(FolderLock::take(first), FolderLock::Outcome::Taken);
    // A second lock object plays the second copy: same host, live process. It is refused, and the
    // first keeps its lock.
    QLockFile second(lockPath());
    EXPECT_EQ(FolderLock::take(second), FolderLock::Outcome::HeldHere);
    EXPECT_TRUE(first.isLocked());
}

TEST_F(FolderLockTest, LockLeftHereByACopyThatDiedIsTakenOver)
{
    // A process number that cannot be running.
    writeLockFile("2147483646\npinvelo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // The host matches here, so the dead process number decides; Linux numbers processes no higher
    // than 4194304.
    QLockFile lock(lockPath());
    EXPECT_EQ(FolderLock::take(lock), FolderLock::Outcome::Taken);
}

} // namespace
