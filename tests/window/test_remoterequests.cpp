// Requests handed over by a second start ("pinvelo --new-note" from a key the
// user bound, the launcher's actions), as the running copy answers them.
#include "windowsupport.h"

#include "text/requestmessage.h"
#include "window/app/remoterequests.h"
#include "window/commands/notecontrols.h"
#include "window/note/notegeometry.h"
#include "window/note/notetext.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSet>

namespace {

class RemoteRequestsTest : public WindowFixture {
protected:
    Feuille1 *started()
    {
        Feuille1 *w = loadNote();
        EXPECT_FALSE(platform->programEnded());
        requests = std::make_unique<RemoteRequests>(*notes);
        return w;
    }
    QByteArray send(RemoteCommand command, const QByteArray &startupId = QByteArray(), unsigned long time = 0)
    {
        return requests->answer(RequestMessage::encode({command, startupId, time}));
    }
    QList<Feuille1 *> all() const { return notes->notes(); }

    void TearDown() override
    {
        requests.reset();
        WindowFixture::TearDown();
    }

    std::unique_ptr<RemoteRequests> requests;
};

TEST_F(RemoteRequestsTest, ANewNoteWithTheKeyboardAndTheLaunchContext)
{
    Feuille1 *first = started();
    const int counter = notes->windowCounter();
    EXPECT_EQ(send(RemoteCommand::NewNote, "launcher-1_TIME500", 500), RequestMessage::doneReply());
    ASSERT_EQ(all().size(), 2);
    Feuille1 *made = all().last();
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->caption(), QStringLiteral("pinvelo %1").arg(counter)) << "captioned as a new note";
    // Where "Créer une nouvelle fiche" puts it, to the pixel (15 twips).
    EXPECT_NEAR(made->frame().leftTwips(), first->frame().leftTwips() + 200, 15);
    EXPECT_NEAR(made->frame().topTwips(), first->frame().topTwips() + 200, 15);
    // The launch's context goes with the activation of the new note.
    ASSERT_EQ(platform->launchContexts.size(), 1);
    EXPECT_EQ(platform->launchContexts.first().startupId, QByteArray("launcher-1_TIME500"));
    EXPECT_EQ(platform->launchContexts.first().userTime, 500UL);
    ASSERT_FALSE(platform->activateCalls.isEmpty());
    EXPECT_EQ(platform->activateCalls.last(), made);
    QApplication::processEvents();
    EXPECT_TRUE(made->noteText().hasFocus()) << "the keyboard is not in the new note's text";
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT"))) << "nothing stored until it is closed";
}

// Started by --new-note with no note to show, the program shows one empty
// note: that one is the note asked for. With notes shown, one is added.
TEST_F(RemoteRequestsTest, StartedForANewNote)
{
    Feuille1 *first = started();
    requests->performAfterStart(RemoteCommand::NewNote);
    EXPECT_EQ(all().size(), 1) << "a second empty note beside the first";
    EXPECT_EQ(platform->activateCalls.last(), first);
    controlsOf(*first).Texte1->setPlainText(QStringLiteral("typed"));
    requests->performAfterStart(RemoteCommand::NewNote);
    EXPECT_EQ(all().size(), 2) << "a note with text is not the new note";
}

// The key pressed three times makes three notes, none on top of another.
TEST_F(RemoteRequestsTest, NewNotesTakeFreePlaces)
{
    Feuille1 *first = started();
    for (int i = 0; i < 3; ++i)
        send(RemoteCommand::NewNote);
    // The user goes back to the first note, and asks again.
    first->activateWindow();
    first->focusText();
    QApplication::processEvents();
    send(RemoteCommand::NewNote);
    QSet<QPair<int, int>> places;
    for (Feuille1 *note : all())
        places.insert({note->frame().leftTwips(), note->frame().topTwips()});
    EXPECT_EQ(places.size(), all().size()) << "two notes share a place";
}

TEST_F(RemoteRequestsTest, ShowBringsBackTheMinimizedAndKeysGoToTheLastUsed)
{
    Feuille1 *first = started();
    notes->newFiche(*first);
    notes->newFiche(*first);
    Feuille1 *a = all().at(1);
    Feuille1 *b = all().at(2);
    // The user worked in `a` last.
    a->activateWindow();
    a->focusText();
    QApplication::processEvents();
    b->showMinimized();
    a->showMinimized();
    platform->activateCalls.clear();
    EXPECT_EQ(send(RemoteCommand::Show), RequestMessage::doneReply());
    for (Feuille1 *note : all())
        EXPECT_FALSE(note->isMinimized()) << note->caption().toStdString();
    ASSERT_FALSE(platform->activateCalls.isEmpty());
    EXPECT_EQ(platform->activateCalls.last(), a) << "the note last used comes last";
    EXPECT_EQ(platform->launchContexts.size(), 1);
}

TEST_F(RemoteRequestsTest, QuitStoresEveryNoteAndEnds)
{
    Feuille1 *first = started();
    notes->newFiche(*first);
    controlsOf(*first).Texte1->setPlainText(QStringLiteral("one"));
    controlsOf(*all().at(1)).Texte1->setPlainText(QStringLiteral("two"));
    send(RemoteCommand::Quit);
    EXPECT_TRUE(platform->programEnded());
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")) + readBytes(QStringLiteral("PINVL2.TXT")),
              QByteArray("two\r\none\r\n"));
}

// Whatever else arrives changes nothing: no note, no file, no end.
TEST_F(RemoteRequestsTest, AnythingButARequestIsIgnored)
{
    Feuille1 *first = started();
    controlsOf(*first).Texte1->setPlainText(QStringLiteral("kept"));
    for (const QByteArray &junk : {QByteArray(), QByteArray("\n"), QByteArray("PINVELO-REQUEST 1 quit"),
                                   QByteArray("PINVELO-REQUEST 1 destroy 0 -\n"), QByteArray(4096, '\xff')}) {
        EXPECT_TRUE(requests->answer(junk).isEmpty());
    }
    EXPECT_EQ(all().size(), 1);
    EXPECT_FALSE(platform->programEnded());
    EXPECT_TRUE(platform->launchContexts.isEmpty());
    EXPECT_EQ(controlsOf(*first).Texte1->toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(QDir(dir()).entryList({QStringLiteral("PINVL*")}, QDir::Files).isEmpty());
}

} // namespace
