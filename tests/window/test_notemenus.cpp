// The note windows share one set of menus: each note's menu bar shows the
// same seven menus, and a menu opened from a note's bar shows that note's
// state and runs its items on that note, whichever way it was opened.
#include "windowsupport.h"

#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/commands/notemenus.h"
#include "window/note/alwaysvisible.h"
#include "window/note/tagline.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

class NoteMenusTest : public WindowFixture {
protected:
    Feuille1 *shownNote()
    {
        auto *w = loadNote();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    // The menus of the program, and those a note's window holds (a menu bar
    // makes one for its overflow button once the toolkit has found a title
    // that does not fit, whether or not the button shows).
    static int menuWidgets(bool withinANote = false)
    {
        int n = 0;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (qobject_cast<QMenu *>(widget) && (widget->parentWidget() != nullptr) == withinANote)
                ++n;
        }
        return n;
    }

    static void select(Feuille1 *w, int start, int length)
    {
        QTextCursor c = controlsOf(*w).Texte1->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        controlsOf(*w).Texte1->setTextCursor(c);
    }
};

TEST_F(NoteMenusTest, EveryNoteShowsTheSameSevenMenus)
{
    Feuille1 *first = shownNote();
    const int menusOfOne = menuWidgets();
    ASSERT_EQ(menusOfOne, 6) << "six menus with items; A propos is a title alone";
    const int heldByOne = menuWidgets(true);
    EXPECT_LE(heldByOne, 1);
    std::vector<Feuille1 *> all{first};
    for (int i = 0; i < 4; ++i)
        all.push_back(shownNote());
    EXPECT_EQ(menuWidgets(), menusOfOne) << "a note made menus of its own";
    EXPECT_LE(menuWidgets(true), 5) << "a note holds menus beyond its bar's overflow menu";
    for (Feuille1 *w : all) {
        EXPECT_EQ(w->menuBar()->actions().size(), 7);
        EXPECT_EQ(controlsOf(*w).menu(MenuId::File), controlsOf(*first).menu(MenuId::File));
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(controlsOf(*w).topMenus()[i]->text(), controlsOf(*first).topMenus()[i]->text());
            EXPECT_EQ(controlsOf(*w).topMenus()[i]->menu(), controlsOf(*first).topMenus()[i]->menu()) << "another menu behind the title";
        }
        for (QAction *title : controlsOf(*w).topMenus())
            EXPECT_FALSE(w->menuBar()->actionGeometry(title).isEmpty()) << qPrintable(title->text());
    }
}

TEST_F(NoteMenusTest, TheMenusGoWithTheLastNoteAndComeBackWithTheNext)
{
    QPointer<QMenu> file;
    {
        Feuille1 *a = bareWindow();
        Feuille1 *b = bareWindow();
        file = controlsOf(*a).menu(MenuId::File);
        delete a;
        EXPECT_TRUE(file) << "another note still shows them";
        EXPECT_EQ(controlsOf(*b).menu(MenuId::File), file.data());
        delete b;
    }
    EXPECT_FALSE(file) << "menus outlive every note";
    EXPECT_EQ(menuWidgets(), 0);
    Feuille1 *c = bareWindow();
    EXPECT_EQ(menuWidgets(), 0) << "a note not used yet needs no menu";
    EXPECT_TRUE(controlsOf(*c).item(Command::CloseFiche)->text().startsWith(QStringLiteral("Fermer &la fiche")));
    EXPECT_EQ(menuWidgets(), 6);
}

// ---- a menu opened from a note acts on that note ----

// The ways a user opens a menu from a bar: a click on its title, its letter
// with Alt, or Alt alone and then the arrows that walk the bar.
enum class Opening { Mouse, AltKey, WalkingTheBar };

struct OwnNoteCase {
    const char *name;
    MenuId menu;
    Qt::Key letter; // the title's access key
    Command command; // the item
    // Makes the two notes differ in what the item shows.
    std::function<void(Feuille1 *a, Feuille1 *b)> setup;
    // What the item shows for a note: enabled, and checked when it can be.
    std::function<std::pair<bool, bool>(Feuille1 *note, bool isA)> shown;
    // Chosen from A's menu: what A and B are then.
    std::function<void(NoteMenusTest &, Feuille1 *a, Feuille1 *b)> chosenFromA;
};

void PrintTo(const OwnNoteCase &c, std::ostream *os)
{
    *os << c.name;
}

const OwnNoteCase kOwnNote[] = {
    {"SaveNow", MenuId::File, Qt::Key_F, Command::SaveNow,
     [](Feuille1 *a, Feuille1 *b) {
         a->setFicheText(QStringLiteral("alpha"));
         a->setDirty(true); // changed
         b->setFicheText(QStringLiteral("beta"));
         b->setDirty(false); // unchanged
     },
     [](Feuille1 *, bool isA) { return std::pair{isA, false}; },
     [](NoteMenusTest &, Feuille1 *a, Feuille1 *b) {
         EXPECT_FALSE(a->isDirty()) << "A was not stored";
         EXPECT_FALSE(a->noteFile().tag().trimmed().isEmpty()) << "A has no note number";
         EXPECT_TRUE(b->noteFile().tag().isEmpty()) << "B was stored";
     }},
    {"Copy", MenuId::Edit, Qt::Key_E, Command::Copy,
     [](Feuille1 *a, Feuille1 *b) {
         a->setFicheText(QStringLiteral("alpha"));
         b->setFicheText(QStringLiteral("beta"));
         QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
     },
     [](Feuille1 *, bool isA) { return std::pair{isA, false}; },
     [](NoteMenusTest &, Feuille1 *, Feuille1 *) {
         EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alp"));
     }},
    {"AlwaysVisible", MenuId::Fen, Qt::Key_N, Command::AlwaysVisible, [](Feuille1 *, Feuille1 *b) { b->alwaysVisible().toggle(); },
     [](Feuille1 *, bool isA) { return std::pair{true, !isA}; },
     [](NoteMenusTest &, Feuille1 *a, Feuille1 *b) {
         EXPECT_TRUE(a->alwaysVisible().checked());
         EXPECT_TRUE(a->alwaysVisible().keptAbove());
         EXPECT_FALSE(b->alwaysVisible().checked()) << "one note alone carries the mark";
     }},
    {"ContextHelp", MenuId::Opt, Qt::Key_O, Command::ContextHelp, [](Feuille1 *, Feuille1 *b) { NoteCommands::of(*b)->run(Command::ContextHelp); },
     [](Feuille1 *, bool isA) { return std::pair{true, isA}; },
     [](NoteMenusTest &, Feuille1 *a, Feuille1 *b) {
         EXPECT_EQ(controlsOf(*a).Aide_Stat_visible->Tag, false);
         EXPECT_EQ(controlsOf(*b).Aide_Stat_visible->Tag, false) << "B's own choice stays";
         EXPECT_FALSE(NoteCommands::of(*a)->helpItemChecked());
         EXPECT_FALSE(NoteCommands::of(*b)->helpItemChecked());
     }},
};

const char *openingName(Opening how)
{
    switch (how) {
    case Opening::Mouse: return "_ByMouse";
    case Opening::AltKey: return "_ByAltKey";
    case Opening::WalkingTheBar: return "_WalkingTheBar";
    }
    return "";
}

class OwnNoteTest : public NoteMenusTest, public ::testing::WithParamInterface<std::tuple<OwnNoteCase, Opening>> {
protected:
    QMenu *openFrom(Feuille1 *w, const OwnNoteCase &c, Opening how)
    {
        QMenu *menu = controlsOf(*w).menu(c.menu);
        if (how == Opening::Mouse) {
            QMenuBar *bar = w->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(controlsOf(*w).menuTitle(c.menu)).center());
        } else {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            controlsOf(*w).Texte1->setFocus();
            if (how == Opening::AltKey) {
                QTest::keyClick(controlsOf(*w).Texte1, c.letter, Qt::AltModifier);
            } else {
                QTest::keyPress(controlsOf(*w).Texte1, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(controlsOf(*w).Texte1, Qt::Key_Alt, Qt::NoModifier);
                QMenuBar *bar = w->menuBar();
                EXPECT_EQ(bar->activeAction(), controlsOf(*w).topMenus()[0]) << "Alt alone did not reach the bar";
                while (bar->activeAction() && bar->activeAction() != controlsOf(*w).menuTitle(c.menu))
                    QTest::keyClick(bar, Qt::Key_Right);
                QTest::keyClick(bar, Qt::Key_Down);
            }
        }
        EXPECT_TRUE(menu->isVisible()) << "the menu did not open";
        return menu;
    }
};

TEST_P(OwnNoteTest, MenusOpenedFromTwoNotesShowAndActOnTheirOwnNote)
{
    const auto &[c, how] = GetParam();
    Feuille1 *a = shownNote();
    Feuille1 *b = shownNote();
    NoteCommands::of(*a)->setHelpContextId(0);
    NoteCommands::of(*b)->setHelpContextId(0);
    c.setup(a, b);
    select(a, 0, 3);
    // Asked of the shared set, not through a note: that would show the
    // note's state on it before any menu opens.
    QAction *item = NoteCommands::of(*a)->menus().item(c.menu, commandRow(c.command).item);

    // Opened from B, from A, from B again: each time the state of the note
    // whose bar was used.
    for (Feuille1 *from : {b, a, b}) {
        const bool isA = from == a;
        SCOPED_TRACE(isA ? "opened from A" : "opened from B");
        QMenu *menu = openFrom(from, c, how);
        const auto [enabled, checked] = c.shown(from, isA);
        EXPECT_EQ(item->isEnabled(), enabled);
        if (item->isCheckable()) {
            EXPECT_EQ(item->isChecked(), checked);
        }
        EXPECT_EQ(NoteCommands::of(*from)->helpContextId(), menuHelpContext(c.menu));
        menu->hide();
    }
    EXPECT_EQ(NoteCommands::of(*a)->helpContextId(), menuHelpContext(c.menu));

    // Chosen from the menu opened from A: it runs on A.
    QMenu *menu = openFrom(a, c, how);
    ASSERT_TRUE(item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_FALSE(menu->isVisible());
    c.chosenFromA(*this, a, b);
}

INSTANTIATE_TEST_SUITE_P(Items, OwnNoteTest,
                         ::testing::Combine(::testing::ValuesIn(kOwnNote),
                                            ::testing::Values(Opening::Mouse, Opening::AltKey,
                                                              Opening::WalkingTheBar)),
                         [](const ::testing::TestParamInfo<std::tuple<OwnNoteCase, Opening>> &info) {
                             return std::string(std::get<0>(info.param).name) + openingName(std::get<1>(info.param));
                         });

// A menu opened by no bar (as a test or a reader may open it) serves the
// active note window.
TEST_F(NoteMenusTest, AMenuOpenedByNoBarServesTheActiveNote)
{
    Feuille1 *a = shownNote();
    Feuille1 *b = shownNote();
    a->setFicheText(QStringLiteral("alpha"));
    b->setFicheText(QStringLiteral("beta"));
    b->setDirty(false);
    for (Feuille1 *active : {a, b, a}) {
        SCOPED_TRACE(active == a ? "A active" : "B active");
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        NoteCommands::of(*a)->setHelpContextId(0);
        NoteCommands::of(*b)->setHelpContextId(0);
        QMenu *file = controlsOf(*active).menu(MenuId::File);
        file->popup(active->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(file->isVisible());
        EXPECT_EQ(NoteCommands::of(*active)->helpContextId(), 100);
        EXPECT_EQ(NoteCommands::of(*(active == a ? b : a))->helpContextId(), 0) << "the other note took the opening";
        EXPECT_EQ(file->actions().at(6)->isEnabled(), active == a);
        EXPECT_EQ(NoteMenus::noteOfMenu(file), active);
        file->hide();
    }
}

// A note's items, asked for through it, show what its menu showed when it
// last opened, and its own marks, whatever another note's menu showed since.
TEST_F(NoteMenusTest, ItemsAskedThroughANoteShowThatNotesState)
{
    Feuille1 *a = bareWindow();
    Feuille1 *b = bareWindow();
    a->setFicheText(QStringLiteral("alpha"));
    b->setFicheText(QStringLiteral("beta"));
    b->setDirty(false);
    b->setDisplayModes({true, true, false});
    NoteCommands::of(*a)->menuOpened(MenuId::File);
    NoteCommands::of(*b)->menuOpened(MenuId::File);
    EXPECT_TRUE(controlsOf(*a).item(Command::SaveNow)->isEnabled());
    EXPECT_FALSE(controlsOf(*b).item(Command::SaveNow)->isEnabled());
    EXPECT_TRUE(controlsOf(*a).item(Command::ShowToolbar)->isChecked());
    EXPECT_FALSE(controlsOf(*b).item(Command::ShowToolbar)->isChecked());
    // Triggered through a note, an item runs on it.
    controlsOf(*b).item(Command::ContextHelp)->trigger();
    EXPECT_EQ(controlsOf(*b).Aide_Stat_visible->Tag, false);
    EXPECT_EQ(controlsOf(*a).Aide_Stat_visible->Tag, true);
    controlsOf(*a).menuTitle(MenuId::Approp)->trigger();
    EXPECT_EQ(NoteCommands::of(*a)->helpContextId(), 500);
    EXPECT_NE(NoteCommands::of(*b)->helpContextId(), 500);
}

// "A propos" is a title without a menu: chosen on a note's bar, it sets
// that note's help context.
TEST_F(NoteMenusTest, AProposChosenOnABarIsThatNotes)
{
    Feuille1 *a = shownNote();
    Feuille1 *b = shownNote();
    NoteCommands::of(*a)->setHelpContextId(0);
    NoteCommands::of(*b)->setHelpContextId(0);
    QMenuBar *bar = b->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(controlsOf(*b).menuTitle(MenuId::Approp)).center());
    EXPECT_EQ(NoteCommands::of(*b)->helpContextId(), 500);
    EXPECT_EQ(NoteCommands::of(*a)->helpContextId(), 0);
}

} // namespace
