/*
 * Moves note text between a fake window and files on disk, and checks the exact bytes, the
 * window's dirty flag, the warnings shown and everything left in the folder. Writing adds one CR
 * LF and reading takes one off, so the two are tested apart and then as a round trip. Failed reads
 * and writes must leave both the window and the old file as they were. Refusals that need a
 * special mount run in a child process, which answers with a code. The remaining tests cover which
 * names count as notes, their order, and which leftover temporary files are removed.
 */
#include "fakeficheview.h"
#include "mountsandbox.h"
#include "shell/filehelpers.h"
#include "store/fichefiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include <sys/stat.h>

namespace {

// Hidden entries are included because the temporary files start with a dot, and System adds links
// that lead nowhere and special files. Sorting by name lets the result be compared directly with a
// written list.
QStringList allEntries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The UTF-8 byte order mark. At the start of a note file it tells UTF-8 text from Windows-1252
// text.
const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

class FicheFilesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The pointer is busy whenever the store works; every warning must
        // bring it back first.
        platform->setBusyPointer();
    }

    void expectOneWarning(const QString &prompt)
    {
        // ASSERT leaves this helper when the count is wrong, so first() below is not called on an
        // empty list.
        ASSERT_EQ(platform->messages().size(), 1);
        const ScriptedPlatform::Message &m = platform->messages().first();
        EXPECT_EQ(m.prompt, prompt);
        EXPECT_EQ(m.style, 48);
        EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
        // Recorded when the message was shown, so it proves that the pointer was brought back
        // before the warning and not after it.
        EXPECT_FALSE(m.pointerWasBusy);
    }

    FakeFicheView window;
};

TEST_F(FicheFilesTest, WritesTheTextAndOneCrLfByteForByte)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // The line break is added even to a text that already ends with one, so that reading can take
    // off exactly one. In Windows-1252 é is the byte E9 and € is 80; ő has no place there, which
    // turns the whole file to UTF-8.
    const QList<Case> cases = {
        {"abc", QByteArray("abc\r\n")},
        {"", QByteArray("\r\n")},
        {"line 1\r\nline 2", QByteArray("line 1\r\nline 2\r\n")},
        {"ends with a break\r\n", QByteArray("ends with a break\r\n\r\n")},
        {QString::fromUtf8("café 5 €"), QByteArray("caf\xE9 5 \x80\r\n")},
        // Outside Windows-1252: kept whole as UTF-8 behind its mark.
        {QString::fromUtf8("Kőszeg → Győr"), kBom + QByteArray("K\xC5\x91szeg \xE2\x86\x92 Gy\xC5\x91r\r\n")},
    };
    for (const Case &c : cases) {
        window.setFicheText(c.text);
        // Makes sure the flag was on before the write; otherwise finding it off afterwards would
        // prove nothing.
        ASSERT_EQ(window.isDirty(), true);
        EXPECT_TRUE(writeFicheText(*app, window, noteFileNamed(*app, QStringLiteral("PINVL1.TXT"))));
        EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), c.bytes) << c.text.toStdString();
        EXPECT_EQ(window.isDirty(), false);
    }
    EXPECT_TRUE(platform->messages().isEmpty());
    // Six writes went to the same name, so one entry means that each replaced the last and no
    // temporary file stayed behind.
    EXPECT_EQ(allEntries(dir()), QStringList({"PINVL1.TXT"}));
}

TEST_F(FicheFilesTest, ReadsTheTextWithoutTheFinalCrLf)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Only one final CR LF is taken off: "abc\r\n\r\n" keeps its first break and a lone "\n"
    // stays. A file of one CR LF and a file of no bytes both give an empty text. The byte 81 has
    // no character in Windows-1252 and is read as U+0081, so it is not lost.
    const QList<Case> cases = {
        {QByteArray("abc\r\n"), "abc"},
        {QByteArray("abc"), "abc"},
        {QByteArray("abc\r\n\r\n"), "abc\r\n"},
        {QByteArray("abc\n"), "abc\n"},
        {QByteArray("\r\n"), ""},
        {QByteArray(), ""},
        {QByteArray("caf\xE9 \x80\x81\r\n"), QString::fromUtf8("café €") + QChar(0x81)},
        {kBom + QByteArray("\xE2\x86\x92 \xC5\x91\r\n"), QString::fromUtf8("→ ő")},
    };
    for (const Case &c : cases) {
        writeBytes(QStringLiteral("PINVL1.TXT"), c.bytes);
        // Gives the window another text and sets its dirty flag, so the rows that expect an empty
        // text show a real replacement and the flag has something to lose.
        window.setFicheText(QStringLiteral("previous"));
        EXPECT_TRUE(readNoteFile(*app, QStringLiteral("PINVL1.TXT"), window));
        EXPECT_EQ(window.ficheText(), c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(window.isDirty(), false);
    }
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(FicheFilesTest, ReadThenWriteGivesTheSameBytes)
{
    // Holds all 256 byte values, among them zero, a lone CR, a lone LF and the bytes Windows-1252
    // leaves undefined. Each must survive the way to text and back.
    QByteArray every;
    for (int i = 0; i < 256; ++i)
        every.append(char(i));
    // All of these end with CR LF. A file without it could not come back the same, since "abc"
    // would be written as "abc\r\n".
    const QList<QByteArray> files = {
        "abc\r\n",
        "\r\n",
        "first\r\n\r\nthird\r\n",
        "trailing spaces   \r\n",
        every + "\r\n",
        kBom + QByteArray("\xE2\x86\x92\r\nsecond \xC5\x91\r\n"),
    };
    for (const QByteArray &bytes : files) {
        // On disk the name is in lower case while the read and the write below ask for upper case.
        // Both must find this file instead of making a second one beside it.
        writeBytes(QStringLiteral("pinvl3.txt"), bytes);
        ASSERT_TRUE(readNoteFile(*app, QStringLiteral("PINVL3.TXT"), window));
        ASSERT_TRUE(writeFicheText(*app, window, noteFileNamed(*app, QStringLiteral("PINVL3.TXT"))));
        EXPECT_EQ(readBytes(QStringLiteral("pinvl3.txt")), bytes) << bytes.toHex().toStdString();
    }
    // Written under another case, the note stays one file.
    EXPECT_EQ(allEntries(dir()), QStringList({"pinvl3.txt"}));
}

TEST_F(FicheFilesTest, AFiftyMegabyteNoteReadsAndWritesWhole)
{
    // The literal is split after E9 because a hexadecimal escape takes every hex digit that
    // follows, and the next letter, e, is one.
    const QByteArray line("Une ligne de la note, accentu\xE9""e, qui se r\xE9p\xE8te.\r\n");
    QByteArray bytes;
    // The loop stops at the first line that reaches the target, so it overshoots by less than one
    // line. Room for one more line avoids a late reallocation.
    bytes.reserve(50 * 1024 * 1024 + line.size());
    while (bytes.size() < 50 * 1024 * 1024)
        bytes.append(line);
    writeBytes(QStringLiteral("PINVL1.TXT"), bytes);

    ASSERT_TRUE(readNoteFile(*app, QStringLiteral("PINVL1.TXT"), window));
    // Windows-1252 gives one character for each byte, so the text is shorter only by the two bytes
    // of the final CR LF.
    ASSERT_EQ(window.ficheText().size(), bytes.size() - 2);
    EXPECT_TRUE(window.ficheText().endsWith(QString::fromUtf8("qui se répète.")));

    ASSERT_TRUE(writeFicheText(*app, window, noteFileNamed(*app, QStringLiteral("PINVL2.TXT"))));
    // Compared inside EXPECT_TRUE, so a failure reports false instead of printing two notes of
    // fifty megabytes.
    EXPECT_TRUE(readBytes(QStringLiteral("PINVL2.TXT")) == bytes);
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(FicheFilesTest, AFailedReadKeepsTheTargetAndWarns)
{
    // Two ways for an open to fail: PINVL1.TXT does not exist and PINVL2.TXT is a folder. Both
    // must give the same warning.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL2.TXT")));
    for (const QString &name : {QStringLiteral("PINVL1.TXT"), QStringLiteral("PINVL2.TXT")}) {
        platform->clearMessages();
        // The first round's warning put the pointer back, so it is made busy again for the second.
        platform->setBusyPointer();
        window.setFicheText(QStringLiteral("keep"));
        const QString file = path(name);
        EXPECT_FALSE(readNoteFile(*app, name, window));
        expectOneWarning(QStringLiteral("Erreur lors de la tentative d'ouverture du fichier ") + file + QStringLiteral("."));
        // The text and the dirty flag stay as they were, so a failed read costs the user nothing
        // that was typed.
        EXPECT_EQ(window.ficheText(), QStringLiteral("keep"));
        EXPECT_EQ(window.isDirty(), true);
    }
}

TEST_F(FicheFilesTest, AReadOnlyNoteRefusesTheWriteEvenForRoot)
{
    writeBytes(QStringLiteral("PINVL1.TXT"), "old\r\n");
    // Mode bits do not hold root back, and renaming over a file needs rights on the folder, not on
    // the file. The refusal must therefore come from the store looking at the file's own
    // permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("PINVL1.TXT"))).constData(), 0444), 0);
    window.setFicheText(QStringLiteral("new"));
    const QString file = path(QStringLiteral("PINVL1.TXT"));
    EXPECT_FALSE(writeFicheText(*app, window, NoteFile::numbered(QStringLiteral("1"))));
    expectOneWarning(QStringLiteral("Erreur lors de la tentative de fermeture du fichier ") + file + QStringLiteral("."));
    // The flag stays on, so the text still counts as unsaved and a later save can try again.
    EXPECT_EQ(window.isDirty(), true);
    EXPECT_TRUE(window.noteFile().isNew()) << "a file not written is not the window's";
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("old\r\n"));
    EXPECT_EQ(allEntries(dir()), QStringList({"PINVL1.TXT"}));
}

TEST_F(FicheFilesTest, AWriteIntoAMissingFolderWarns)
{
    window.setFicheText(QStringLiteral("new"));
    // Points the program at a folder that does not exist, so the write fails for any user. The
    // warning must name the file inside that folder.
    startFrom(ProgramPlace(path(QStringLiteral("gone")), QStringLiteral("pinvelo")));
    const QString file = path(QStringLiteral("gone/PINVL1.TXT"));
    EXPECT_FALSE(writeFicheText(*app, window, NoteFile::numbered(QStringLiteral("1"))));
    expectOneWarning(QStringLiteral("Erreur lors de la tentative de fermeture du fichier ") + file + QStringLiteral("."));
    EXPECT_EQ(window.isDirty(), true);
}

// A refused write, proven in a sandbox where even root cannot write. The
// child checks what only it can see and answers with one of these.
namespace {
// The first check that fails decides the code, so a code also says that the checks before it
// passed.
enum ChildCheck {
    ChildOk = 0,
    ChildWriteReportedSuccess,
    ChildWrongWarning,
    ChildDirtyFlagChanged,
    ChildOldFileChanged,
    ChildTemporaryLeft,
    ChildCouldNotPrepare,
};

// Takes an int because the sandbox can also report a code outside the enumeration; the default
// branch covers those.
const char *describe(int code)
{
    switch (code) {
    case ChildOk: return "ok";
    case ChildWriteReportedSuccess: return "the write reported success";
    case ChildWrongWarning: return "not exactly the one warning expected";
    case ChildDirtyFlagChanged: return "the dirty flag changed";
    case ChildOldFileChanged: return "the previous file changed";
    case ChildTemporaryLeft: return "a temporary file was left behind";
    case ChildCouldNotPrepare: return "the child could not prepare its files";
    default: return "child crashed or unexpected code";
    }
}

// Three ways to refuse a write: the whole folder is read-only, only the note is, or the space runs
// out while the text is being written.
enum class Sandbox { ReadOnlyFolder, ReadOnlyMountedFile, FullDisk };

struct RefusalCase {
    const char *name;
    Sandbox sandbox;
    bool noteExists; // replacing an existing note, or creating a new one
};
} // namespace

class FicheWriteRefusalTest : public FicheFilesTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FicheWriteRefusalTest, KeepsTheOldFileAndWarns)
{
    const RefusalCase &c = GetParam();
    const QByteArray old("old note\r\n");
    // The warning names the file as it was asked for, in upper case, even where the note on disk
    // is spelled pinvl1.txt.
    const QString file = path(QStringLiteral("PINVL1.TXT"));
    // The small disk is mounted over the folder and hides what was put there before. For that case
    // the old note is made inside the child instead.
    if (c.noteExists && c.sandbox != Sandbox::FullDisk)
        writeBytes(QStringLiteral("pinvl1.txt"), old);
    // Bigger than the tiny disk.
    window.setFicheText(c.sandbox == Sandbox::FullDisk ? QString(100 * 1024, QLatin1Char('n')) : QStringLiteral("new"));

    // Runs in the child process, where a failed expectation would not reach the parent's test
    // result. Each finding is therefore returned as a code.
    const auto body = [&] {
        if (c.noteExists && c.sandbox == Sandbox::FullDisk) {
            // The file closes at the end of this block, so the old note is flushed to the small
            // disk before the write under test starts.
            QFile f(path(QStringLiteral("pinvl1.txt")));
            if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size())
                return int(ChildCouldNotPrepare);
        }
        // Listed after the preparation, so any difference at the end comes from the write itself.
        const QStringList before = allEntries(dir());
        if (writeFicheText(*app, window, NoteFile::numbered(QStringLiteral("1"))))
            return int(ChildWriteReportedSuccess);
        const auto &messages = platform->messages();
        // The count is tested first, so first() is not reached when no message was shown.
        if (messages.size() != 1
            || messages.first().prompt != QStringLiteral("Erreur lors de la tentative de fermeture du fichier ") + file + QStringLiteral(".")
            || messages.first().style != 48 || messages.first().pointerWasBusy)
            return int(ChildWrongWarning);
        if (!window.isDirty())
            return int(ChildDirtyFlagChanged);
        if (c.noteExists) {
            QFile f(path(QStringLiteral("pinvl1.txt")));
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != old)
                return int(ChildOldFileChanged);
        }
        if (allEntries(dir()) != before)
            return int(ChildTemporaryLeft);
        return int(ChildOk);
    };

    QString why;
    // Starts as not possible, so the test is skipped, not passed, unless a sandbox really ran.
    int code = MountSandbox::NotPossible;
    switch (c.sandbox) {
    case Sandbox::ReadOnlyFolder:
        code = MountSandbox::runInReadOnlyBind(dir(), body, &why);
        break;
    case Sandbox::ReadOnlyMountedFile:
        // Only the note is mounted read-only and its folder stays writable. A temporary file can
        // still be created beside it, so this case shows whether it is cleaned up after the
        // refusal.
        code = MountSandbox::runInReadOnlyBind(path(QStringLiteral("pinvl1.txt")), body, &why);
        break;
    case Sandbox::FullDisk:
        // 64 * 1024 is 65,536 bytes. The ten bytes of the old note fit, but the new text of
        // 102,400 characters does not.
        code = MountSandbox::runInTinyTmpfs(dir(), 64 * 1024, body, &why);
        break;
    }
    // Some systems do not let a test mount anything. That says nothing about the store, so the
    // test is skipped with the reason given.
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, ChildOk) << describe(code);

    // What the child saw on a bind mount is the real folder: check it here too.
    if (c.sandbox != Sandbox::FullDisk) {
        EXPECT_EQ(readBytes(QStringLiteral("pinvl1.txt")), c.noteExists ? old : QByteArray());
        EXPECT_EQ(allEntries(dir()), c.noteExists ? QStringList({"pinvl1.txt"}) : QStringList());
    }
}

// The read-only mounted file comes only with an existing note, since there must be a file to
// mount. The other two sandboxes are tried with and without one.
INSTANTIATE_TEST_SUITE_P(Sandboxes, FicheWriteRefusalTest,
                         ::testing::Values(RefusalCase{"ReadOnlyFolderExisting", Sandbox::ReadOnlyFolder, true},
                                           RefusalCase{"ReadOnlyFolderNew", Sandbox::ReadOnlyFolder, false},
                                           RefusalCase{"ReadOnlyMountedFile", Sandbox::ReadOnlyMountedFile, true},
                                           RefusalCase{"FullDiskExisting", Sandbox::FullDisk, true},
                                           RefusalCase{"FullDiskNew", Sandbox::FullDisk, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FicheFilesTest, CountsAndListsOnlyNoteFilesInNoteOrder)
{
    // Made in an order unlike the expected one.
    const QStringList made = {"PINVL10.TXT", "pinvl2.txt", "PINVLx.TXT", "PINVL7.TXT", "pinvl.TXT",
                              "PINVL1.TXT", "PINVL[3].TXT", "PINVL007.TXT", "PINVL 5 .TXT"};
    for (const QString &name : made)
        writeBytes(name, "x\r\n");
    // Not notes: other names, a hidden file, a folder named like a note.
    for (const char *name : {"notes.txt", "PINVL1.TXT.bak", "PINVL1.TX", "XPINVL1.TXT", ".pinvl4.txt", ".PINVL4.TXT"})
        writeBytes(name, "x\r\n");
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL9.TXT")));

    // Numbers are ordered by value, so 10 comes after 7, and " 5 " with its spaces counts as 5.
    // 007 stands before 7, which has the same value. Names without a plain number, such as [3], x
    // and the empty one, come last.
    const QStringList expected = {"PINVL1.TXT", "pinvl2.txt", "PINVL 5 .TXT", "PINVL007.TXT", "PINVL7.TXT",
                                  "PINVL10.TXT", "PINVL[3].TXT", "PINVLx.TXT", "pinvl.TXT"};
    EXPECT_EQ(countFicheFiles(*app), 9);
    // Counting also makes the program folder the current one.
    EXPECT_EQ(QDir::currentPath(), dir());

    // Moves away first, so the next check shows that listing goes to the program folder by itself
    // and does not rely on the count before it.
    QDir::setCurrent(QStringLiteral("/"));
    EXPECT_EQ(listFicheFiles(*app), expected);
    EXPECT_EQ(QDir::currentPath(), dir());

    QStringList upper;
    for (const QString &name : expected)
        upper.append(name.toUpper());
    // Same entries in the same order: the names are put in upper case after sorting, so the
    // spelling on disk still decides the order.
    EXPECT_EQ(listFicheFilesUpper(*app), upper);
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(FicheFilesTest, TwoNotesBesideAnotherFile)
{
    writeBytes(QStringLiteral("pinvl2.txt"), "b\r\n");
    writeBytes(QStringLiteral("PINVL1.TXT"), "a\r\n");
    // The settings file shares its first letters with the notes and must still not be counted.
    writeBytes(QStringLiteral("pinvelo.INI"), "[fiche1]\r\n");
    EXPECT_EQ(countFicheFiles(*app), 2);
    EXPECT_EQ(listFicheFiles(*app), QStringList({"PINVL1.TXT", "pinvl2.txt"}));
    EXPECT_EQ(listFicheFilesUpper(*app), QStringList({"PINVL1.TXT", "PINVL2.TXT"}));
}

TEST_F(FicheFilesTest, NoNoteFile)
{
    // A hidden file and a folder both carry a note's name here, yet neither is a note, so the
    // count and both lists must be empty.
    writeBytes(QStringLiteral(".PINVL1.TXT"), "hidden\r\n");
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL2.TXT")));
    EXPECT_EQ(countFicheFiles(*app), 0);

    EXPECT_TRUE(listFicheFiles(*app).isEmpty());
    EXPECT_TRUE(listFicheFilesUpper(*app).isEmpty());
}

TEST_F(FicheFilesTest, AProgramFolderThatCannotBeEnteredListsNothing)
{
    // The current folder holds notes, but they are not this program's.
    writeBytes(QStringLiteral("PINVL1.TXT"), "someone else's\r\n");
    // Makes the folder with the note current before the program folder is moved to a missing one.
    // If the failed change of folder were ignored, PINVL1.TXT would be found here and wrongly
    // listed.
    ASSERT_TRUE(QDir::setCurrent(dir()));
    startFrom(ProgramPlace(path(QStringLiteral("gone")), QStringLiteral("pinvelo")));

    EXPECT_EQ(countFicheFiles(*app), 0);
    EXPECT_TRUE(listFicheFiles(*app).isEmpty());
    EXPECT_TRUE(listFicheFilesUpper(*app).isEmpty());
}

// What a copy killed in the middle of a save leaves: the hidden temporary
// files of the note files and of the settings file, and only those, go.
TEST_F(FicheFilesTest, StaleTemporariesOfNotesAndSettingsAreRemovedAndNothingElse)
{
    struct Case {
        const char *name;
        bool removed;
    };
    // A name is removed when it is a dot, a note's or the settings file's name, a dot, eight
    // lower-case hexadecimal digits and ".tmp". Most rows marked false break one part of that
    // pattern; the last few are ordinary files that must survive.
    const std::vector<Case> files = {
        {".PINVL1.TXT.0a1b2c3d.tmp", true},
        {".pinvl12.txt.ffffffff.tmp", true},   // a note named in lower case on disk
        {".PINVL007.TXT.00000000.tmp", true},
        {".PINVL.TXT.12345678.tmp", true},      // the mask takes an empty number too
        {".pinvelo.INI.9abcdef0.tmp", true},    // the settings file
        {".PINVELO.ini.9abcdef0.tmp", true},    // the settings file in another case
        {".PINVL1.TXT.tmp", false},             // no digits
        {"PINVL1.TXT.0a1b2c3d.tmp", false},     // not hidden
        {".PINVL1.TXT.abc.tmp", false},         // too few digits
        {".PINVL1.TXT.0a1b2c3d4.tmp", false},   // too many
        {".PINVL1.TXT.0A1B2C3D.tmp", false},    // upper-case digits are never written
        {".PINVL1.TXT.0a1b2c3g.tmp", false},    // not hexadecimal
        {".PINVL1.TXT.0a1b2c3d.TMP", false},
        {".PINVL1.TXT.0a1b2c3d.tmp.bak", false},
        {".PINVL1.TXT-0a1b2c3d.tmp", false},
        {".PINVL1.pdf.0a1b2c3d.tmp", false},    // not a note file
        {".other.txt.0a1b2c3d.tmp", false},
        {".notes.INI.0a1b2c3d.tmp", false},     // another program's settings file
        {".pinvelo.INI.bak.0a1b2c3d.tmp", false},
        {"..0a1b2c3d.tmp", false},              // for no file at all
        {".pinvelo.lock", false},
        {"PINVL1.TXT", false},
        {"pinvelo.INI", false},
        {"notes.txt", false},
    };
    for (const Case &c : files)
        writeBytes(QLatin1String(c.name), "x");
    // Entries of the right name that are not files are not ours either.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral(".PINVL2.TXT.0a1b2c3d.tmp")));
    // The link leads to a real file, so a check that followed links would take it for a plain file
    // and remove it.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("notes.txt")), path(QStringLiteral(".PINVL3.TXT.0a1b2c3d.tmp"))));

    const QStringList removed = removeStaleTemporaries(*app);

    QStringList expectedGone;
    for (const Case &c : files) {
        EXPECT_EQ(exists(QLatin1String(c.name)), !c.removed) << c.name;
        if (c.removed)
            expectedGone << QLatin1String(c.name);
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral(".PINVL2.TXT.0a1b2c3d.tmp"))).isDir());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral(".PINVL3.TXT.0a1b2c3d.tmp"))).isSymLink());
    // The link's target must be untouched as well, not just the link.
    EXPECT_EQ(readBytes(QStringLiteral("notes.txt")), QByteArray("x"));
    // The order of the returned names is not part of what is tested, so both lists are sorted
    // before they are compared.
    QStringList sortedRemoved = removed;
    sortedRemoved.sort();
    expectedGone.sort();
    EXPECT_EQ(sortedRemoved, expectedGone);
    EXPECT_TRUE(platform->messages().isEmpty());
}
