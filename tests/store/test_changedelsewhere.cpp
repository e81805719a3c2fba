// A note file changed by another program (a synchronising tool, an editor)
// while its window is open: nothing of either side is ever overwritten.
#include "store/fichefiles.h"
#include "store/fichesave.h"

#include "fakeficheview.h"
#include "shell/fileidentity.h"
#include "shell/iniaccess.h"
#include "text/codepage.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Passed to readIni as the default, so a missing key reads as this marker and cannot be mistaken
// for a stored value.
const QString kNone = QStringLiteral("<none>");

// Notes 1, 2 and 3 with their sections; the window has read note 2, as a
// restore leaves it, and its top marks what a save writes.
class ChangedElsewhere : public AppFixture {
protected:
    // Numbers 1 to 3 are taken here, so a text that has to move to a new note gets number 4. That
    // is why the tests look for PINVL4.TXT and the section fiche4.
    void SetUp() override
    {
        AppFixture::SetUp();
        writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
        writeBytes(QStringLiteral("PINVL2.TXT"), "note two\r\n");
        writeBytes(QStringLiteral("PINVL3.TXT"), "three\r\n");
        writeBytes(QStringLiteral("pinvelo.INI"), "[fiche2]\r\nFiche_top=2\r\n");
        w.m_file = NoteFile::numbered(QStringLiteral("2"));
        w.m_caption = QStringLiteral("pinvelo 2 - PINVL2.TXT");
        // The read also leaves the file's identity in the window's note file. Later saves are
        // judged against that identity, so every change a test makes must come after this line.
        ASSERT_TRUE(readNoteFile(*app, QStringLiteral("PINVL2.TXT"), w));
        // Differs from the 2 stored under fiche2, so a section that was written (4321) can be told
        // from one left alone (2).
        w.m_top = 4321;
    }

    QString top(const QString &section) { return readIni(*app, section, QStringLiteral("Fiche_top"), kNone); }

    // Puts the bytes in place of the file in place, keeping its inode and
    // setting its modification time back to what it was.
    void rewriteKeepingTime(const QString &name, const QByteArray &bytes)
    {
        // Taken before the write, because writing moves the modification time on.
        struct stat before;
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &before), 0);
        writeBytes(name, bytes);
        // utimensat takes the access time first and the modification time second. Both keep their
        // nanoseconds, so even a comparison at full precision finds the same time.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), times, 0), 0);
    }
    // Replaces the file by a new one renamed over it, as synchronising tools do.
    void replaceByRename(const QString &name, const QByteArray &bytes)
    {
        // The temporary lies in the same folder, so the rename stays within one file system and
        // replaces the note in one step. Both files exist until then, so the new one has an inode
        // number of its own.
        writeBytes(QStringLiteral(".tool.tmp"), bytes);
        ASSERT_TRUE(::rename(QFile::encodeName(path(QStringLiteral(".tool.tmp"))).constData(),
                             QFile::encodeName(path(name)).constData())
                    == 0);
    }

    FakeFicheView w;
};

// Goes from the change that is hardest to notice to the plainest. Each step starts from the file
// the step before left, so the order matters.
TEST_F(ChangedElsewhere, IdentityTellsEveryKindOfChange)
{
    const QString file = path(QStringLiteral("PINVL2.TXT"));
    const FileIdentity read = w.noteFile().identity();
    ASSERT_EQ(read.kind, FileIdentity::Kind::File);
    EXPECT_EQ(fileIdentityOf(file), read);

    // Same size, same time, same inode: only the bytes tell.
    rewriteKeepingTime(QStringLiteral("PINVL2.TXT"), "note TWO\r\n");
    // "note two" and "note TWO" both make ten bytes with their line break. The stat part must
    // therefore agree while the full comparison differs, which shows that the identity also
    // depends on the content.
    const FileIdentity same = fileIdentityOf(file);
    EXPECT_TRUE(same.sameStat(read));
    EXPECT_NE(same, read);

    replaceByRename(QStringLiteral("PINVL2.TXT"), "note two\r\n");
    // The bytes are the ones first read, but they sit in another file. The rewrite above kept the
    // inode, so a different number can come only from the rename.
    EXPECT_NE(statIdentity(file).inode, read.inode);

    QFile::remove(file);
    EXPECT_EQ(statIdentity(file).kind, FileIdentity::Kind::Missing);
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL2.TXT")));
    // A folder under the note's name is neither a file nor missing. It has a kind of its own, and
    // reading it with its identity must answer false.
    EXPECT_EQ(statIdentity(file).kind, FileIdentity::Kind::Other);
    QByteArray bytes;
    FileIdentity id;
    EXPECT_FALSE(readFileWithIdentity(file, &bytes, &id));
}

// The bytes of a large note are decoded while their hash is made on a
// thread of its own: the bytes, the identity and the text come out as when
// one follows the other, for a short note and a long one; a name that cannot
// be read calls nothing.
TEST_F(ChangedElsewhere, WorkAlongsideTheHashSeesTheBytesTheIdentityHolds)
{
    QByteArray large;
    for (int i = 0; large.size() < (3 << 20); ++i)
        large += "ligne \x80\x9f\xe9 " + QByteArray::number(i) + (i % 5 ? "\r\n" : "\r");
    for (const QByteArray &bytes : {QByteArray("note two\r\n"), large}) {
        SCOPED_TRACE(bytes.size());
        writeBytes(QStringLiteral("PINVL2.TXT"), bytes);
        const QString file = path(QStringLiteral("PINVL2.TXT"));
        QByteArray plainBytes;
        FileIdentity plainId;
        ASSERT_TRUE(readFileWithIdentity(file, &plainBytes, &plainId));
        QByteArray bytesRead;
        FileIdentity idRead;
        QList<QByteArray> seen;
        ASSERT_TRUE(readFileWithIdentity(file, &bytesRead, &idRead, [&](const QByteArray &b) { seen.append(b); }));
        EXPECT_EQ(bytesRead, bytes);
        EXPECT_EQ(plainBytes, bytes);
        EXPECT_EQ(idRead, plainId);
        EXPECT_EQ(idRead.hash, fileHashOf(bytes));
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen.first(), bytes);

        QString text;
        FileIdentity textId;
        ASSERT_TRUE(readFicheFileQuietly(file, &text, &textId));
        EXPECT_EQ(textId, plainId);
        QString expected = CodePage::decodeNote(bytes);
        if (expected.endsWith(QStringLiteral("\r\n")))
            expected.chop(2);
        EXPECT_EQ(text, expected);
    }
    const QString missing = path(QStringLiteral("PINVL9.TXT"));
    QByteArray none;
    FileIdentity noneId;
    int calls = 0;
    EXPECT_FALSE(readFileWithIdentity(missing, &none, &noneId, [&](const QByteArray &) { ++calls; }));
    EXPECT_EQ(calls, 0);
}

// The two ways a save starts: Close goes through saveFicheOnClose, SaveNow through saveFicheNow.
// Every change is tried with both.
enum class How { Close, SaveNow };

struct ChangeCase {
    const char *name;
    // Takes the base fixture because KeepBothTest is declared further down. The table's functions
    // cast the reference back to it, which holds as the test passes itself.
    std::function<void(ChangedElsewhere &)> change;
    // Compared only when both texts were kept and the name still belongs to a plain file. In the
    // other rows the empty value is not looked at.
    QByteArray otherAfter; // what PINVL2.TXT holds afterwards ("" with `otherGone`)
    bool otherGone;
    bool otherIsFolder;
    bool keptBoth; // the window's text went to a new note, with a message
};

// GoogleTest prints a failing row through this operator, so the report shows its name instead of
// the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const ChangeCase &c) { return os << c.name; }

class KeepBothTest : public ChangedElsewhere, public ::testing::WithParamInterface<std::tuple<ChangeCase, How>> {
public:
    // Lets the table's functions reach the fixture's helpers.
    void rewrite(const QByteArray &bytes) { rewriteKeepingTime(QStringLiteral("PINVL2.TXT"), bytes); }
    void replace(const QByteArray &bytes) { replaceByRename(QStringLiteral("PINVL2.TXT"), bytes); }
    void write(const QByteArray &bytes) { writeBytes(QStringLiteral("PINVL2.TXT"), bytes); }
    QString file() const { return path(QStringLiteral("PINVL2.TXT")); }
};

// The window is edited, the file changes behind its back, then the window is saved. Either both
// texts survive in two files with one message, or nothing foreign was at stake and the save goes
// to note 2 as usual.
TEST_P(KeepBothTest, EditedNoteNeverOverwritesAChangeMadeElsewhere)
{
    const ChangeCase &c = std::get<0>(GetParam());
    const How how = std::get<1>(GetParam());
    // Marks the window as edited. Without it the save would have no text to store and the changed
    // file would simply stay, as UneditedNoteLeavesTheChangedFileAlone shows.
    w.setFicheText(QStringLiteral("typed here"));
    c.change(*this);

    // Only the close returns an answer to check. It is true even when the text went to another
    // note, since the text is then stored and the window may go.
    if (how == How::Close)
        EXPECT_TRUE(saveFicheOnClose(*app, w));
    else
        saveFicheNow(*app, w);

    const QFileInfo other(path(QStringLiteral("PINVL2.TXT")));
    EXPECT_EQ(other.exists(), !c.otherGone);
    EXPECT_EQ(other.isDir(), c.otherIsFolder);
    if (c.keptBoth) {
        // The other side's file as it left it; this window's text as note 4,
        // with this window's settings; one message names both files.
        if (!c.otherGone && !c.otherIsFolder) {
            EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), c.otherAfter);
        }
        EXPECT_EQ(readBytes(QStringLiteral("PINVL4.TXT")), QByteArray("typed here\r\n"));
        EXPECT_EQ(top(QStringLiteral("fiche4")), QStringLiteral("4321"));
        // The section of note 2 still describes the other side's file, so the window's position
        // must not reach it.
        EXPECT_EQ(top(QStringLiteral("fiche2")), QStringLiteral("2"));
        ASSERT_EQ(platform->messages().size(), 1);
        EXPECT_TRUE(platform->messages().first().prompt.contains(path(QStringLiteral("PINVL2.TXT"))));
        EXPECT_TRUE(platform->messages().first().prompt.contains(path(QStringLiteral("PINVL4.TXT"))));
        // The message speaks of a deletion only when the name is gone. A folder standing in the
        // file's place does not count as deleted.
        EXPECT_EQ(platform->messages().first().prompt.contains(QStringLiteral("supprimé")), c.otherGone);
        // After this save the window stays open and stands for note 4, so its tag and the file
        // name in its caption must follow. The start of the caption is kept.
        if (how == How::SaveNow) {
            EXPECT_EQ(w.noteFile().tag(), QStringLiteral(" 4"));
            EXPECT_EQ(w.caption(), QStringLiteral("pinvelo 2 - PINVL4.TXT"));
            EXPECT_FALSE(w.isDirty());
        }
    } else {
        // Reached by the rows Untouched and ReplacedBySameBytes: the edit lands in note 2, and
        // neither a new note nor a message appears.
        EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("typed here\r\n"));
        EXPECT_FALSE(exists(QStringLiteral("PINVL4.TXT")));
        EXPECT_TRUE(platform->messages().isEmpty());
    }
}

// Seven changes, each run with both ways of saving, make fourteen tests. "note 2!!" is as long as
// "note two", so the size alone would not give that replacement away.
const ChangeCase kChangeCases[] = {
    {"Untouched", [](ChangedElsewhere &) {}, "", false, false, false},
    {"LongerText", [](ChangedElsewhere &t) { static_cast<KeepBothTest &>(t).write("edited elsewhere\r\n"); },
     "edited elsewhere\r\n", false, false, true},
    {"SameSizeSameTimeOtherBytes",
     [](ChangedElsewhere &t) { static_cast<KeepBothTest &>(t).rewrite("note TWO\r\n"); }, "note TWO\r\n", false,
     false, true},
    {"ReplacedByRename", [](ChangedElsewhere &t) { static_cast<KeepBothTest &>(t).replace("note 2!!\r\n"); },
     "note 2!!\r\n", false, false, true},
    // The same bytes put back by a tool: nothing elsewhere to lose.
    {"ReplacedBySameBytes", [](ChangedElsewhere &t) { static_cast<KeepBothTest &>(t).replace("note two\r\n"); }, "",
     false, false, false},
    {"Deleted", [](ChangedElsewhere &t) { QFile::remove(static_cast<KeepBothTest &>(t).file()); }, "", true, false,
     true},
    {"ReplacedByFolder",
     [](ChangedElsewhere &t) {
         const QString f = static_cast<KeepBothTest &>(t).file();
         // The file has to go first, because mkdir fails on a name that is in use.
         QFile::remove(f);
         QDir().mkdir(f);
     },
     "", false, true, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, KeepBothTest,
                         ::testing::Combine(::testing::ValuesIn(kChangeCases),
                                            ::testing::Values(How::Close, How::SaveNow)),
                         [](const auto &info) {
                             // Gives names such as Deleted_Close. GoogleTest needs them unique and
                             // made of letters, digits and underscores.
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) == How::Close ? "_Close" : "_SaveNow");
                         });

// SetUp's read left the window unedited, so the close has nothing of its own to store and needs no
// second note.
TEST_F(ChangedElsewhere, UneditedNoteLeavesTheChangedFileAlone)
{
    writeBytes(QStringLiteral("PINVL2.TXT"), "edited elsewhere\r\n");
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("edited elsewhere\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL4.TXT")));
    EXPECT_TRUE(platform->messages().isEmpty());
}

// Closing an emptied note normally deletes its file and its section. Here the file holds text this
// window has not seen, so both stay and a message names the file.
TEST_F(ChangedElsewhere, EmptiedNoteKeepsAFileChangedElsewhere)
{
    writeBytes(QStringLiteral("PINVL2.TXT"), "edited elsewhere\r\n");
    w.setFicheText(QString());
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("edited elsewhere\r\n"));
    EXPECT_EQ(top(QStringLiteral("fiche2")), QStringLiteral("2"));
    ASSERT_EQ(platform->messages().size(), 1);
    EXPECT_TRUE(platform->messages().first().prompt.contains(path(QStringLiteral("PINVL2.TXT"))));
}

TEST_F(ChangedElsewhere, OwnWritesAreNoChangeElsewhere)
{
    // Store twice in a row: the second write compares with the first.
    w.setFicheText(QStringLiteral("first"));
    // This save must renew the identity held by the window. With the old one, the close below
    // would take "first" for a foreign change and send "second" to note 4.
    saveFicheNow(*app, w);
    w.setFicheText(QStringLiteral("second"));
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("second\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL4.TXT")));
    EXPECT_TRUE(platform->messages().isEmpty());
}

// ---- the settings file: sections written elsewhere survive ----

TEST_F(ChangedElsewhere, SectionWrittenElsewhereSurvivesABatchOfWrites)
{
    {
        // The inner scope ends the batch before the file is checked. The foreign write in between
        // puts fiche2 back to 2, yet the result must hold 22, the foreign fiche9 and the new
        // fiche3.
        const IniWriteBatch batch(*app);
        ASSERT_TRUE(writeIni(*app, QStringLiteral("fiche2"), QStringLiteral("Fiche_top"), QStringLiteral("22")));
        // Meanwhile, another machine's section arrives.
        writeBytes(QStringLiteral("pinvelo.INI"), "[fiche2]\r\nFiche_top=2\r\n[fiche9]\r\nFiche_top=9\r\n");
        ASSERT_TRUE(writeIni(*app, QStringLiteral("fiche3"), QStringLiteral("Fiche_top"), QStringLiteral("33")));
    }
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")),
              QByteArray("[fiche2]\r\nFiche_top=22\r\n[fiche9]\r\nFiche_top=9\r\n[fiche3]\r\nFiche_top=33\r\n"));
}

TEST_F(ChangedElsewhere, SectionWrittenElsewhereSurvivesAWriteUnderTheReadCache)
{
    const IniReadCache cache(*app);
    // Reads the settings under the cache before fiche9 exists. The later write must start from the
    // file as it then stands, and the next read must find fiche9 instead of the older content.
    EXPECT_EQ(top(QStringLiteral("fiche2")), QStringLiteral("2"));
    writeBytes(QStringLiteral("pinvelo.INI"), "[fiche2]\r\nFiche_top=2\r\n[fiche9]\r\nFiche_top=9\r\n");
    ASSERT_TRUE(writeIni(*app, QStringLiteral("fiche2"), QStringLiteral("Fiche_top"), QStringLiteral("22")));
    EXPECT_EQ(top(QStringLiteral("fiche9")), QStringLiteral("9"));
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")),
              QByteArray("[fiche2]\r\nFiche_top=22\r\n[fiche9]\r\nFiche_top=9\r\n"));
}

TEST_F(ChangedElsewhere, ErasedSectionInABatchStaysErasedOverAFreshRead)
{
    {
        const IniWriteBatch batch(*app);
        // The foreign write brings fiche2 back after this erasure. The erasure still wins when the
        // batch ends, while fiche9, which the batch did not touch, is kept.
        ASSERT_TRUE(eraseIniSection(*app, QStringLiteral("fiche2")));
        writeBytes(QStringLiteral("pinvelo.INI"), "[fiche2]\r\nFiche_top=2\r\n[fiche9]\r\nFiche_top=9\r\n");
    }
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")), QByteArray("[fiche9]\r\nFiche_top=9\r\n"));
}

} // namespace
