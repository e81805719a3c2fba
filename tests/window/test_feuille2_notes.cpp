// The About window among note windows: what opening and closing it does
// to their marks, and when it ends the program.
#include "aboutsupport.h"
#include "windowsupport.h"

#include "window/note/alwaysvisible.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Opened as the program opens it, through the collection that owns the
// loaded windows and decides when the program ends.
class AboutTest : public AboutFixture<WindowFixture> {
protected:
    feuille2 *loadAbout() override { return notes->openAbout(); }
    int aboutWindowsLoaded() const override
    {
        int n = 0;
        // The collection holds notes and About windows alike. qobject_cast gives null for a note,
        // which leaves it out of the count.
        for (QWidget *w : notes->windows().snapshot())
            if (qobject_cast<feuille2 *>(w))
                ++n;
        return n;
    }
};

TEST_F(AboutTest, SecondLoadChangesNothing)
{
    Feuille1 *note = bareWindow();
    feuille2 *about = openAbout();
    // The window is moved and the note marked after the first load, so that a second run of the
    // Load handling would show in the position or in the mark.
    about->move(about->pos() + QPoint(37, 23));
    const QPoint moved = about->pos();
    note->alwaysVisible().setChecked(true);

    EXPECT_EQ(notes->openAbout(), about);
    EXPECT_EQ(notes->windows().count(), 2);
    EXPECT_EQ(aboutWindowsLoaded(), 1);
    EXPECT_EQ(about->pos(), moved) << "the Load handling ran again";
    EXPECT_TRUE(note->alwaysVisible().checked()) << "marks cleared by a second load";
    EXPECT_FALSE(platform->programEnded());
}

TEST_F(AboutTest, OpeningAndOkClearEveryMarkButKeepTheZOrder)
{
    Feuille1 *onTop = bareWindow();
    Feuille1 *markedOnly = bareWindow();
    Feuille1 *plain = bareWindow();
    // The mark and the place above other windows are two separate states: onTop has both,
    // markedOnly has the mark alone and plain has neither. Clearing the marks must leave the
    // second state as it is.
    onTop->alwaysVisible().setChecked(true);
    onTop->alwaysVisible().keepAbove();
    markedOnly->alwaysVisible().setChecked(true);
    ASSERT_TRUE(onTop->alwaysVisible().keptAbove());

    QPointer<feuille2> about = openAbout();
    for (Feuille1 *w : {onTop, markedOnly, plain})
        EXPECT_FALSE(w->alwaysVisible().checked());
    EXPECT_TRUE(onTop->alwaysVisible().keptAbove());
    EXPECT_FALSE(markedOnly->alwaysVisible().keptAbove());
    EXPECT_FALSE(plain->alwaysVisible().keptAbove());

    // Opening has cleared the marks, so two are set again to give the OK button something to
    // clear.
    onTop->alwaysVisible().setChecked(true);
    plain->alwaysVisible().setChecked(true);
    QTest::mouseClick(about->Commande1, Qt::LeftButton);
    for (Feuille1 *w : {onTop, markedOnly, plain})
        EXPECT_FALSE(w->alwaysVisible().checked());
    EXPECT_TRUE(onTop->alwaysVisible().keptAbove());
    EXPECT_FALSE(plain->alwaysVisible().keptAbove());

    EXPECT_FALSE(platform->programEnded());
    // The window leaves the collection at once, but the object may live until flushDeletes(), so
    // the QPointer is checked after that call.
    EXPECT_EQ(aboutWindowsLoaded(), 0);
    EXPECT_EQ(notes->windows().count(), 3);
    flushDeletes();
    EXPECT_TRUE(about.isNull()) << "the window is unloaded";

    // Loaded again, it starts anew.
    plain->alwaysVisible().setChecked(true);
    feuille2 *again = openAbout();
    EXPECT_EQ(aboutWindowsLoaded(), 1);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->Lbl_info->leftTwips(), 270);
    EXPECT_FALSE(plain->alwaysVisible().checked());
}

TEST_F(AboutTest, ClosedByAWindowCommandLeavesTheMarks)
{
    Feuille1 *note = bareWindow();
    QPointer<feuille2> about = openAbout();
    // Set after opening, since opening would clear it.
    note->alwaysVisible().setChecked(true);

    // A note is still open, so the close is accepted and the program goes on. With the About
    // window alone, close() returns false and the program ends.
    EXPECT_TRUE(about->close());
    EXPECT_TRUE(note->alwaysVisible().checked());
    EXPECT_FALSE(platform->programEnded());
    EXPECT_FALSE(notes->windows().contains(about.data()));
    flushDeletes();
    EXPECT_TRUE(about.isNull());
}

TEST_F(AboutTest, OkEndsTheProgramWhenItIsTheLastWindow)
{
    Feuille1 *note = bareWindow();
    QPointer<feuille2> about = openAbout();

    // The last note goes: the About window keeps the program running.
    EXPECT_TRUE(note->close());
    EXPECT_FALSE(platform->programEnded());
    ASSERT_EQ(notes->windows().count(), 1);

    // Set so that the check after the click can tell that ending the program takes the busy
    // pointer away.
    platform->setBusyPointer();
    QTest::mouseClick(about->Commande1, Qt::LeftButton);
    EXPECT_TRUE(platform->programEnded());
    EXPECT_FALSE(platform->busyPointerShown());
    // Only the test platform comes back: the window stays loaded.
    flushDeletes();
    ASSERT_FALSE(about.isNull());
    EXPECT_TRUE(notes->windows().contains(about.data()));
}

TEST_F(AboutTest, AnyCloseOfTheLastWindowEndsTheProgram)
{
    QPointer<feuille2> about = openAbout();
    // The last window does not accept the close: the program is ended instead, so close() returns
    // false and the window stays in the collection.
    EXPECT_FALSE(about->close());
    EXPECT_TRUE(platform->programEnded());
    EXPECT_TRUE(notes->windows().contains(about.data()));
}

} // namespace
