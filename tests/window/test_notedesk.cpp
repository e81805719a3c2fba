// What every note shares lives on the notes' desk: a desk started afresh has
// learnt nothing from the notes before it, and the notes made after it are
// told to a screen reader as before.
#include "windowsupport.h"

#include "window/commands/notecontrols.h"
#include "window/note/notedesk.h"
#include "window/note/notegeometry.h"
#include "window/note/notetext.h"

#include <QAccessible>
#include <QLabel>

namespace {

class NoteDeskTest : public WindowFixture {};

TEST_F(NoteDeskTest, ADeskStartedAfreshHasLearntNothingAndStillTellsAReaderTheRoles)
{
    NoteDesk::of().seenFrameExtra = QSize(8, 30);
    NoteDesk::of().editorsForEveryNote = true;
    NoteDesk::of().menuBarLooks.insert(QStringLiteral("a look"), QPixmap(2, 2));

    NoteDesk::startAfresh();

    NoteDesk &fresh = NoteDesk::of();
    EXPECT_EQ(fresh.seenFrameExtra, QSize());
    EXPECT_FALSE(fresh.editorsForEveryNote);
    EXPECT_TRUE(fresh.menuBarLooks.isEmpty());
    Feuille1 *w = loadNote();
    EXPECT_FALSE(w->noteText().hasEditor()) << "the old desk's reader mode reached a new note";
    QAccessibleInterface *status = QAccessible::queryAccessibleInterface(controlsOf(*w).LblStatut);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar) << "the roles went with the old desk";
}

// The frame one note was given serves the next one before it is shown: its
// inner size is asked for the frame seen, so that it is not laid out twice.
TEST_F(NoteDeskTest, TheFrameSeenOnTheDeskSizesTheNextNoteBeforeItIsShown)
{
    NoteDesk::startAfresh();
    NoteDesk::of().seenFrameExtra = QSize(10, 40);
    Feuille1 *w = bareWindow();
    ASSERT_FALSE(w->isVisible());
    w->frame().setWidthTwips(6000);
    w->frame().setHeightTwips(3000);
    w->frame().sizeForFrameBeforeShow();
    EXPECT_EQ(w->size(), w->frame().outerSize() - QSize(10, 40));
    NoteDesk::startAfresh();
}

} // namespace
