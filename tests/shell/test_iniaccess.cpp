/*
 * Checks reads, writes and section erases of the settings file by the bytes they leave on disk,
 * the values read back and the warnings shown. Each test starts from AppFixture's fresh temporary
 * folder, program state and scripted platform, mostly puts its starting bytes there directly, and
 * then calls the functions under test. Comparing raw bytes makes line ends, key order and
 * untouched lines part of the result. Warnings pile up in the platform during a test, so expected
 * counts are running totals unless the messages are cleared. Batches and read caches last as long
 * as their scope, so the inner blocks decide when a deferred write or a fresh read is due.
 */
#include "shell/iniaccess.h"

#include "mountsandbox.h"
#include "testsupport.h"
#include "writecounter.h"

#include <QFile>

#include <functional>

#include <sys/stat.h>

namespace {

// Must match the name ProgramPlace builds from the base name "pinvelo" plus ".INI", because the
// tests put bytes under this name and expect the functions to find them.
const QString kIni = QStringLiteral("pinvelo.INI");
const QString kWarning = QStringLiteral("Erreur pendant l'écriture du fichier INI");

// The thirteen keys a note stores, in the order it stores them.
QList<QPair<QString, QString>> thirteenKeys(const QString &tag)
{
    QList<QPair<QString, QString>> keys;
    for (int i = 1; i <= 13; ++i)
        keys.append({QStringLiteral("key%1").arg(i), tag + QString::number(i)});
    return keys;
}

// Builds the bytes that thirteenKeys with the same tag should leave on disk, so the two must keep
// the same key names and order. sectionBytes("fiche2", "b") starts "[fiche2]\r\nkey1=b1\r\n" and
// ends "key13=b13\r\n". No blank line follows, so sections can be joined directly to form an
// expected file.
QByteArray sectionBytes(const QByteArray &name, const QByteArray &tag)
{
    QByteArray bytes = "[" + name + "]\r\n";
    for (int i = 1; i <= 13; ++i)
        bytes += "key" + QByteArray::number(i) + "=" + tag + QByteArray::number(i) + "\r\n";
    return bytes;
}

// Tells a replaced file from one rewritten in place: a rename onto the name brings another inode,
// while writing into the existing file keeps it. A failed stat gives 0.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_ino;
}

class IniAccess : public AppFixture {
protected:
    // Every box shown so far is the write warning, shown with the normal pointer.
    void expectWarnings(int count) const
    {
        // The count covers every message since the platform was made or last cleared, not since
        // the previous call. A mismatch leaves only this helper; the calling test goes on.
        ASSERT_EQ(platform->messages().size(), count);
        for (const auto &m : platform->messages()) {
            EXPECT_EQ(m.prompt, kWarning);
            EXPECT_EQ(m.style, 48);
            EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
            EXPECT_FALSE(m.pointerWasBusy);
        }
    }
};

TEST_F(IniAccess, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt)
{
    // The default loses its trailing spaces on the way out, so "1200  " comes back as "1200". The
    // read must also leave no file behind, which the next check confirms.
    EXPECT_EQ(readIni(*app, QStringLiteral("fiche1"), QStringLiteral("Fiche_top"), QStringLiteral("1200  ")),
              QStringLiteral("1200"));
    EXPECT_FALSE(exists(kIni));

    EXPECT_TRUE(writeIni(*app, QStringLiteral("fiche1"), QStringLiteral("Fiche_top"), QStringLiteral("300")));
    EXPECT_EQ(readBytes(kIni), QByteArray("[fiche1]\r\nFiche_top=300\r\n"));
    EXPECT_EQ(readIni(*app, QStringLiteral("fiche1"), QStringLiteral("Fiche_top"), QStringLiteral("1200")),
              QStringLiteral("300"));
    expectWarnings(0);
}

TEST_F(IniAccess, EmptyValueIsNotTheDefault)
{
    writeBytes(kIni, "[S]\r\ne=\r\n");
    // QString() compares equal to any empty string, so this asks for an empty result rather than
    // "d", without telling null from empty.
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("e"), QStringLiteral("d")), QString());
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("f"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(readIni(*app, QStringLiteral("T"), QStringLiteral("e"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(IniAccess, SeveralKeysReadAsSingleReadsWouldGiveThem)
{
    // The second k, under [T], would show up as "other" if a lookup ran past the end of [S].
    // Asking for "K" as well as "k" checks that key names match whatever their letter case.
    writeBytes(kIni, "[S]\r\ne=\r\nk=v\r\n[T]\r\nk=other\r\n");
    const QList<QPair<QString, QString>> asked = {
        {QStringLiteral("k"), QStringLiteral("d1")},
        {QStringLiteral("missing"), QStringLiteral("d2  ")},
        {QStringLiteral("e"), QStringLiteral("d3")},
        {QStringLiteral("\u4E2D"), QStringLiteral("d4")}, // no Windows-1252 name: never stored
        {QStringLiteral("K"), QStringLiteral("d5")},
    };
    QStringList single;
    for (const auto &kd : asked)
        single.append(readIni(*app, QStringLiteral("S"), kd.first, kd.second));
    const QStringList expected = {QStringLiteral("v"), QStringLiteral("d2"), QString(), QStringLiteral("d4"),
                                  QStringLiteral("v")};
    // Both ways of reading are held against a list written by hand, so a mistake they share cannot
    // pass as agreement.
    EXPECT_EQ(single, expected);
    EXPECT_EQ(readIniKeys(*app, QStringLiteral("S"), asked), expected);

    // A section name that Windows-1252 cannot hold matches nothing, so every key falls back to its
    // own default, with the spaces after "d2" still trimmed.
    EXPECT_EQ(readIniKeys(*app, QStringLiteral("\u4E2D"), asked),
              QStringList({QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d3"), QStringLiteral("d4"),
                           QStringLiteral("d5")}));
    QFile::remove(path(kIni));
    EXPECT_EQ(readIniKeys(*app, QStringLiteral("S"), asked).at(0), QStringLiteral("d1"));
}

TEST_F(IniAccess, LongValuesAndDefaultsAreCutTo254)
{
    // The euro sign is one byte in Windows-1252, so the 300 characters are stored as 300 bytes.
    // The write keeps them all and only the read cuts: 254 leaves the 150 letters and 104 euro
    // signs.
    const QString value300 = QString(150, QLatin1Char('a')) + QString(150, QChar(0x20AC));
    ASSERT_TRUE(writeIni(*app, QStringLiteral("S"), QStringLiteral("k"), value300));
    EXPECT_EQ(readBytes(kIni), "[S]\r\nk=" + QByteArray(150, 'a') + QByteArray(150, '\x80') + "\r\n");
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("k"), QString()), value300.left(254));
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("x"), value300), value300.left(254));
}

TEST_F(IniAccess, TextGoesThroughWindows1252)
{
    // Written by the Windows routines: Windows-1252 bytes, and the unassigned
    // 0x81 that must come back unchanged.
    writeBytes(kIni, "[fiche1]\r\ntexte_FontName=Cour\xE9 \x80\x81\r\n");
    const QString font = readIni(*app, QStringLiteral("fiche1"), QStringLiteral("texte_FontName"), QString());
    EXPECT_EQ(font, QStringLiteral("Couré €") + QChar(0x81));

    // Writing back what was read, plus one character, shows that the round trip keeps the earlier
    // bytes, 0x81 included, and that the added letter is stored as the single byte 0x9F.
    ASSERT_TRUE(writeIni(*app, QStringLiteral("fiche1"), QStringLiteral("texte_FontName"), font + QStringLiteral("Ÿ")));
    EXPECT_EQ(readBytes(kIni), QByteArray("[fiche1]\r\ntexte_FontName=Cour\xE9 \x80\x81\x9F\r\n"));
}

TEST_F(IniAccess, WriteIniKeysStoresAllKeysInOneReplace)
{
    // The line starting with a semicolon stands after the last key of fiche1, so the new section
    // has to be added behind it without dropping or moving it.
    writeBytes(kIni, sectionBytes("fiche1", "a") + ";kept\r\n");
    const ino_t before = inodeOf(path(kIni));
    ASSERT_TRUE(writeIniKeys(*app, QStringLiteral("fiche2"), thirteenKeys(QStringLiteral("b"))));
    EXPECT_EQ(readBytes(kIni), sectionBytes("fiche1", "a") + ";kept\r\n" + sectionBytes("fiche2", "b"));
    EXPECT_NE(inodeOf(path(kIni)), before); // replaced by rename, not rewritten in place
    expectWarnings(0);
}

TEST_F(IniAccess, EraseOfAThirteenKeySectionLeavesTheOthersByteIdentical)
{
    // The erased section gets a neighbour on each side and a comment line ahead of them, so
    // cutting too early or too late changes the bytes that must remain.
    const QByteArray first = ";en-tête\r\n" + sectionBytes("fiche1", "x");
    const QByteArray last = sectionBytes("fiche3", "z");
    writeBytes(kIni, first + sectionBytes("fiche2", "y") + last);
    EXPECT_TRUE(eraseIniSection(*app, QStringLiteral("fiche2")));
    EXPECT_EQ(readBytes(kIni), first + last);
    EXPECT_EQ(readIni(*app, QStringLiteral("fiche2"), QStringLiteral("key1"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    expectWarnings(0);
}

TEST_F(IniAccess, EraseOfAMissingSectionWritesNothing)
{
    // The last line has no line end, so a rewrite that tidied the file would show in the bytes.
    // The inode comparison below also catches a replace by identical content.
    const QByteArray bytes = sectionBytes("fiche1", "x") + "last line without end";
    writeBytes(kIni, bytes);
    const ino_t before = inodeOf(path(kIni));
    EXPECT_TRUE(eraseIniSection(*app, QStringLiteral("fiche9")));
    EXPECT_EQ(readBytes(kIni), bytes);
    EXPECT_EQ(inodeOf(path(kIni)), before);
    expectWarnings(0);
}

TEST_F(IniAccess, EraseWithoutAFileCreatesNothing)
{
    EXPECT_TRUE(eraseIniSection(*app, QStringLiteral("fiche1")));
    EXPECT_FALSE(exists(kIni));
    expectWarnings(0);
}

// The settings file is found whatever the letter case of its name on disk,
// and never doubled.
TEST_F(IniAccess, UsesTheFileWhateverItsLetterCase)
{
    // The upper and lower case are swapped against kIni. On a file system that tells case apart, a
    // write to the usual spelling would create a second file, which the last check rules out.
    writeBytes(QStringLiteral("PINVELO.ini"), "[S]\r\nk=1\r\n");
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("1"));
    ASSERT_TRUE(writeIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(readBytes(QStringLiteral("PINVELO.ini")), QByteArray("[S]\r\nk=2\r\n"));
    EXPECT_FALSE(exists(kIni));
}

TEST_F(IniAccess, FailedWriteWarnsWithTheNormalPointer)
{
    // Only the program state is rebuilt; the platform stays the same, so its messages and pointer
    // are still the ones checked below. The folder does not exist, so no file can be created in
    // it.
    startFrom(ProgramPlace(path(QStringLiteral("no such folder")), QStringLiteral("pinvelo")));
    // Without a busy pointer to begin with, the pointerWasBusy check in expectWarnings would pass
    // even if the write never restored the normal one.
    platform->setBusyPointer();
    EXPECT_FALSE(writeIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    expectWarnings(1);
    EXPECT_FALSE(QFileInfo::exists(app->settingsFile.path()));
    // Reading the same place is silent and gives the default.
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    expectWarnings(1);
}

TEST_F(IniAccess, FailedWriteOfThirteenKeysWarnsThirteenTimes)
{
    startFrom(ProgramPlace(path(QStringLiteral("no such folder")), QStringLiteral("pinvelo")));
    platform->setBusyPointer();
    // Taking the difference leaves out calls made before the write.
    const int defaultsBefore = platform->defaultCalls();
    EXPECT_FALSE(writeIniKeys(*app, QStringLiteral("fiche1"), thirteenKeys(QStringLiteral("v"))));
    expectWarnings(13);
    EXPECT_EQ(platform->defaultCalls() - defaultsBefore, 13); // before every box
}

// One row of the table of refused writes. The name only labels a failure; each row spoils exactly
// one of section, key and value, so a failing row points to the check that let it through.
struct RefusedWrite {
    const char *name;
    QString section;
    QString key;
    QString value;
};

// Text that would split its line, or that Windows-1252 cannot hold, is a
// failed write: warned, and the file as it was.
TEST_F(IniAccess, UnsafeOrUnencodableTextIsAFailedWrite)
{
    // Stored as it stands, "x\n[B]" would end the value's line and open a section named B. The
    // closing bracket in "S]" would end the section header early. The letter ő has no place in
    // Windows-1252.
    const RefusedWrite cases[] = {
        {"value_plants_a_section", QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("x\n[B]")},
        {"value_cr", QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("x\ry")},
        {"value_nul", QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("x") + QChar(0) + QStringLiteral("y")},
        {"key_lf", QStringLiteral("S"), QStringLiteral("k\nj"), QStringLiteral("1")},
        {"section_bracket", QStringLiteral("S]"), QStringLiteral("k"), QStringLiteral("1")},
        {"value_unencodable", QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("Kő")},
        {"key_unencodable", QStringLiteral("S"), QStringLiteral("kő"), QStringLiteral("1")},
        {"section_unencodable", QStringLiteral("Ső"), QStringLiteral("k"), QStringLiteral("1")},
    };
    const QByteArray bytes = "[S]\r\nk=old\r\n";
    for (const RefusedWrite &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same file and an empty message list, so what one row leaves
        // cannot hide or cause a failure in the next, and the expected count is one every time.
        writeBytes(kIni, bytes);
        platform->clearMessages();
        platform->setBusyPointer();
        EXPECT_FALSE(writeIni(*app, c.section, c.key, c.value));
        EXPECT_EQ(readBytes(kIni), bytes);
        expectWarnings(1);
    }
}

// Thirteen single writes would store the twelve good keys and warn once for
// the bad one; the single replace does the same.
TEST_F(IniAccess, OneRefusedKeyAmongThirteenFailsAlone)
{
    auto keys = thirteenKeys(QStringLiteral("v"));
    // Index 4 is key5. If its value were stored unchecked, the text after the line break would
    // become a second key6 line, so the expected bytes hold one key6, with its own value v6, and
    // no key5.
    keys[4].second = QStringLiteral("a\r\nkey6=planted");
    EXPECT_FALSE(writeIniKeys(*app, QStringLiteral("fiche1"), keys));
    expectWarnings(1);
    QByteArray expected = "[fiche1]\r\n";
    for (int i = 1; i <= 13; ++i) {
        if (i != 5)
            expected += "key" + QByteArray::number(i) + "=v" + QByteArray::number(i) + "\r\n";
    }
    EXPECT_EQ(readBytes(kIni), expected);
}

// A settings file that is there but cannot be read must not be replaced by
// one built from nothing.
TEST_F(IniAccess, UnreadableFileIsNeverOverwritten)
{
    // A folder under the file's name is there but cannot be read as a file, even by root, whom
    // permission bits would not stop.
    ASSERT_TRUE(QDir(dir()).mkdir(kIni));
    EXPECT_EQ(readIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    expectWarnings(0);
    EXPECT_FALSE(writeIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    expectWarnings(1);
    // An erase has to read the file before it can know whether the section is there, so here it
    // fails and warns, unlike an erase where no file exists.
    EXPECT_FALSE(eraseIniSection(*app, QStringLiteral("S")));
    expectWarnings(2);
    EXPECT_TRUE(QFileInfo(path(kIni)).isDir());
}

// On a really read-only folder (a read-only bind mount, since root writes
// through permission bits) every key is warned and the file stays whole.
TEST_F(IniAccess, ReadOnlyFolderRefusesTheWholeWrite)
{
    const QByteArray bytes = sectionBytes("fiche1", "old");
    writeBytes(kIni, bytes);
    QString why;
    // The steps report through the returned code instead of test assertions. Each step has its own
    // number, so the code compared after the call tells which one failed.
    const int code = MountSandbox::runInReadOnlyBind(dir(), [&]() -> int {
        platform->setBusyPointer();
        if (writeIniKeys(*app, QStringLiteral("fiche1"), thirteenKeys(QStringLiteral("new"))))
            return 1;
        if (platform->messages().size() != 13)
            return 2;
        for (const auto &m : platform->messages()) {
            if (m.prompt != kWarning || m.style != 48 || m.title != QStringLiteral("pinvelo") || m.pointerWasBusy)
                return 3;
        }
        if (readBytes(kIni) != bytes)
            return 4;
        // Thirteen warnings from the refused keys plus one from the refused erase make fourteen.
        if (eraseIniSection(*app, QStringLiteral("fiche1")) || platform->messages().size() != 14)
            return 5;
        if (readBytes(kIni) != bytes)
            return 6;
        return 0;
    }, &why);
    // A system that does not allow the read-only mount skips the test with the reason given,
    // rather than counting as a failure of the settings code.
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(kIni), bytes);
}

// ---- batches of writes ----

struct BatchCase {
    const char *name;
    const char *start; // the settings file before; nullptr: none
    // Run twice by the test, once directly and once inside a batch, so it must do the same thing
    // each time and keep nothing between runs.
    std::function<void(AppState &)> calls;
    int replaces; // of the file, by the whole batch
};

class IniBatch : public IniAccess, public ::testing::WithParamInterface<BatchCase> {
protected:
    // Removing the file first gives both runs the same start and leaves no file at all when the
    // case asks for none.
    void writeStart(const BatchCase &c)
    {
        QFile::remove(path(kIni));
        if (c.start)
            writeBytes(kIni, c.start);
    }
    // Every key the cases touch, as the program would read it back.
    QStringList readEverything()
    {
        QStringList all;
        for (const char *section : {"fiche1", "fiche2", "fiche3"}) {
            // Only the key names matter here; the values serve as defaults. A missing key7 reads
            // as "-7", so an absent key is visible in the list. With the two keys added below,
            // three sections give 45 values.
            QList<QPair<QString, QString>> keys = thirteenKeys(QStringLiteral("-"));
            keys.append({QStringLiteral("Fiche_top"), QStringLiteral("-")});
            keys.append({QStringLiteral("k"), QStringLiteral("-")});
            all += readIniKeys(*app, QString::fromLatin1(section), keys);
        }
        return all;
    }
};

// The same calls, made one by one and then inside a batch from the same
// start, leave the same bytes and read the same meanwhile; the batch
// replaces the file once at its end, or not at all when nothing changed.
TEST_P(IniBatch, LeavesWhatTheSingleWritesLeaveInOneReplace)
{
    const BatchCase &c = GetParam();
    writeStart(c);
    c.calls(*app);
    // Kept apart from the bytes because readBytes returns an empty array both for a missing file
    // and for an empty one.
    const bool singleMadeFile = exists(kIni);
    const QByteArray single = readBytes(kIni);
    const QStringList singleRead = readEverything();

    writeStart(c);
    // Made after the starting file is written, so that write is not counted.
    WriteCounter counter(dir(), kIni);
    if (!counter.valid())
        GTEST_SKIP() << "inotify is not available here";
    {
        // The write happens when this object goes out of scope, so the count is taken once before
        // the closing brace and once after it. Each take also empties the pending events, so the
        // second count covers only the end of the batch.
        const IniWriteBatch batch(*app);
        c.calls(*app);
        EXPECT_EQ(readEverything(), singleRead) << "reads inside the batch must see its writes";
        EXPECT_EQ(counter.take(), 0) << "written before the batch ended";
    }
    EXPECT_EQ(counter.take(), c.replaces);
    EXPECT_EQ(exists(kIni), singleMadeFile);
    EXPECT_EQ(readBytes(kIni), single);
    expectWarnings(0);
}

const QString s1 = QStringLiteral("fiche1"), s2 = QStringLiteral("fiche2"), s3 = QStringLiteral("fiche3");

INSTANTIATE_TEST_SUITE_P(
    Calls, IniBatch,
    ::testing::Values(
        BatchCase{"WritesAndErasesOnAFile", "[fiche1]\r\nFiche_top=1\r\n; kept\r\n[fiche3]\r\nk=v\r\n",
                  [](AppState &a) {
                      // The order of calls matters: fiche3 is erased and then written again behind
                      // fiche2, and fiche2 is then erased and written again behind fiche3. The
                      // file ends as fiche1 with Fiche_top=9 and its comment line, fiche3 with
                      // k=new, then fiche2 with the c values.
                      writeIniKeys(a, s2, thirteenKeys(QStringLiteral("b")));
                      writeIni(a, s1, QStringLiteral("Fiche_top"), QStringLiteral("9"));
                      eraseIniSection(a, s3);
                      writeIni(a, s3, QStringLiteral("k"), QStringLiteral("new"));
                      eraseIniSection(a, s2);
                      writeIniKeys(a, s2, thirteenKeys(QStringLiteral("c")));
                  },
                  1},
        BatchCase{"WritesWithoutAFile", nullptr,
                  [](AppState &a) {
                      writeIniKeys(a, s1, thirteenKeys(QStringLiteral("a")));
                      writeIniKeys(a, s2, thirteenKeys(QStringLiteral("b")));
                  },
                  1},
        BatchCase{"ErasesWithoutAFile", nullptr,
                  [](AppState &a) {
                      eraseIniSection(a, s1);
                      eraseIniSection(a, s2);
                  },
                  0},
        BatchCase{"ErasesOfMissingSections", "[fiche1]\r\nFiche_top=1\r\n",
                  [](AppState &a) { eraseIniSection(a, s3); }, 0}),
    [](const ::testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.name); });

TEST_F(IniAccess, ABatchInsideABatchWritesWhenTheOuterOneEnds)
{
    WriteCounter counter(dir(), kIni);
    if (!counter.valid())
        GTEST_SKIP() << "inotify is not available here";
    {
        const IniWriteBatch outer(*app);
        {
            // The end of the inner batch must leave its write pending with the outer one; the two
            // checks after its block find neither an event nor a file.
            const IniWriteBatch inner(*app);
            writeIni(*app, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1"));
        }
        EXPECT_EQ(counter.take(), 0);
        EXPECT_FALSE(exists(kIni));
        writeIni(*app, QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("2"));
    }
    EXPECT_EQ(counter.take(), 1);
    EXPECT_EQ(readBytes(kIni), QByteArray("[S]\r\nk=1\r\nj=2\r\n"));
}

// A batch whose one write fails owes the warnings of every write it took:
// thirteen per section stored, one per section erased.
TEST_F(IniAccess, FailedBatchWriteShowsEveryWarningAtItsEnd)
{
    const QByteArray before = "[fiche9]\r\nFiche_top=1\r\n";
    writeBytes(kIni, before);
    // The folder stays writable, so the refusal has to come from the file's own mode, and the file
    // can still be read when the batch starts.
    ASSERT_TRUE(QFile::setPermissions(path(kIni), QFileDevice::ReadOwner));
    {
        const IniWriteBatch batch(*app);
        writeIniKeys(*app, QStringLiteral("fiche1"), thirteenKeys(QStringLiteral("a")));
        writeIniKeys(*app, QStringLiteral("fiche2"), thirteenKeys(QStringLiteral("b")));
        eraseIniSection(*app, QStringLiteral("fiche9"));
        expectWarnings(0);
    }
    // Thirteen for fiche1, thirteen for fiche2 and one for the erased fiche9 make 27, though only
    // one write of the file was due.
    expectWarnings(27);
    EXPECT_EQ(readBytes(kIni), before);
    QFile::setPermissions(path(kIni), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---- one read for many ----

// Reads inside a cache open the file once; a write made meanwhile is seen
// by the next read, which reads the file again; with no file at first, the
// first write's file is read back. Past the cache, every read opens again.
TEST_F(IniAccess, ReadCacheReadsOnceAndSeesTheWritesMadeMeanwhile)
{
    for (const bool fileAtFirst : {true, false}) {
        SCOPED_TRACE(fileAtFirst);
        // The first pass leaves a file behind, which would spoil the second pass, the one that
        // starts without any.
        QFile::remove(path(kIni));
        if (fileAtFirst)
            writeBytes(kIni, "[fiche1]\r\nFiche_top=1\r\n");
        const QString s = QStringLiteral("fiche1"), k = QStringLiteral("Fiche_top");
        WriteCounter opens(dir(), kIni, IN_OPEN);
        if (!opens.valid())
            GTEST_SKIP() << "inotify is not available here";
        {
            const IniReadCache cache(*app);
            const QString first = fileAtFirst ? QStringLiteral("1") : QStringLiteral("d");
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(readIni(*app, s, k, QStringLiteral("d")), first);
            // Three reads cost one open when the file exists. Without a file there is nothing to
            // open, and the count stays 0.
            EXPECT_EQ(opens.take(), fileAtFirst ? 1 : 0);
            {
                const IniReadCache inner(*app);
                EXPECT_EQ(readIni(*app, s, QStringLiteral("other"), QStringLiteral("o")), QStringLiteral("o"));
            }
            EXPECT_EQ(opens.take(), 0) << "an inner cache read the file again";

            ASSERT_TRUE(writeIni(*app, s, k, QStringLiteral("2")));
            opens.take(); // the write's own opens
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(readIni(*app, s, k, QStringLiteral("d")), QStringLiteral("2"));
            // The write made the kept content out of date, so the first of the three reads opens
            // the file again and the other two use what it read.
            EXPECT_EQ(opens.take(), 1);
            ASSERT_TRUE(eraseIniSection(*app, s));
            opens.take();
            // The erase has to invalidate the cache just as a write does; otherwise this read
            // would still give "2".
            EXPECT_EQ(readIni(*app, s, k, QStringLiteral("d")), QStringLiteral("d"));
            EXPECT_EQ(opens.take(), 1);
        }
        readIni(*app, s, k, QStringLiteral("d"));
        readIni(*app, s, k, QStringLiteral("d"));
        EXPECT_EQ(opens.take(), 2);
    }
}

} // namespace
