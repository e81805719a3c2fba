#include "mountsandbox.h"
#include "shell/filehelpers.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Every entry of a folder, hidden ones included: a temporary file left
// behind shows here.
QStringList allEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Answers of the bodies that run in a sandboxed child.
enum ChildCheck {
    ChildOk = 0,
    ChildWriteReportedSuccess,
    ChildOldFileChanged,
    ChildTemporaryLeft,
    ChildCouldNotPrepare,
};

const char *describe(int code)
{
    switch (code) {
    case ChildOk: return "ok";
    case ChildWriteReportedSuccess: return "the write reported success";
    case ChildOldFileChanged: return "the previous file changed";
    case ChildTemporaryLeft: return "a temporary file was left behind";
    case ChildCouldNotPrepare: return "the child could not prepare its files";
    default: return "child crashed or unexpected code";
    }
}

} // namespace

// A folder with one of each kind of entry that the existence test must tell
// apart.
class FileHelpersTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeBytes(QStringLiteral("pinvl2.txt"), "two\r\n");
        writeBytes(QStringLiteral(".hidden.txt"), "h");
        writeBytes(QStringLiteral("a b [1].txt"), "odd name");
        ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("Folder.TXT")));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0644), 0);
        ASSERT_TRUE(QFile::link(path(QStringLiteral("pinvl2.txt")), path(QStringLiteral("link_to_file"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("dangling"))));
        ASSERT_TRUE(QFile::link(path(QStringLiteral("Folder.TXT")), path(QStringLiteral("link_to_dir"))));
    }
};

TEST_F(FileHelpersTest, ExistenceCountsOnlyOrdinaryVisibleFilesWithoutRegardToCase)
{
    struct Case {
        QString name;
        bool expected;
    };
    const QList<Case> cases = {
        {"pinvl2.txt", true},
        {"PINVL2.TXT", true},
        {"Pinvl2.Txt", true},
        {"PINVL3.TXT", false},
        {"Folder.TXT", false},
        {"folder.txt", false},
        {".hidden.txt", false},
        {"*hidden*", false},
        {"fifo", false},
        {"f*", false},
        {"link_to_file", true},
        {"dangling", false},
        {"link_to_dir", false},
        {"*.TXT", true},
        {"PINVL?.TXT", true},
        {"PINVL??.TXT", false},
        {"pinvl*", true},
        {"*2*", true},
        {"a b [1].txt", true},
        {"A B [1].TXT", true},
        {"*[1]*", true},
        {"[1]*", false},
        {"a b 1.txt", false},
        {"", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fileExists(path(c.name)), c.expected) << "full path, " << c.name.toStdString();
    }
    ASSERT_TRUE(QDir::setCurrent(dir()));
    for (const Case &c : cases) {
        EXPECT_EQ(fileExists(c.name), c.expected) << "relative, " << c.name.toStdString();
    }
}

TEST_F(FileHelpersTest, ExistenceOfBadPathsIsFalse)
{
    EXPECT_FALSE(fileExists(dir()));
    EXPECT_FALSE(fileExists(dir() + QLatin1Char('/')));
    EXPECT_FALSE(fileExists(path(QStringLiteral("no such folder/pinvl2.txt"))));
    EXPECT_FALSE(fileExists(path(QStringLiteral("no such folder/*"))));
    EXPECT_FALSE(fileExists(path(QStringLiteral("pinvl2.txt/inside"))));
    EXPECT_FALSE(fileExists(QStringLiteral("/")));
}

TEST_F(FileHelpersTest, NameIsTakenByEntriesOfEveryKindWithoutRegardToCase)
{
    struct Case {
        QString name;
        bool taken;
    };
    const QList<Case> cases = {
        {"pinvl2.txt", true},    // an ordinary file
        {"PINVL2.TXT", true},    // the same file, another spelling
        {".HIDDEN.TXT", true},   // a hidden file
        {"FOLDER.txt", true},    // a folder
        {"Fifo", true},          // a fifo
        {"DANGLING", true},      // a link that leads nowhere
        {"link_to_dir", true},   // a link to a folder
        {"LINK_TO_FILE", true},  // a link to a file
        {"nowhere", false},      // what the dangling link names: nothing
        {"PINVL3.TXT", false},
        {"pinvl*", false},       // a mask names no entry
        {"no such folder/PINVL2.TXT", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nameTaken(path(c.name)), c.taken) << c.name.toStdString();
    ASSERT_TRUE(QDir::setCurrent(dir()));
    EXPECT_TRUE(nameTaken(QStringLiteral("fifo")));
    EXPECT_FALSE(nameTaken(QStringLiteral("PINVL3.TXT")));
}

TEST_F(FileHelpersTest, ResolvesToTheFileOnDisk)
{
    EXPECT_EQ(resolveFileName(path(QStringLiteral("PINVL2.TXT"))), path(QStringLiteral("pinvl2.txt")));
    EXPECT_EQ(resolveFileName(path(QStringLiteral("pinvl2.txt"))), path(QStringLiteral("pinvl2.txt")));
    EXPECT_EQ(resolveFileName(path(QStringLiteral("PINVL9.TXT"))), path(QStringLiteral("PINVL9.TXT")));

    // When two spellings exist, the exact one wins.
    writeBytes(QStringLiteral("PINVL2.TXT"), "upper");
    EXPECT_EQ(resolveFileName(path(QStringLiteral("PINVL2.TXT"))), path(QStringLiteral("PINVL2.TXT")));
    EXPECT_EQ(resolveFileName(path(QStringLiteral("pinvl2.txt"))), path(QStringLiteral("pinvl2.txt")));

    ASSERT_TRUE(QDir::setCurrent(dir()));
    EXPECT_EQ(resolveFileName(QStringLiteral("A B [1].TXT")), QStringLiteral("a b [1].txt"));
}

TEST_F(FileHelpersTest, ListsMatchingOrdinaryFilesAsNamedOnDisk)
{
    writeBytes(QStringLiteral("PINVL10.TXT"), "ten");
    writeBytes(QStringLiteral("pinvl1.txt.bak"), "backup");
    QStringList names = listMatching(dir(), QStringLiteral("pinvl*.TXT"));
    names.sort();
    EXPECT_EQ(names, QStringList({"PINVL10.TXT", "pinvl2.txt"}));

    names = listMatching(dir() + QLatin1Char('/'), QStringLiteral("*"));
    names.sort();
    EXPECT_EQ(names, QStringList({"PINVL10.TXT", "a b [1].txt", "link_to_file", "pinvl1.txt.bak", "pinvl2.txt"}));

    EXPECT_TRUE(listMatching(path(QStringLiteral("missing")), QStringLiteral("*")).isEmpty());
}

TEST_F(FileHelpersTest, EntersTheProgramFolder)
{
    ASSERT_TRUE(QDir(dir()).mkpath(QStringLiteral("sub folder")));
    startFrom(ProgramPlace(path(QStringLiteral("sub folder/")), QStringLiteral("pinvelo")));
    ASSERT_TRUE(enterAppDir(*app));
    EXPECT_EQ(QDir::currentPath(), path(QStringLiteral("sub folder")));

    startFrom(ProgramPlace(QStringLiteral("/"), QStringLiteral("pinvelo")));
    ASSERT_TRUE(enterAppDir(*app));
    EXPECT_EQ(QDir::currentPath(), QStringLiteral("/"));

    startFrom(ProgramPlace(path(QStringLiteral("missing/")), QStringLiteral("pinvelo")));
    EXPECT_FALSE(enterAppDir(*app));
    EXPECT_EQ(QDir::currentPath(), QStringLiteral("/"));
}

// The atomic writer, outside any sandbox.
class AtomicWriteTest : public AppFixture {};

TEST_F(AtomicWriteTest, CreatesANewFileWithOrdinaryPermissions)
{
    const QByteArray bytes = allByteValues();
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("PINVL1.TXT")), bytes));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), bytes);
    EXPECT_EQ(modeOf(path(QStringLiteral("PINVL1.TXT"))), 0666 & ~currentUmask());
    EXPECT_EQ(allEntries(dir()), QStringList({"PINVL1.TXT"}));

    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("empty.txt")), QByteArray()));
    EXPECT_TRUE(exists(QStringLiteral("empty.txt")));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("empty.txt"))).size(), 0);
}

TEST_F(AtomicWriteTest, ReplacesTheFileOfAnyCaseAndNeverDoublesIt)
{
    writeBytes(QStringLiteral("pinvl2.txt"), "old contents that are longer\r\n");
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("PINVL2.TXT")), "new\r\n"));
    EXPECT_EQ(allEntries(dir()), QStringList({"pinvl2.txt"}));
    EXPECT_EQ(readBytes(QStringLiteral("pinvl2.txt")), QByteArray("new\r\n"));

    QByteArray back;
    ASSERT_TRUE(readWholeFile(path(QStringLiteral("Pinvl2.Txt")), &back));
    EXPECT_EQ(back, QByteArray("new\r\n"));

    ASSERT_TRUE(deleteFile(path(QStringLiteral("PINVL2.TXT"))));
    EXPECT_TRUE(allEntries(dir()).isEmpty());
}

TEST_F(AtomicWriteTest, KeepsThePermissionBitsOfTheReplacedFile)
{
    for (const mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0200), mode_t(0777)}) {
        writeBytes(QStringLiteral("note.txt"), "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("note.txt"))).constData(), mode), 0);
        ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("note.txt")), "new")) << std::oct << mode;
        EXPECT_EQ(modeOf(path(QStringLiteral("note.txt"))), mode) << std::oct << mode;
        ::chmod(QFile::encodeName(path(QStringLiteral("note.txt"))).constData(), 0644);
        EXPECT_EQ(readBytes(QStringLiteral("note.txt")), QByteArray("new"));
    }
}

TEST_F(AtomicWriteTest, WritesThroughALinkToTheFileItNames)
{
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("real")));
    writeBytes(QStringLiteral("real/note.txt"), "old");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real/note.txt")), path(QStringLiteral("link.txt"))));
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("link.txt")), "new"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(readBytes(QStringLiteral("real/note.txt")), QByteArray("new"));
    EXPECT_EQ(allEntries(dir()), QStringList({"link.txt", "real"}));
    EXPECT_EQ(allEntries(path(QStringLiteral("real"))), QStringList({"note.txt"}));
}

TEST_F(AtomicWriteTest, RefusesWithoutTouchingAnything)
{
    // A file without any write permission bit is read-only even for root,
    // who is not stopped by the bits themselves.
    writeBytes(QStringLiteral("readonly.txt"), "keep me");
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("readonly.txt"))).constData(), 0444), 0);
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL4.TXT")));
    const QStringList before = allEntries(dir());

    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("readonly.txt")), "lost"));
    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("READONLY.TXT")), "lost"));
    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("pinvl4.txt")), "into a folder"));
    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("missing/PINVL1.TXT")), "nowhere"));
    EXPECT_FALSE(writeFileAtomically(dir() + QLatin1Char('/'), "no name"));

    EXPECT_EQ(readBytes(QStringLiteral("readonly.txt")), QByteArray("keep me"));
    EXPECT_EQ(allEntries(dir()), before);
    EXPECT_TRUE(allEntries(path(QStringLiteral("PINVL4.TXT"))).isEmpty());

    // Deleting is refused the same way.
    EXPECT_FALSE(deleteFile(path(QStringLiteral("readonly.txt"))));
    EXPECT_FALSE(deleteFile(path(QStringLiteral("PINVL4.TXT"))));
    EXPECT_FALSE(deleteFile(path(QStringLiteral("missing.txt"))));
    EXPECT_EQ(allEntries(dir()), before);
}

TEST_F(AtomicWriteTest, ReadsWholeFilesOnly)
{
    QByteArray bytes = "untouched";
    EXPECT_FALSE(readWholeFile(path(QStringLiteral("missing.txt")), &bytes));
    EXPECT_EQ(bytes, QByteArray("untouched"));
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL5.TXT")));
    EXPECT_FALSE(readWholeFile(path(QStringLiteral("PINVL5.TXT")), &bytes));
    EXPECT_EQ(bytes, QByteArray("untouched"));

    writeBytes(QStringLiteral("zero.txt"), QByteArray());
    ASSERT_TRUE(readWholeFile(path(QStringLiteral("zero.txt")), &bytes));
    EXPECT_TRUE(bytes.isEmpty());

    writeBytes(QStringLiteral("all.bin"), allByteValues());
    ASSERT_TRUE(readWholeFile(path(QStringLiteral("ALL.BIN")), &bytes));
    EXPECT_EQ(bytes, allByteValues());
}

// Refusals that only a real read-only mount or a real full disk can prove.
class AtomicWriteSandboxTest : public AppFixture {};

TEST_F(AtomicWriteSandboxTest, ReadOnlyFolderKeepsTheOldFile)
{
    writeBytes(QStringLiteral("pinvl1.txt"), "old\r\n");
    QString why;
    const int code = MountSandbox::runInReadOnlyBind(dir(), [&] {
        if (writeFileAtomically(path(QStringLiteral("PINVL1.TXT")), "new\r\n"))
            return int(ChildWriteReportedSuccess);
        if (writeFileAtomically(path(QStringLiteral("PINVL2.TXT")), "other\r\n"))
            return int(ChildWriteReportedSuccess);
        return int(ChildOk);
    }, &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, ChildOk) << describe(code);
    EXPECT_EQ(readBytes(QStringLiteral("pinvl1.txt")), QByteArray("old\r\n"));
    EXPECT_EQ(allEntries(dir()), QStringList({"pinvl1.txt"}));
}

TEST_F(AtomicWriteSandboxTest, ReadOnlyMountedFileKeepsItsContent)
{
    writeBytes(QStringLiteral("pinvl1.txt"), "old\r\n");
    QString why;
    const int code = MountSandbox::runInReadOnlyBind(path(QStringLiteral("pinvl1.txt")), [&] {
        return writeFileAtomically(path(QStringLiteral("PINVL1.TXT")), "new\r\n") ? int(ChildWriteReportedSuccess)
                                                                               : int(ChildOk);
    }, &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, ChildOk) << describe(code);
    EXPECT_EQ(readBytes(QStringLiteral("pinvl1.txt")), QByteArray("old\r\n"));
    EXPECT_EQ(allEntries(dir()), QStringList({"pinvl1.txt"}));
}

TEST_F(AtomicWriteSandboxTest, FullDiskKeepsTheOldFileWholeAndLeavesNoTemporary)
{
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("tiny")));
    const QString tiny = path(QStringLiteral("tiny"));
    QString why;
    const int code = MountSandbox::runInTinyTmpfs(tiny, 64 * 1024, [&] {
        const QByteArray old(20 * 1024, 'o');
        if (!writeFileAtomically(tiny + QStringLiteral("/pinvl1.txt"), old))
            return int(ChildCouldNotPrepare);
        // Bigger than the whole disk.
        if (writeFileAtomically(tiny + QStringLiteral("/PINVL1.TXT"), QByteArray(100 * 1024, 'n')))
            return int(ChildWriteReportedSuccess);
        // Fits alone, but not beside the old file it replaces.
        if (writeFileAtomically(tiny + QStringLiteral("/pinvl1.txt"), QByteArray(50 * 1024, 'm')))
            return int(ChildWriteReportedSuccess);
        QByteArray back;
        if (!readWholeFile(tiny + QStringLiteral("/pinvl1.txt"), &back) || back != old)
            return int(ChildOldFileChanged);
        if (allEntries(tiny) != QStringList({"pinvl1.txt"}))
            return int(ChildTemporaryLeft);
        return int(ChildOk);
    }, &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, ChildOk) << describe(code);
    // The tmpfs lived only in the child.
    EXPECT_TRUE(allEntries(tiny).isEmpty());
}
