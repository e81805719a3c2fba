// Notes follow what another program (a synchronising tool) does to their
// files while the program runs.
#include "windowsupport.h"

#include "shell/iniaccess.h"
#include "store/fichesave.h"
#include "window/commands/notecontrols.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <functional>

namespace {

// These tests change note files behind the program's back and check what the open notes do about
// it. The fixture starts with three notes open and the folder watched; a test then rewrites,
// replaces, deletes or adds a file and compares windows, file bytes and messages. Most of them
// call lookAtFolderNow() directly, so the result does not hang on when the system reports a
// change. The last two let events run instead, and so go through the watch itself.
class FolderWatchTest : public WindowFixture {
protected:
    // The files must exist before loadNote(), so that they open as ordinary notes, and watching
    // starts last, so that these first writes are not changes made by others.
    void SetUp() override
    {
        WindowFixture::SetUp();
        for (int n = 1; n <= 3; ++n)
            writeBytes(QStringLiteral("PINVL%1.TXT").arg(n), QStringLiteral("note %1\r\n").arg(n).toLatin1());
        first = loadNote();
        notes->watchFolder();
    }
    // Searches the open windows, not the folder: nullptr means that no window shows that number. A
    // copy with an empty tag is never found this way.
    Feuille1 *note(const QString &number)
    {
        for (Feuille1 *n : notes->notes())
            if (n->noteFile().tag().trimmed() == number)
                return n;
        return nullptr;
    }
    // Lets events run until the condition holds, for at most ten seconds.
    bool waitFor(const std::function<bool()> &condition)
    {
        QDeadlineTimer deadline(10000);
        // The condition is tested before the deadline, so one that comes true during the last pass
        // still counts as met.
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }
    // Rewrites the file in place (same inode), as some tools do.
    void rewriteInPlace(const QString &name, const QByteArray &bytes) { writeBytes(name, bytes); }
    // Replaces the file by a temporary one renamed over it, as others do.
    void replaceByRename(const QString &name, const QByteArray &bytes)
    {
        writeBytes(QStringLiteral(".sync.tmp"), bytes);
        // QFile::rename() does not overwrite, so the old file has to go first. remove() also
        // returns false for a file that was not there, which is why absence is accepted too.
        // Events do not run between the two steps.
        ASSERT_TRUE(QFile::remove(path(name)) || !exists(name));
        ASSERT_TRUE(QFile::rename(path(QStringLiteral(".sync.tmp")), path(name)));
    }

    Feuille1 *first = nullptr;
};

TEST_F(FolderWatchTest, UneditedNoteShowsTheNewTextKeepingItsCaret)
{
    Feuille1 *two = note(QStringLiteral("2"));
    ASSERT_NE(two, nullptr);
    QTextCursor c = controlsOf(*two).Texte1->textCursor();
    // Position 3 lies inside both the old and the new text, so nothing forces the caret to move.
    c.setPosition(3);
    controlsOf(*two).Texte1->setTextCursor(c);

    replaceByRename(QStringLiteral("PINVL2.TXT"), "note 2 changed elsewhere\r\n");
    notes->lookAtFolderNow();

    EXPECT_EQ(two->ficheText(), QStringLiteral("note 2 changed elsewhere"));
    EXPECT_EQ(controlsOf(*two).Texte1->textCursor().position(), 3);
    EXPECT_FALSE(two->isDirty());
    // Closing it later stores nothing over the new text.
    EXPECT_TRUE(two->close());
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("note 2 changed elsewhere\r\n"));
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(FolderWatchTest, CaretBeyondAShorterTextGoesToItsEnd)
{
    Feuille1 *two = note(QStringLiteral("2"));
    ASSERT_NE(two, nullptr);
    // The caret stands at 6, after "note 2"; the text that replaces it has one character, so 1 is
    // the last position left.
    controlsOf(*two).Texte1->moveCursor(QTextCursor::End);
    rewriteInPlace(QStringLiteral("PINVL2.TXT"), "n\r\n");
    notes->lookAtFolderNow();
    EXPECT_EQ(two->ficheText(), QStringLiteral("n"));
    EXPECT_EQ(controlsOf(*two).Texte1->textCursor().position(), 1);
}

TEST_F(FolderWatchTest, EditedNoteKeepsItsEditsAndBothTextsAreKept)
{
    Feuille1 *two = note(QStringLiteral("2"));
    ASSERT_NE(two, nullptr);
    controlsOf(*two).Texte1->moveCursor(QTextCursor::End);
    // Inserting through the editor marks the note as changed, as typing does; this is what makes
    // the look keep the window's text.
    controlsOf(*two).Texte1->insertPlainText(QStringLiteral(" typed here"));
    ASSERT_TRUE(two->isDirty());

    rewriteInPlace(QStringLiteral("PINVL2.TXT"), "edited elsewhere\r\n");
    notes->lookAtFolderNow();
    EXPECT_EQ(two->ficheText(), QStringLiteral("note 2 typed here"));

    // The conflict is settled at the close: the other program's text keeps number 2, and the typed
    // text goes to 4, since 1 to 3 are in use. One message is expected for it.
    EXPECT_TRUE(two->close());
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("edited elsewhere\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL4.TXT")), QByteArray("note 2 typed here\r\n"));
    EXPECT_EQ(platform->messages().size(), 1);
}

TEST_F(FolderWatchTest, UneditedNoteWhoseFileIsDeletedClosesWithoutStoring)
{
    QPointer<Feuille1> three = note(QStringLiteral("3"));
    ASSERT_NE(three, nullptr);
    QFile::remove(path(QStringLiteral("PINVL3.TXT")));
    notes->lookAtFolderNow();
    EXPECT_EQ(note(QStringLiteral("3")), nullptr);
    EXPECT_FALSE(exists(QStringLiteral("PINVL3.TXT")));
    // The fallback value coming back shows that the close did not record a window position for the
    // deleted note either.
    EXPECT_EQ(readIni(*app, QStringLiteral("fiche3"), QStringLiteral("Fiche_top"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    // Notes 1 and 2 are still open, so closing this one must not end the program.
    EXPECT_FALSE(platform->programEnded());
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(FolderWatchTest, NoteReplacedByAFolderIsTakenAsDeleted)
{
    QFile::remove(path(QStringLiteral("PINVL3.TXT")));
    // The name still exists on disk, so a test of existence alone would not notice that the note
    // is gone.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL3.TXT")));
    notes->lookAtFolderNow();
    EXPECT_EQ(note(QStringLiteral("3")), nullptr);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("PINVL3.TXT"))).isDir());
    // A look that finds no file is an answer, not a failure to tell of.
    EXPECT_TRUE(platform->messages().isEmpty());
}

TEST_F(FolderWatchTest, EditedNoteWhoseFileIsDeletedStaysAndIsStoredUnderANewNumber)
{
    Feuille1 *three = note(QStringLiteral("3"));
    ASSERT_NE(three, nullptr);
    controlsOf(*three).Texte1->moveCursor(QTextCursor::End);
    controlsOf(*three).Texte1->insertPlainText(QStringLiteral(" typed"));
    QFile::remove(path(QStringLiteral("PINVL3.TXT")));
    notes->lookAtFolderNow();
    // The same window must remain, still tagged 3, and not a new one holding its text.
    ASSERT_EQ(note(QStringLiteral("3")), three);

    EXPECT_TRUE(three->close());
    // Number 3 is free on disk again, yet the text must not bring the deleted file back; it goes
    // to 4.
    EXPECT_FALSE(exists(QStringLiteral("PINVL3.TXT")));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL4.TXT")), QByteArray("note 3 typed\r\n"));
}

TEST_F(FolderWatchTest, NoteFileThatAppearsOpensInAWindowOfItsOwn)
{
    writeBytes(QStringLiteral("PINVL7.TXT"), "from the other machine\r\n");
    writeBytes(QStringLiteral("PINVL1.sync-conflict-20261213-101010-ABCDEFG.TXT"), "their note 1\r\n");
    notes->lookAtFolderNow();
    Feuille1 *seven = note(QStringLiteral("7"));
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->ficheText(), QStringLiteral("from the other machine"));
    EXPECT_TRUE(seven->isVisible());
    bool copyShown = false;
    // The conflict copy carries no number, so it is recognised by its empty tag together with its
    // text.
    for (Feuille1 *n : notes->notes())
        copyShown = copyShown || (n->noteFile().tag().isEmpty() && n->ficheText() == QStringLiteral("their note 1"));
    EXPECT_TRUE(copyShown);
    // Once is enough.
    const qsizetype count = notes->notes().size();
    notes->lookAtFolderNow();
    EXPECT_EQ(notes->notes().size(), count);
}

TEST_F(FolderWatchTest, OwnWritesOpenNothing)
{
    notes->newFiche(*first);
    Feuille1 *fresh = notes->notes().last();
    controlsOf(*fresh).Texte1->setPlainText(QStringLiteral("new here"));
    saveFicheNow(*app, *fresh);
    Feuille1 *two = note(QStringLiteral("2"));
    controlsOf(*two).Texte1->insertPlainText(QStringLiteral("x"));
    // Closing stores the "x", which leaves a file with new content and no window: just what a look
    // could mistake for a note that appeared.
    ASSERT_TRUE(two->close());
    // Counted after the program's own writes and the close, so that any window more comes from the
    // look.
    const qsizetype count = notes->notes().size();
    notes->lookAtFolderNow();
    EXPECT_EQ(notes->notes().size(), count);
    EXPECT_EQ(fresh->ficheText(), QStringLiteral("new here"));
    EXPECT_EQ(note(QStringLiteral("2")), nullptr);
}

TEST_F(FolderWatchTest, ChangeIsPickedUpFromTheSystemsReport)
{
    Feuille1 *one = note(QStringLiteral("1"));
    ASSERT_NE(one, nullptr);
    rewriteInPlace(QStringLiteral("PINVL1.TXT"), "changed in place\r\n");
    // Each change is waited for before the next one is made, so every step needs a report of its
    // own.
    EXPECT_TRUE(waitFor([&] { return one->ficheText() == QStringLiteral("changed in place"); }));
    replaceByRename(QStringLiteral("PINVL1.TXT"), "replaced by rename\r\n");
    EXPECT_TRUE(waitFor([&] { return one->ficheText() == QStringLiteral("replaced by rename"); }));
    // The watch follows the new file: a change in place after the rename.
    rewriteInPlace(QStringLiteral("PINVL1.TXT"), "in place again\r\n");
    EXPECT_TRUE(waitFor([&] { return one->ficheText() == QStringLiteral("in place again"); }));
}

TEST_F(FolderWatchTest, BurstOfChangesEndsShowingTheLastContent)
{
    Feuille1 *one = note(QStringLiteral("1"));
    ASSERT_NE(one, nullptr);
    QElapsedTimer longest;
    qint64 longestGap = 0;
    longest.start();
    for (int i = 0; i < 1000; ++i) {
        // Odd rounds write in place and even ones rename, so the last, 999, is a write in place
        // following the rename of 998.
        if (i % 2)
            rewriteInPlace(QStringLiteral("PINVL1.TXT"), QByteArray("version ") + QByteArray::number(i) + "\r\n");
        else
            replaceByRename(QStringLiteral("PINVL1.TXT"), QByteArray("version ") + QByteArray::number(i) + "\r\n");
        // Events run in 50 of the 1000 rounds (0, 20, up to 980), so many changes pile up between
        // two passes. What follows round 980 is left to the wait below.
        if (i % 20 == 0) {
            // The program stays responsive: its events get through.
            longest.restart();
            QCoreApplication::processEvents();
            longestGap = std::max(longestGap, longest.elapsed());
        }
    }
    EXPECT_TRUE(waitFor([&] { return one->ficheText() == QStringLiteral("version 999"); }))
        << one->ficheText().toStdString();
    // Text taken over from the file must not count as an edit, even after so many changes.
    EXPECT_FALSE(one->isDirty());
    // The longest pass is only recorded with the test's results; no limit is set on it, as it
    // depends on the machine.
    RecordProperty("longest_event_pass_ms", int(longestGap));
}

} // namespace
