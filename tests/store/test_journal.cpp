/*
 * Checks the journal at two levels: the bytes of one entry, and the files that hold such entries.
 * The format tests build a sample entry, encode it and decode it again, expecting either an equal
 * entry or a refusal, with no disk involved. The file tests hand short byte strings to a Journal
 * over a folder of the fixture, then read the disk directly to see what landed. A queued write
 * takes a callable that makes its bytes, so a test must call waitIdle before it looks at the
 * result, while writeNow reports success to its caller.
 */
#include "testsupport.h"

#include "store/journal.h"
#include "store/journalentry.h"

#include <QFileInfo>

#include <future>
#include <sys/stat.h>

namespace {

// Fills the entry with values that a careless format would spoil: a folder with a space and a
// percent sign, a tag with a leading space, a negative position, a fractional font size and a hash
// that starts with a zero byte.
JournalEntry sampleEntry(const QString &text)
{
    JournalEntry entry;
    entry.notesFolder = QStringLiteral("/home/ana/notes et 100%/");
    entry.tag = QStringLiteral(" 3");
    entry.identity.kind = FileIdentity::Kind::File;
    entry.identity.size = 12;
    // Larger than 2^53 (9007199254740992), so a trip through a double would lose the last digits
    // and the identity would no longer compare equal.
    entry.identity.mtimeNs = 1765650301123456789;
    entry.identity.device = 2049;
    entry.identity.inode = 77;
    entry.identity.hash = QByteArray::fromHex("00ff10aa");
    entry.identity.path = QStringLiteral("/home/ana/notes et 100%/PINVL3.TXT");
    // The 250 milliseconds matter: a date written only to the second would come back different.
    entry.written = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 1, 250), Qt::UTC);
    entry.look.top = 120;
    entry.look.left = -45;
    entry.look.fontName = QStringLiteral("DejaVu Sans");
    entry.look.fontSize = 11.25;
    entry.look.fontBold = true;
    entry.look.backColor = 0x00C0FFFF;
    entry.look.menusMode = 0;
    entry.text = text;
    return entry;
}

// Texts an entry must carry byte for byte: accents, characters no 8-bit
// code page holds, line ends of every kind, and text that looks like the
// entry's own header lines.
const QString kTexts[] = {
    QString(),
    QStringLiteral("une ligne"),
    QStringLiteral("Été à Noël : 5 € ; « guillemets »\r\nseconde ligne\r\n"),
    QStringLiteral("漢字 и кириллица, emoji 😀, combining e\u0301"),
    QStringLiteral("\r\n\r\n\n\ntext 3\n\nfolder =x\r\nPINVELO-JOURNAL 1 00\r\n"),
    QString::fromUtf16(u"nul \0 inside", 13),
    QString(200000, QLatin1Char('x')) + QStringLiteral("\r\nfin"),
};

} // namespace

TEST(JournalEntryFormat, RoundTripsEveryFieldAndTextByteForByte)
{
    for (const QString &text : kTexts) {
        // Cut to 40 characters so that the text of 200000 does not flood a failure message.
        SCOPED_TRACE(text.left(40).toStdString());
        const JournalEntry entry = sampleEntry(text);
        const std::optional<JournalEntry> back = decodeJournalEntry(encodeJournalEntry(entry));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->text.toUtf8(), text.toUtf8());
        EXPECT_EQ(back->notesFolder, entry.notesFolder);
        EXPECT_EQ(back->tag, entry.tag);
        EXPECT_EQ(back->identity, entry.identity);
        EXPECT_EQ(back->identity.path, entry.identity.path);
        EXPECT_EQ(back->written, entry.written);
        EXPECT_EQ(back->look, entry.look);
        // The checks above name the field that differs; this one compares the entries as a whole.
        EXPECT_TRUE(*back == entry);
    }
}

// A blank tag alone does not make a new note: the entry must also have no copy path. The same
// blank tag therefore gives true before copyPath is set and false after.
TEST(JournalEntryFormat, NewNotesAndCopiesAreTold)
{
    JournalEntry entry = sampleEntry(QStringLiteral("t"));
    EXPECT_FALSE(entry.isNewNote());
    entry.tag = QStringLiteral("  ");
    EXPECT_TRUE(entry.isNewNote());
    entry.copyPath = QStringLiteral("/n/PINVL1 (copie).TXT");
    EXPECT_FALSE(entry.isNewNote());
    EXPECT_EQ(decodeJournalEntry(encodeJournalEntry(entry))->copyPath, entry.copyPath);
}

// A file cut short anywhere (a kill in the middle of a write that did not go
// through a rename), or altered anywhere, is never taken for a note's text.
TEST(JournalEntryFormat, EveryTruncationAndEveryAlteredByteIsRefused)
{
    const QByteArray bytes = encodeJournalEntry(sampleEntry(QStringLiteral("é\r\nz")));
    // Starts at 0, the empty file, and stops one byte short of the whole entry, which would be
    // accepted.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(decodeJournalEntry(bytes.left(n)).has_value()) << "cut at " << n;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray altered = bytes;
        // Flips the lowest bit only, the smallest change a byte can have: a "1" (0x31) becomes a
        // "0" (0x30), which still looks like a valid digit.
        altered[i] = char(altered[i] ^ 0x01);
        EXPECT_FALSE(decodeJournalEntry(altered).has_value()) << "byte " << i;
    }
    // Bytes after a complete entry are refused too, so a longer file is not read as its valid
    // beginning.
    EXPECT_FALSE(decodeJournalEntry(bytes + "x").has_value());
    EXPECT_FALSE(decodeJournalEntry("PINVELO-JOURNAL 2\n").has_value());
}

class JournalFiles : public AppFixture {
protected:
    QString folder() const { return path(QStringLiteral("state/pinvelo/journal/abc")); }
    // Gives the permission bits alone, or -1 when stat fails, so a missing file cannot match an
    // expected mode.
    static int modeOf(const QString &p)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
};

// The spellings differ by a trailing slash and by a detour, "a/c/../b", yet must give one folder;
// the sibling "a/c" must give another, or two sets of notes would share their entries.
TEST_F(JournalFiles, OneFolderPerNotesFolderWhateverItsSpelling)
{
    ASSERT_TRUE(QDir(dir()).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QDir(dir()).mkpath(QStringLiteral("a/c")));
    const QString state = path(QStringLiteral("state"));
    const QString b = Journal::folderFor(state, path(QStringLiteral("a/b/")));
    EXPECT_EQ(b, Journal::folderFor(state, path(QStringLiteral("a/c/../b"))));
    EXPECT_EQ(b, Journal::folderFor(state, path(QStringLiteral("a/b"))));
    EXPECT_NE(b, Journal::folderFor(state, path(QStringLiteral("a/c/"))));
    EXPECT_TRUE(b.startsWith(state + QStringLiteral("/journal/")));
}

TEST_F(JournalFiles, AWriteLandsWholeAndPrivate)
{
    Journal journal(folder());
    journal.write(QStringLiteral("n1.entry"), [] { return QByteArrayLiteral("first"); });
    journal.write(QStringLiteral("n1.entry"), [] { return QByteArrayLiteral("second"); });
    journal.waitIdle();
    EXPECT_EQ(journal.entryNames(), QStringList{QStringLiteral("n1.entry")});
    QByteArray bytes;
    QFile f(journal.pathOf(QStringLiteral("n1.entry")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArrayLiteral("second"));
    EXPECT_EQ(modeOf(journal.pathOf(QStringLiteral("n1.entry"))), 0600);
    EXPECT_EQ(modeOf(folder()), 0700);
    // The parent folders made on the way must be private as well, not just the last one.
    EXPECT_EQ(modeOf(path(QStringLiteral("state/pinvelo"))), 0700);
    // No temporary file stays behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("n1.entry")});
}

// A note stored while its entry is being written: the entry must not come
// back after its removal, nor an older text land over a newer one.
TEST_F(JournalFiles, AWriteUnderWayNeverLandsAfterItsRemovalOrANewerWrite)
{
    const QString name = QStringLiteral("n1.entry");
    for (const bool removeIt : {true, false}) {
        SCOPED_TRACE(removeIt ? "removed" : "written again at once");
        Journal journal(folder());
        // Two signals fix the order of events: started tells the test that the callable is
        // running, and release holds it there until the removal or the newer write is done. The
        // callable has to run on another thread, since it waits for a release that this thread
        // gives later.
        std::promise<void> started;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        journal.write(name, [&started, released] {
            started.set_value();
            released.wait();
            return QByteArrayLiteral("old");
        });
        started.get_future().wait();
        if (removeIt)
            journal.remove(name);
        else
            ASSERT_TRUE(journal.writeNow(name, QByteArrayLiteral("new")));
        release.set_value();
        journal.waitIdle();
        QFile f(journal.pathOf(name));
        if (removeIt) {
            EXPECT_FALSE(f.exists());
        } else {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArrayLiteral("new"));
        }
        // The overtaken write must also clear up its temporary file.
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList());
        journal.remove(name);
    }
}

TEST_F(JournalFiles, EntriesMoveAsideAndLeftoversGo)
{
    Journal journal(folder());
    ASSERT_TRUE(journal.writeNow(QStringLiteral("bad.entry"), "garbage"));
    ASSERT_TRUE(journal.writeNow(QStringLiteral("old.entry"), "kept"));
    // Written past the Journal, under a hidden name, to stand for what an interrupted write
    // leaves.
    writeBytes(QStringLiteral("state/pinvelo/journal/abc/.x.entry.tmp"), "half");
    journal.removeTemporaries();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/.x.entry.tmp")));
    const QString aside = journal.setAside(QStringLiteral("bad.entry"));
    EXPECT_EQ(aside, folder() + QStringLiteral("/aside/bad.entry"));
    EXPECT_EQ(readBytes(QStringLiteral("state/pinvelo/journal/abc/aside/bad.entry")), QByteArrayLiteral("garbage"));
    // A second one of the same name does not replace the first.
    ASSERT_TRUE(journal.writeNow(QStringLiteral("bad.entry"), "again"));
    // The number goes after the whole name, giving "bad.entry-2" beside the first "bad.entry".
    EXPECT_EQ(journal.setAside(QStringLiteral("bad.entry")), folder() + QStringLiteral("/aside/bad.entry-2"));
    ASSERT_TRUE(journal.rename(QStringLiteral("old.entry"), QStringLiteral("new.entry")));
    EXPECT_EQ(journal.entryNames(), QStringList{QStringLiteral("new.entry")});
}
