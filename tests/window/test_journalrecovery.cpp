#include "windowsupport.h"

#include "store/journal.h"
#include "store/journalentry.h"
#include "window/app/notejournal.h"
#include "window/commands/notecontrols.h"

#include <QPlainTextEdit>
#include <QTest>

#include <cctype>

namespace {

enum class Expect { InItsWindow, KeptBoth, AsNewNote, Silent, KeptAside, LeftAlone };

struct Case {
    const char *name;
    // The entry: its note's tag ("" a new note), what it holds.
    const char *tag;
    const char *text;
    // What happens to note 1's file after the entry was written.
    enum class File { Unchanged, ChangedElsewhere, Deleted } file;
    bool damaged = false;
    bool otherFolder = false;
    Expect expect;
};

// A program that died with unstored text: note 1 was stored with "stored",
// then the user typed; the entry is what the journal held at the kill.
const Case kCases[] = {
    {"file unchanged", "1", "stored, then typed é 漢", Case::File::Unchanged, false, false, Expect::InItsWindow},
    {"changed elsewhere", "1", "typed here", Case::File::ChangedElsewhere, false, false, Expect::KeptBoth},
    {"file deleted", "1", "typed, file gone", Case::File::Deleted, false, false, Expect::AsNewNote},
    {"new note", "", "a new note 😀", Case::File::Unchanged, false, false, Expect::AsNewNote},
    {"equal to what is stored", "1", "stored", Case::File::Unchanged, false, false, Expect::Silent},
    {"empty new note", "", "  ", Case::File::Unchanged, false, false, Expect::Silent},
    {"unreadable entry", "1", "never shown", Case::File::Unchanged, true, false, Expect::KeptAside},
    {"entry of another folder", "1", "not ours", Case::File::Unchanged, false, true, Expect::LeftAlone},
};

class JournalRecoveryTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        writeBytes(QStringLiteral("PINVL1.TXT"), "stored\r\n");
        journalDir = Journal::folderFor(platform->rescueFolders().first(), app->place.folder());
    }

    void writeEntry(const Case &c)
    {
        JournalEntry entry;
        entry.notesFolder = c.otherFolder ? QStringLiteral("/somewhere/else/") : app->place.folder();
        entry.tag = QString::fromUtf8(c.tag);
        entry.identity = fileIdentityOf(path(QStringLiteral("PINVL1.TXT")));
        entry.written = QDateTime::currentDateTimeUtc();
        entry.look.top = 600;
        entry.look.left = 900;
        entry.look.backColor = 0x00FFC0C0;
        entry.text = QString::fromUtf8(c.text);
        QByteArray bytes = encodeJournalEntry(entry);
        if (c.damaged)
            bytes.chop(3);
        ASSERT_TRUE(Journal(journalDir).writeNow(QStringLiteral("4242-dead-1.entry"), bytes));
    }

    void changeFile(Case::File file)
    {
        if (file == Case::File::ChangedElsewhere) {
            writeBytes(QStringLiteral("PINVL1.TXT"), "written on the other machine\r\n");
        } else if (file == Case::File::Deleted) {
            ASSERT_TRUE(QFile::remove(path(QStringLiteral("PINVL1.TXT"))));
        }
    }

    QStringList entries() const
    {
        return QDir(journalDir).entryList(QDir::Files | QDir::Hidden);
    }
    QStringList asideEntries() const
    {
        return QDir(journalDir + QStringLiteral("/aside")).entryList(QDir::Files | QDir::Hidden);
    }
    Feuille1 *noteShowing(const QString &text) const
    {
        for (Feuille1 *note : notes->notes())
            if (note->ficheText() == text)
                return note;
        return nullptr;
    }

    QString journalDir;
};

class JournalRecoveryCases : public JournalRecoveryTest, public ::testing::WithParamInterface<Case> {};

// The bytes a note file holds for a text: UTF-8 with its mark once a
// character has no place in the 8-bit code page (the texts here are ASCII
// or hold such a character).
QByteArray noteFileBytes(const QString &text)
{
    const QByteArray utf8 = (text + QStringLiteral("\r\n")).toUtf8();
    if (utf8.size() == text.size() + 2)
        return utf8; // plain ASCII
    return QByteArray("\xEF\xBB\xBF") + utf8;
}

TEST_P(JournalRecoveryCases, AnEntryLeftByADeadProgramGoesWhereItBelongs)
{
    const Case &c = GetParam();
    writeEntry(c);
    changeFile(c.file);
    Feuille1 *startup = loadNote();
    ASSERT_FALSE(platform->programEnded());
    const QString typed = QString::fromUtf8(c.text);
    const QList<ScriptedPlatform::Message> &messages = platform->messages();
    switch (c.expect) {
    case Expect::InItsWindow:
    case Expect::KeptBoth:
        ASSERT_EQ(notes->notes().size(), 1);
        EXPECT_EQ(startup->ficheText(), typed);
        EXPECT_TRUE(startup->isDirty());
        // Where the window was and how it looked when the entry was
        // written, not where the note was stored.
        EXPECT_EQ(startup->frame().topTwips(), 600);
        EXPECT_EQ(startup->frame().leftTwips(), 900);
        EXPECT_EQ(startup->look().backColor(), 0x00FFC0C0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].prompt.contains(QStringLiteral("PINVL1.TXT"))) << messages[0].prompt.toStdString();
        EXPECT_EQ(messages[0].prompt.contains(QStringLiteral("les deux textes")), c.expect == Expect::KeptBoth);
        // Closing stores it under the usual rules; its entry goes then.
        startup->close();
        EXPECT_TRUE(platform->programEnded());
        if (c.expect == Expect::InItsWindow) {
            EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), noteFileBytes(typed));
        } else {
            EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("written on the other machine\r\n"));
            EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("typed here\r\n"));
        }
        EXPECT_EQ(entries(), QStringList());
        break;
    case Expect::AsNewNote: {
        Feuille1 *note = noteShowing(typed);
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->isDirty());
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->noteFile().tag(), QString());
        EXPECT_EQ(note->frame().topTwips(), 600);
        EXPECT_EQ(note->frame().leftTwips(), 900);
        EXPECT_EQ(note->look().backColor(), 0x00FFC0C0);
        // With no note file left to restore, the empty start-up note takes
        // it; otherwise it opens beside the notes restored.
        EXPECT_EQ(note == startup, c.file == Case::File::Deleted);
        EXPECT_EQ(notes->notes().size(), c.file == Case::File::Deleted ? 1 : 2);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].prompt.contains(QStringLiteral("PINVL1.TXT")) == (*c.tag != 0));
        EXPECT_TRUE(messages[0].prompt.contains(QStringLiteral("nouvelle fiche"))) << messages[0].prompt.toStdString();
        // Its entry follows it: a second death still loses nothing.
        EXPECT_EQ(entries(), QStringList{notes->journal().entryNameOf(*note)});
        note->close();
        bool stored = false;
        for (const QString &name : QDir(dir()).entryList({QStringLiteral("PINVL*.TXT")}, QDir::Files))
            stored = stored || readBytes(name) == noteFileBytes(typed);
        EXPECT_TRUE(stored);
        EXPECT_EQ(entries(), QStringList());
        break;
    }
    case Expect::Silent:
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(entries(), QStringList());
        EXPECT_FALSE(startup->isDirty());
        break;
    case Expect::KeptAside:
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].prompt.contains(journalDir + QStringLiteral("/aside/4242-dead-1.entry")));
        EXPECT_FALSE(messages[0].prompt.contains(typed));
        EXPECT_EQ(asideEntries(), QStringList{QStringLiteral("4242-dead-1.entry")});
        EXPECT_EQ(entries(), QStringList());
        EXPECT_EQ(noteShowing(typed), nullptr);
        EXPECT_FALSE(startup->isDirty());
        break;
    case Expect::LeftAlone:
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(entries(), QStringList{QStringLiteral("4242-dead-1.entry")});
        EXPECT_FALSE(startup->isDirty());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, JournalRecoveryCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// An entry of a copy of a note file (which a synchronising tool made) goes
// back into the window that shows that copy, whatever case its name was
// spelled in, and never into note 1's own window.
TEST_F(JournalRecoveryTest, AnEntryOfACopyGoesBackIntoTheWindowShowingThatCopy)
{
    const QString copy = QStringLiteral("PINVL1 (copie).TXT");
    writeBytes(copy, "copied\r\n");
    JournalEntry entry;
    entry.notesFolder = app->place.folder();
    entry.copyPath = app->place.folder() + QStringLiteral("pinvl1 (COPIE).txt");
    entry.identity = fileIdentityOf(path(copy));
    entry.written = QDateTime::currentDateTimeUtc();
    entry.text = QStringLiteral("copied, then typed");
    ASSERT_TRUE(Journal(journalDir).writeNow(QStringLiteral("4242-dead-1.entry"), encodeJournalEntry(entry)));

    loadNote();

    ASSERT_EQ(notes->notes().size(), 2) << "no window of its own";
    Feuille1 *shown = noteShowing(QStringLiteral("copied, then typed"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->noteFile().isCopy());
    EXPECT_TRUE(shown->isDirty());
    Feuille1 *one = noteShowing(QStringLiteral("stored"));
    ASSERT_NE(one, nullptr) << "note 1 keeps its own text";
    EXPECT_FALSE(one->isDirty());
}

// Only the copy that holds the folder's lock reads the journal: a copy
// beside it could be writing there.
TEST_F(JournalRecoveryTest, ACopyWithoutTheLockLeavesTheJournalAlone)
{
    writeEntry(kCases[0]);
    platform->setLockTaken(false);
    Feuille1 *startup = loadNote();
    EXPECT_EQ(startup->ficheText(), QStringLiteral("stored"));
    EXPECT_TRUE(platform->messages().isEmpty());
    EXPECT_EQ(entries(), QStringList{QStringLiteral("4242-dead-1.entry")});
}

// "/D" starts only with notes to show: text the journal brings back is one.
TEST_F(JournalRecoveryTest, TheLoginSwitchStartsForTextToBringBack)
{
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("PINVL1.TXT"))));
    writeEntry(kCases[3]);
    platform->setArguments({QStringLiteral("/D")});
    Feuille1 *startup = loadNote();
    ASSERT_FALSE(platform->programEnded());
    EXPECT_EQ(startup->ficheText(), QStringLiteral("a new note 😀"));
    EXPECT_TRUE(startup->isVisible());
}

// What a window's journal held comes back whole at the next start of a
// program that died with it: the same bytes, the same look.
TEST_F(JournalRecoveryTest, TextTypedBeforeADeathComesBackAtTheNextStart)
{
    const QString typed = QStringLiteral("première ligne\r\n漢字 😀 \u00a0fin");
    {
        Feuille1 *w = loadNote();
        controlsOf(*w).Texte1->selectAll();
        controlsOf(*w).Texte1->insertPlainText(QString(typed).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        w->frame().setLeftTwips(1500);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notes->journal().writePending(); }, 5000));
        notes->journal().waitForWrites();
        ASSERT_EQ(entries().size(), 1);
    }
    // The death: the entries stay, nothing is stored.
    const QString kept = path(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().rename(journalDir, kept));
    for (auto &p : m_windows)
        delete p.data();
    m_windows.clear();
    notes.reset();
    ASSERT_TRUE(QDir().rename(kept, journalDir));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("stored\r\n"));

    platform = std::make_unique<ScriptedPlatform>(dir());
    app = std::make_unique<AppState>(*platform, locateProgram(*platform));
    notes = trackingCollection(*app);
    Feuille1 *w = loadNote();
    EXPECT_EQ(w->ficheText().toUtf8(), typed.toUtf8());
    EXPECT_TRUE(w->isDirty());
    ASSERT_EQ(platform->messages().size(), 1);
}

} // namespace
