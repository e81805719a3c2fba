/*
 * Checks the commands that act on several notes at once: opening, minimizing, restoring, closing,
 * quitting, destroying and reloading, and the always-visible setting. The tests start the program
 * on a folder, open more notes from the first, run a command, and compare the open windows, the
 * note files, the settings file and the calls recorded by the platform. A note without a file gets
 * its number only when it is stored, so the expected file names depend on the order in which
 * windows close. The restore tests add an event filter that plays a window manager, because the
 * outcome depends on when it activates a window.
 */
#include "windowsupport.h"

#include "about/feuille2.h"
#include "shell/iniaccess.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/alwaysvisible.h"
#include "writecounter.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <cctype>
#include <string>

namespace {

class WindowCommandsTest : public WindowFixture {
public:
    // The enabled state of four window menu items, taken together so that one comparison covers
    // the menu. The braces in the tests give the values in this order.
    struct Enabled {
        bool minimizeOthers, restoreMinimized, closeOthers, reload;
        // Needed by EXPECT_EQ; a field added to the struct must be added here and in PrintTo as
        // well, or a difference in it goes unseen.
        bool operator==(const Enabled &o) const
        {
            return minimizeOthers == o.minimizeOthers && restoreMinimized == o.restoreMinimized
                && closeOthers == o.closeOthers && reload == o.reload;
        }
    };

protected:
    // A started program in an empty folder, as a user finds it.
    Feuille1 *startEmpty()
    {
        Feuille1 *w = loadNote();
        EXPECT_FALSE(platform->programEnded());
        return w;
    }
    Feuille1 *newNoteFrom(Feuille1 *w)
    {
        // The count before the call shows that exactly one window was added, which is what allows
        // the last window in the collection to be taken for the new note.
        const int before = notes->windows().count();
        notes->newFiche(*w);
        EXPECT_EQ(notes->windows().count(), before + 1);
        // Gives null if the last window is not a note; callers use the result without a check, so
        // a wrong window there ends in a crash and not in a failed comparison.
        return dynamic_cast<Feuille1 *>(notes->windows().at(notes->windows().count() - 1));
    }
    // Four edited notes beside a fifth; command closes the others from the
    // fifth. Checks what each of the four stored; gives the number of
    // replaces of the settings file the command made (-1: not countable).
    int settingsWritesClosingOthers(const std::function<void(Feuille1 *)> &command)
    {
        // This first note is never given a file before the command, so the numbers 1 to 4 stay
        // free for the others.
        Feuille1 *w = startEmpty();
        for (int i = 1; i <= 4; ++i)
            controlsOf(*newNoteFrom(w)).Texte1->setPlainText(QStringLiteral("other %1").arg(i));
        controlsOf(*w).Texte1->setPlainText(QStringLiteral("mine"));
        // Created only after the notes are open and edited, so that writes made while preparing
        // are not counted.
        WriteCounter counter(dir(), QStringLiteral("pinvelo.INI"));
        command(w);
        // Taken right after the command, before the files are read back.
        const int replaces = counter.valid() ? counter.take() : -1;
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            // The others are stored in the order they were opened, so "other 3" must be in
            // PINVL3.TXT. The stored file has a line end that the text in the window does not
            // have.
            EXPECT_EQ(readBytes(QStringLiteral("PINVL%1.TXT").arg(n)), QStringLiteral("other %1\r\n").arg(n).toLatin1());
            // The "-" stands for a missing key. The notes were opened at the same size and none
            // was resized, so the height of w serves as the expected value for each; w must
            // therefore still exist after a command that closed it.
            EXPECT_EQ(readIni(*app, QStringLiteral("fiche%1").arg(n), QStringLiteral("Fiche_Height"), QStringLiteral("-")),
                      QString::number(w->frame().heightTwips()));
        }
        EXPECT_TRUE(platform->messages().isEmpty());
        return replaces;
    }
    Enabled openWindowMenu(Feuille1 *w)
    {
        // Opening the menu is what brings the items up to date, so it has to come before reading
        // them.
        NoteCommands::of(*w)->menuOpened(MenuId::Fen);
        return {controlsOf(*w).item(Command::MinimizeOthers)->isEnabled(), controlsOf(*w).item(Command::RestoreMinimized)->isEnabled(), controlsOf(*w).item(Command::CloseOthers)->isEnabled(),
                controlsOf(*w).item(Command::ReloadClosed)->isEnabled()};
    }
};

void PrintTo(const WindowCommandsTest::Enabled &e, std::ostream *os)
{
    *os << "{" << e.minimizeOthers << "," << e.restoreMinimized << "," << e.closeOthers << "," << e.reload << "}";
}

TEST_F(WindowCommandsTest, NewNotesOpenBesideTheirWindowWithTheNextNumbers)
{
    Feuille1 *w = startEmpty();
    w->frame().setLeftTwips(3000);
    w->frame().setTopTwips(1500);
    Feuille1 *a = newNoteFrom(w);
    Feuille1 *b = newNoteFrom(w);
    Feuille1 *c = newNoteFrom(w);
    // The first window has used number 1, so the new ones count on from 2, whichever window they
    // are opened from.
    EXPECT_EQ(a->caption(), QStringLiteral("pinvelo 2"));
    EXPECT_EQ(b->caption(), QStringLiteral("pinvelo 3"));
    EXPECT_EQ(c->caption(), QStringLiteral("pinvelo 4"));
    // Both from the same window: the same spot, 200 twips right of and below
    // it, to the nearest pixel (15 twips).
    EXPECT_NEAR(a->frame().leftTwips(), 3200, 15);
    EXPECT_NEAR(a->frame().topTwips(), 1700, 15);
    // No tolerance here: both notes start from the same window, so the rounding to pixels must
    // come out the same.
    EXPECT_EQ(b->frame().leftTwips(), a->frame().leftTwips());
    EXPECT_EQ(b->frame().topTwips(), a->frame().topTwips());
    EXPECT_TRUE(a->isVisible());
    // A new note has no file number yet; it gets one when it is first stored.
    EXPECT_EQ(a->noteFile().tag(), QString());
    EXPECT_EQ(a->frame().widthTwips(), 6195) << "a new note has the class's design size, no settings read";
}

TEST_F(WindowCommandsTest, WindowMenuEnablingFollowsTheOtherWindows)
{
    Feuille1 *w = startEmpty();
    EXPECT_EQ(openWindowMenu(w), (Enabled{false, false, false, false})) << "single window, no note files";

    notes->openAbout();
    EXPECT_EQ(openWindowMenu(w), (Enabled{false, false, true, false})) << "the About window counts for item 2 only";

    Feuille1 *a = newNoteFrom(w);
    Feuille1 *b = newNoteFrom(w);
    a->showMinimized();
    // With a minimized and b not, there is something to minimize and something to restore at the
    // same time.
    EXPECT_EQ(openWindowMenu(w), (Enabled{true, true, true, false}));
    b->showMinimized();
    EXPECT_EQ(openWindowMenu(w), (Enabled{false, true, true, false})) << "every other note minimized";

    // Two note files, one shown by an open numbered note: the reload has work.
    writeBytes(QStringLiteral("PINVL1.TXT"), "1\r\n");
    writeBytes(QStringLiteral("PINVL2.TXT"), "2\r\n");
    // Only now does an open note stand for one of the two files, so one file is left to reload.
    a->setNoteFile(NoteFile::numbered(QStringLiteral("1")));
    EXPECT_TRUE(openWindowMenu(w).reload);
    // The leading space is deliberate: a tag written this way must count as a number too. Two
    // numbered notes against two files leave nothing to reload.
    b->setNoteFile(NoteFile::numbered(QStringLiteral(" 2")));
    EXPECT_FALSE(openWindowMenu(w).reload) << "as many open numbered notes as files";
    // Opening the menu also sets the help context, which the next F1 would use.
    EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), 700);
}

TEST_F(WindowCommandsTest, MinimizeAndRestoreTheOthers)
{
    Feuille1 *w = startEmpty();
    Feuille1 *a = newNoteFrom(w);
    Feuille1 *b = newNoteFrom(w);
    b->showMaximized();
    NoteCommands::of(*w)->run(Command::MinimizeOthers);
    EXPECT_TRUE(a->isMinimized());
    EXPECT_TRUE(b->isMinimized()) << "a maximized window is minimized too";
    EXPECT_FALSE(w->isMinimized());
    // Now the three notes are minimized, and the command is run from a, which is minimized itself.
    w->showMinimized();
    NoteCommands::of(*a)->run(Command::RestoreMinimized);
    EXPECT_FALSE(a->isMinimized());
    EXPECT_FALSE(b->isMinimized());
    EXPECT_FALSE(w->isMinimized()) << "restoring counts this window too";
}

TEST_F(WindowCommandsTest, CloseTheOthersStoresEachAndClosesTheAboutWindow)
{
    Feuille1 *w = startEmpty();
    Feuille1 *a = newNoteFrom(w);
    Feuille1 *b = newNoteFrom(w);
    controlsOf(*a).Texte1->setPlainText(QStringLiteral("A"));
    controlsOf(*b).Texte1->setPlainText(QStringLiteral("B"));
    notes->openAbout();
    // The three notes and the About window.
    ASSERT_EQ(notes->windows().count(), 4);
    NoteCommands::of(*w)->run(Command::CloseOthers);
    EXPECT_EQ(notes->windows().count(), 1);
    EXPECT_TRUE(notes->windows().contains(w));
    EXPECT_FALSE(platform->programEnded());
    // The first note opened is not the first stored: w stays open and gets no file, so a takes
    // number 1 and b number 2.
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("A\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("B\r\n"));
}

TEST_F(WindowCommandsTest, QuitAllStoresEveryNoteThenEnds)
{
    Feuille1 *w = startEmpty();
    Feuille1 *a = newNoteFrom(w);
    Feuille1 *b = newNoteFrom(w);
    // Each note has its own text, so the files show which note was stored under which number.
    controlsOf(*w).Texte1->setPlainText(QStringLiteral("mine"));
    controlsOf(*a).Texte1->setPlainText(QStringLiteral("first other"));
    controlsOf(*b).Texte1->setPlainText(QStringLiteral("second other"));
    notes->openAbout();
    notes->quitAll(*w);
    EXPECT_TRUE(platform->programEnded());
    // The others close first, in collection order; this window last.
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("first other\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("second other\r\n"));
    // The note that asked to quit is stored last and so gets the highest number, although it was
    // opened first.
    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), QByteArray("mine\r\n"));
    // Any value other than the "-" given for a missing key shows that the section was written.
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(readIni(*app, QStringLiteral("fiche%1").arg(n), QStringLiteral("Fiche_top"), QStringLiteral("-")),
                  QStringLiteral("-"));
}

// Closing many notes at once stores their sections in one write of the
// settings file; only the window that ends the program writes on its own.
TEST_F(WindowCommandsTest, QuitAllWritesTheSettingsFileOnceForTheOthersThenForItself)
{
    const int replaces = settingsWritesClosingOthers([this](Feuille1 *w) { notes->quitAll(*w); });
    EXPECT_TRUE(platform->programEnded());
    // The helper has already checked the stored texts and settings by now; only the count is
    // skipped where file watching does not work.
    if (replaces < 0)
        GTEST_SKIP() << "inotify is not available here";
    // One write for the four others together and one for the window that ends the program.
    EXPECT_EQ(replaces, 2);
}

TEST_F(WindowCommandsTest, CloseTheOthersWritesTheSettingsFileOnce)
{
    const int replaces = settingsWritesClosingOthers([](Feuille1 *w) { NoteCommands::of(*w)->run(Command::CloseOthers); });
    EXPECT_FALSE(platform->programEnded());
    if (replaces < 0)
        GTEST_SKIP() << "inotify is not available here";
    // Only one write: the window that ran the command stays open and stores nothing.
    EXPECT_EQ(replaces, 1);
}

TEST_F(WindowCommandsTest, DestroyAllAnsweredNoChangesNothing)
{
    Feuille1 *w = startEmpty();
    controlsOf(*w).Texte1->setPlainText(QStringLiteral("keep"));
    // The answer has to be queued before the command, which asks its question and goes on within
    // the same call.
    platform->queueAnswer(MsgBox::No);
    notes->destroyAllFiches(*w);
    ASSERT_EQ(platform->messages().size(), 1);
    const auto &m = platform->messages().first();
    EXPECT_EQ(m.prompt, QStringLiteral("Vous voulez vraiment\r\ndétruire toutes les fiches ?"));
    EXPECT_EQ(m.style, 308);
    EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
    // Text, program and window count together show that the refusal stopped the command before it
    // touched anything.
    EXPECT_EQ(w->ficheText(), QStringLiteral("keep"));
    EXPECT_FALSE(platform->programEnded());
    EXPECT_EQ(notes->windows().count(), 1);
}

TEST_F(WindowCommandsTest, DestroyAllErasesTheOpenNotesOnly)
{
    writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
    writeBytes(QStringLiteral("PINVL2.TXT"), "two\r\n");
    writeBytes(QStringLiteral("PINVL3.TXT"), "three\r\n");
    // A section for each file, so that the test can tell the sections removed with their notes
    // from the one that must stay.
    writeBytes(QStringLiteral("pinvelo.INI"), "[fiche1]\r\nFiche_top=1\r\n[fiche2]\r\nFiche_top=2\r\n[fiche3]\r\nFiche_top=3\r\n");
    Feuille1 *w = loadNote();
    ASSERT_EQ(notes->windows().count(), 3);
    // Note 3 is closed first: its file must survive the destruction.
    auto *third = dynamic_cast<Feuille1 *>(notes->windows().at(2));
    ASSERT_EQ(third->noteFile().tag(), QStringLiteral("3"));
    // Closing takes note 3 out of the collection, and with it out of reach of a command that goes
    // through the open notes.
    third->close();
    // An open note with text but no file: destroying it must neither store it nor put anything in
    // the Trash.
    Feuille1 *fresh = newNoteFrom(w);
    controlsOf(*fresh).Texte1->setPlainText(QStringLiteral("never saved"));

    // Points the Trash into the test's own folder; it must come before the command, or the files
    // would go elsewhere and the checks below would not find them.
    platform->setTrashDataHome(path(QStringLiteral(".data")));
    platform->queueAnswer(MsgBox::Yes);
    notes->destroyAllFiches(*w);
    EXPECT_TRUE(platform->programEnded());
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT")));
    EXPECT_FALSE(exists(QStringLiteral("PINVL2.TXT")));
    // Each destroyed file in the Trash with the info that restores it; the
    // closed note's file is not among them.
    const std::pair<const char *, QByteArray> trashed[] = {{"PINVL1.TXT", "one\r\n"}, {"PINVL2.TXT", "two\r\n"}};
    for (const auto &[name, bytes] : trashed) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        EXPECT_EQ(readBytes(QStringLiteral(".data/Trash/files/") + file), bytes);
        // Only the beginning is compared, because the Trash format has a deletion date after the
        // path.
        EXPECT_TRUE(readBytes(QStringLiteral(".data/Trash/info/") + file + QStringLiteral(".trashinfo"))
                        .startsWith("[Trash Info]\nPath=" + QFile::encodeName(path(file)) + "\n"));
    }
    // Two files and no more: neither the closed note 3 nor the never-saved note has left anything
    // here.
    EXPECT_EQ(QDir(path(QStringLiteral(".data/Trash/files"))).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), QByteArray("three\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL4.TXT"))) << "the never-saved note stores nothing";
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"), false);
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche2]"), false);
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche3]"), true);
}

TEST_F(WindowCommandsTest, AlwaysVisibleItemTurnsTheSettingOnAndOff)
{
    Feuille1 *w = startEmpty();
    NoteCommands::of(*w)->run(Command::AlwaysVisible);
    // checked() is the setting and keptAbove() what is done to the window; the two must change
    // together in both directions.
    EXPECT_TRUE(w->alwaysVisible().checked());
    EXPECT_TRUE(w->alwaysVisible().keptAbove());
    NoteCommands::of(*w)->run(Command::AlwaysVisible);
    EXPECT_FALSE(w->alwaysVisible().checked());
    EXPECT_FALSE(w->alwaysVisible().keptAbove());
}

// Turned on and off again and again, the setting changes the window as it
// stands: never a new native window, never a pixel of movement, and the
// window comes to the keyboard each time.
TEST_F(WindowCommandsTest, AlwaysVisibleKeepsTheVeryWindowInPlace)
{
    Feuille1 *w = startEmpty();
    Feuille1 *other = newNoteFrom(w);
    // Lets pending window events run first, so that the handle, the id and the geometry noted
    // below are settled ones.
    QApplication::processEvents();
    const WId id = w->winId();
    const QWindow *handle = w->windowHandle();
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        // Round 1 turns the setting on, round 2 off, and so on; after ten rounds it is off again.
        const bool on = i % 2 == 1;
        // Gives the keyboard to the other note first, so that w being active at the end of the
        // round is the command's doing.
        other->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        NoteCommands::of(*w)->run(Command::AlwaysVisible);
        QApplication::processEvents();
        EXPECT_EQ(w->alwaysVisible().checked(), on);
        EXPECT_EQ(w->alwaysVisible().keptAbove(), on);
        ASSERT_FALSE(platform->staysOnTopCalls.isEmpty());
        EXPECT_EQ(platform->staysOnTopCalls.last().window, w);
        EXPECT_EQ(platform->staysOnTopCalls.last().onTop, on);
        // Changing the flags through QWidget::setWindowFlags() hides the window and may create it
        // anew. The handle, the id, the geometry and the visibility are compared to rule that out.
        EXPECT_EQ(w->windowHandle(), handle);
        EXPECT_EQ(w->winId(), id) << "the native window was made again";
        EXPECT_EQ(w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_EQ(w->frameGeometry(), frame);
        EXPECT_EQ(w->geometry(), inner);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
}

// What the window manager does with a window the program shows again after
// minimizing it.
enum class WindowManager {
    Asked,     // activates it when asked, and no more
    AtOnce,    // activates it as it shows it, before the next request
    Late,      // activates it once the handler that asked has run, after the
               // request for the note the command ran in (Xfce's)
};

// Stands for the window manager that activates each window the program
// shows again.
class ActivatesWhatItShowsAgain : public QObject {
public:
    // The flag chooses between the Late and the AtOnce behaviour of WindowManager; for Asked the
    // filter is not installed at all.
    explicit ActivatesWhatItShowsAgain(bool late) : m_late(late) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            // Sound because the filter is installed on notes only, which are widgets.
            auto *window = static_cast<QWidget *>(watched);
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            // True only for a window that was minimized and no longer is; minimizing or maximizing
            // it does not pass.
            if ((change->oldState() & Qt::WindowMinimized) && !window->isMinimized()) {
                // A queued call runs once control is back in the event loop, so this activation
                // comes after the command's own requests and would take the keyboard away from its
                // note. With the window as context, the call is dropped if the window is destroyed
                // first.
                if (m_late)
                    QMetaObject::invokeMethod(window, [window] { window->activateWindow(); }, Qt::QueuedConnection);
                else
                    window->activateWindow();
            }
        }
        // The event goes on to the window, which still has to handle its own change of state.
        return false;
    }

private:
    bool m_late;
};

struct RestoreCase {
    const char *name;
    bool byKey; // Shift+F2, else the menu item
    WindowManager windowManager;
    bool restoredKeptOnTop; // the last restored note carries the always-visible mark
};

// Key and menu item are each paired with three situations, because the keyboard focus may be in a
// different place when the command starts. The always-visible mark is tried without the filter, so
// that its effect is seen alone.
const RestoreCase restoreCases[] = {
    {"key, the window manager activating what it shows", true, WindowManager::AtOnce, false},
    {"menu item, the window manager activating what it shows", false, WindowManager::AtOnce, false},
    {"key, the window manager activating what it shows late", true, WindowManager::Late, false},
    {"menu item, the window manager activating what it shows late", false, WindowManager::Late, false},
    {"key, a restored note kept always visible", true, WindowManager::Asked, true},
    {"menu item, a restored note kept always visible", false, WindowManager::Asked, true},
};

void PrintTo(const RestoreCase &c, std::ostream *os)
{
    *os << c.name;
}

class RestoreMinimizedTest : public WindowCommandsTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreMinimizedTest, LeavesTheKeyboardInTheNoteItRanIn)
{
    const RestoreCase &c = GetParam();
    Feuille1 *w = startEmpty();
    Feuille1 *a = newNoteFrom(w);
    Feuille1 *b = newNoteFrom(w);
    // Lives on the stack for the length of the test; Qt drops an event filter by itself when the
    // filter object is destroyed.
    ActivatesWhatItShowsAgain windowManager(c.windowManager == WindowManager::Late);
    if (c.windowManager != WindowManager::Asked) {
        a->installEventFilter(&windowManager);
        b->installEventFilter(&windowManager);
    }
    // Set before minimizing, so that b is restored with the mark already on it. As b is restored
    // last, its return to the top comes closest to the moment when w should get the keyboard.
    b->alwaysVisible().setChecked(c.restoredKeptOnTop);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    NoteCommands::of(*w)->run(Command::MinimizeOthers);
    QApplication::processEvents();
    // Without both notes minimized there would be nothing to restore, and the checks below would
    // prove little.
    ASSERT_TRUE(a->isMinimized() && b->isMinimized());

    if (c.byKey)
        QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F2, Qt::ShiftModifier);
    else
        controlsOf(*w).item(Command::RestoreMinimized)->trigger();
    // Until the keyboard has settled: what the window manager did late, and
    // what the program did about it.
    QTest::qWait(200);

    EXPECT_FALSE(a->isMinimized());
    EXPECT_FALSE(b->isMinimized());
    // The window manager is asked for each note shown again (a desktop that
    // keeps a minimized window mapped shows it again on no other request),
    // then for this one, which keeps the keyboard, and for this one alone
    // after that.
    ASSERT_GE(platform->activateCalls.size(), 3);
    // The list is not cleared before the command, so this also requires that none of the steps
    // above asked for an activation through the platform.
    EXPECT_EQ(platform->activateCalls.mid(0, 3), (QList<QWidget *>{a, b, w}));
    for (QWidget *later : platform->activateCalls.mid(3))
        EXPECT_EQ(later, w);
    // Handing the keyboard back to w must not cost b its place above other windows, nor give it
    // one it did not have.
    EXPECT_EQ(b->alwaysVisible().keptAbove(), c.restoredKeptOnTop);
    QWidget *active = QApplication::activeWindow();
    EXPECT_EQ(active, w) << "active: " << (active ? active->windowTitle().toStdString() : "none");
    // An active window is not enough: the text control inside it must have the focus, or typing
    // would go nowhere.
    EXPECT_EQ(QApplication::focusWidget(), controlsOf(*w).Texte1);
    // What the user types next.
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClicks(focus, QStringLiteral("ici"));
    // The letters are sent to whatever has the focus, so finding them in w and in neither of the
    // others is the result a user would see.
    EXPECT_EQ(w->ficheText().toStdString(), "ici");
    EXPECT_EQ(a->ficheText().toStdString(), "");
    EXPECT_EQ(b->ficheText().toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Paths, RestoreMinimizedTest, ::testing::ValuesIn(restoreCases),
                         [](const ::testing::TestParamInfo<RestoreCase> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(WindowCommandsTest, ReloadBringsBackAClosedNote)
{
    writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
    writeBytes(QStringLiteral("PINVL2.TXT"), "two\r\n");
    writeBytes(QStringLiteral("PINVL3.TXT"), "three\r\n");
    Feuille1 *w = loadNote();
    // The notes are opened in the order of their file numbers, so index 1 is file 2; the assertion
    // below makes sure of it.
    auto *second = dynamic_cast<Feuille1 *>(notes->windows().at(1));
    ASSERT_EQ(second->noteFile().tag(), QStringLiteral("2"));
    second->close();
    ASSERT_EQ(notes->windows().count(), 2);
    NoteCommands::of(*w)->run(Command::ReloadClosed);
    ASSERT_EQ(notes->windows().count(), 3);
    auto *back = dynamic_cast<Feuille1 *>(notes->windows().at(2));
    // The window number goes on counting, so after windows 1 to 3 the note comes back as number 4,
    // while its file keeps the number 2.
    EXPECT_EQ(back->caption(), QStringLiteral("pinvelo 4 - PINVL2.TXT"));
    // The line end stored in the file is not part of the text shown.
    EXPECT_EQ(back->ficheText(), QStringLiteral("two"));
    EXPECT_TRUE(back->isVisible());
}

} // namespace
