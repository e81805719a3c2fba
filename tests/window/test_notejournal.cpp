#include "windowsupport.h"

#include "store/journal.h"
#include "store/journalentry.h"
#include "window/app/notejournal.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

// Note windows whose typing goes to a journal in the test's own state folder.
class NoteJournalTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        journalDir = Journal::folderFor(platform->rescueFolders().first(), app->place.folder());
    }
    NoteJournal &journal() const { return notes->journal(); }
    QStringList entries() const { return QDir(journalDir).entryList(QDir::Files | QDir::Hidden); }
    std::optional<JournalEntry> entryOf(const Feuille1 &note) const
    {
        if (!journal().journal())
            return std::nullopt;
        QFile f(journal().journal()->pathOf(journal().entryNameOf(note)));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return decodeJournalEntry(f.readAll());
    }
    // Waits, bounded, until the journal has written what was typed.
    void waitForEntry(const Feuille1 &note)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !journal().writePending(); }, 5000));
        journal().waitForWrites();
        ASSERT_TRUE(entryOf(note).has_value());
    }
    Feuille1 *typedNote(const QString &text)
    {
        Feuille1 *w = loadNote();
        w->show();
        QTest::keyClicks(controlsOf(*w).Texte1, text);
        return w;
    }

    QString journalDir;
};

TEST_F(NoteJournalTest, AChangeIsWrittenWithinTheBoundEvenWhileTypingGoesOn)
{
    EXPECT_LE(NoteJournal::kWriteDelayMs, 1000);
    Feuille1 *w = typedNote(QStringLiteral("a"));
    ASSERT_TRUE(journal().writePending());
    EXPECT_TRUE(entries().isEmpty()); // written after the delay, not per key
    // Steady typing never puts the write off: keys keep coming until the
    // entry is there, which must happen while they still come.
    int keys = 0;
    while (!entryOf(*w) && keys < 100) {
        QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_B);
        QTest::qWait(50);
        journal().waitForWrites();
        ++keys;
    }
    const std::optional<JournalEntry> entry = entryOf(*w);
    ASSERT_TRUE(entry.has_value());
    EXPECT_LT(keys, 100);
    EXPECT_TRUE(entry->text.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(w->ficheText().startsWith(entry->text));
    EXPECT_TRUE(entry->isNewNote());
    EXPECT_EQ(entry->notesFolder, app->place.folder());
    EXPECT_EQ(entry->look.left, w->frame().leftTwips());
    EXPECT_EQ(entry->look.width, w->frame().widthTwips());
}

TEST_F(NoteJournalTest, TheEntryHoldsTheTextAsTheNoteFileWouldByteForByte)
{
    Feuille1 *w = loadNote();
    controlsOf(*w).Texte1->setPlainText(QStringLiteral("Noël à 5 €\n漢字 😀\n\u00a0\ttab"));
    waitForEntry(*w);
    EXPECT_EQ(entryOf(*w)->text.toUtf8(), w->ficheText().toUtf8());
    EXPECT_EQ(entryOf(*w)->text, QStringLiteral("Noël à 5 €\r\n漢字 😀\r\n\u00a0\ttab"));
}

TEST_F(NoteJournalTest, NothingIsWrittenOrArmedWhileNothingIsTyped)
{
    for (int n = 1; n <= 20; ++n)
        writeBytes(QStringLiteral("PINVL%1.TXT").arg(n), QByteArray("note ") + QByteArray::number(n) + "\r\n");
    loadNote();
    ASSERT_EQ(notes->notes().size(), 20);
    // Reading twenty notes in is no edit: no timer left running.
    EXPECT_FALSE(journal().writePending());
    QTest::qWait(NoteJournal::kWriteDelayMs + 100);
    EXPECT_FALSE(QDir(journalDir).exists());
}

// Every way a note's text gets stored or erased takes its entry away, at
// once: a later death must not bring back what is already stored.
TEST_F(NoteJournalTest, TheEntryGoesWhenTheNoteIsStoredOrErased)
{
    struct Ending {
        const char *name;
        std::function<void(ScriptedPlatform &, Feuille1 &)> act;
        bool stored; // the text is in a note file afterwards
    };
    const Ending endings[] = {
        {"save now", [](ScriptedPlatform &, Feuille1 &w) { NoteCommands::of(w)->run(Command::SaveNow); }, true},
        {"close", [](ScriptedPlatform &, Feuille1 &w) { w.close(); }, true},
        {"emptied and closed", [](ScriptedPlatform &, Feuille1 &w) {
             controlsOf(w).Texte1->clear();
             w.close();
         }, false},
        {"destroyed", [](ScriptedPlatform &p, Feuille1 &w) {
             p.queueAnswer(MsgBox::Yes);
             NoteCommands::of(w)->run(Command::DestroyFiche);
         }, false},
        {"quit", [](ScriptedPlatform &, Feuille1 &w) { NoteCommands::of(w)->run(Command::QuitAll); }, true},
    };
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name);
        // A second note keeps the program running across the first's close.
        Feuille1 *other = loadNote();
        Feuille1 *w = notes->createNote();
        w->show();
        controlsOf(*w).Texte1->insertPlainText(QStringLiteral("texte à garder"));
        waitForEntry(*w);
        const QString name = journal().entryNameOf(*w);
        ending.act(*platform, *w);
        EXPECT_FALSE(entries().contains(name)) << entries().join(QLatin1Char(' ')).toStdString();
        bool inAFile = false;
        for (const QString &file : QDir(dir()).entryList({QStringLiteral("PINVL*.TXT")}, QDir::Files))
            inAFile = inAFile || readBytes(file).contains("texte \xe0 garder");
        EXPECT_EQ(inAFile, ending.stored);
        // Next case from a clean folder.
        for (Feuille1 *note : notes->notes())
            note->setNoteFile(NoteFile::handled());
        for (const QString &file : QDir(dir()).entryList({QStringLiteral("PINVL*.TXT")}, QDir::Files))
            QFile::remove(path(file));
        (void)other;
    }
}

// A note with unstored text that the program cannot store when it quits
// goes to a rescue file; the rescue file, not the journal, then holds it.
TEST_F(NoteJournalTest, ANoteStillUnstoredKeepsItsEntryUntilItIsRescued)
{
    // The program's folder is not there (a disk unplugged): nothing can be
    // stored, even as root.
    platform->setDir(path(QStringLiteral("gone")));
    startAgain();
    Feuille1 *w = loadNote();
    w->show();
    controlsOf(*w).Texte1->insertPlainText(QStringLiteral("précieux"));
    waitForEntry(*w);
    w->close();
    ASSERT_FALSE(platform->programEnded());
    EXPECT_TRUE(entryOf(*w).has_value()) << "the close stored nothing";
    NoteCommands::of(*w)->run(Command::QuitAll);
    EXPECT_TRUE(platform->programEnded());
    EXPECT_FALSE(entryOf(*w).has_value());
    const QStringList rescued = QDir(platform->rescueFolders().first()).entryList({QStringLiteral("*.txt")});
    ASSERT_EQ(rescued.size(), 1);
}

} // namespace
