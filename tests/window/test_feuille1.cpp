#include "windowsupport.h"

#include "shell/twips.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/alwaysvisible.h"
#include "window/note/notemenubar.h"
#include "window/note/notetoolbar.h"
#include "window/note/tagline.h"
#include "window/note/toolbutton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace {

// The window's inner area has been resized, as the window manager does it.
void resizeHandled(Feuille1 *w)
{
    // The event goes to the central widget, whose size leaves out the menu bar. Old and new size
    // are the same, so nothing really changes size: only the resize handling runs. sendEvent()
    // delivers at once, so the layout can be checked on the next line.
    QWidget *inner = w->centralWidget();
    QResizeEvent resized(inner->size(), inner->size());
    QCoreApplication::sendEvent(inner, &resized);
}

// A menu text is the caption, a tab, then the key name. Section 0 to 0 stops before the first tab;
// with no tab it is the whole text.
QString captionOf(QAction *a)
{
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

// Takes what follows the first tab, and gives an empty string when there is no tab. An item whose
// key name is spaced out inside its caption therefore has no key here.
QString keyOf(QAction *a)
{
    return a->text().section(QLatin1Char('\t'), 1);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Feuille1Test : public WindowFixture {};

TEST_F(Feuille1Test, ToolbarButtonsStandAtTheirPlaces)
{
    Feuille1 *w = bareWindow();
    // The window is not shown in this test, so the buttons are placed by an explicit call before
    // their places are read.
    w->layoutToolbar();
    // Buttons of one group are 375 twips (25 pixels) apart, one pixel more than their 24-pixel
    // pictures. A new group adds a gap: 750 to 1225 is 475. The last step, 5275 to 5770, is 495,
    // so the places can't be worked out from one rule.
    const int lefts[15] = {0, 375, 750, 1225, 1600, 1975, 2450, 2825, 3200, 3675, 4050, 4425, 4900, 5275, 5770};
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(controlsOf(*w).Tool(i).leftTwips(), lefts[i]);
        // 37 twips is no whole number of pixels (37 / 15 is about 2.5), so a button must report
        // the place it was given, not one worked back from its pixels, which would give 30 or 45.
        EXPECT_EQ(controlsOf(*w).Tool(i).topTwips(), 37);
        // Equal cache keys mean the button holds that very picture, not one that looks the same.
        // Null pixmaps have equal keys too, so the null checks below are needed for this one to
        // prove anything.
        EXPECT_EQ(controlsOf(*w).Tool(i).pictureKey(), NoteToolbar::releasedPicture(i).cacheKey());
        EXPECT_FALSE(NoteToolbar::releasedPicture(i).isNull()) << "released picture missing";
        EXPECT_FALSE(NoteToolbar::pressedPicture(i).isNull()) << "pressed picture missing";
        EXPECT_EQ(NoteToolbar::releasedPicture(i).size(), QSize(24, 22));
    }
}

TEST_F(Feuille1Test, NewWindowStartsInTheDesignState)
{
    Feuille1 *w = bareWindow();
    EXPECT_EQ(w->noteFile().tag(), QString());
    EXPECT_EQ(w->isDirty(), false);
    // The Tag of these controls holds the mode as the window knows it; the menu marks checked
    // below are its other face, and the two must agree from the start.
    EXPECT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, true);
    EXPECT_EQ(controlsOf(*w).Menus_visibles->Tag, true);
    EXPECT_TRUE(w->toolbarVisible());
    EXPECT_TRUE(controlsOf(*w).item(Command::ContextHelp)->isChecked());
    EXPECT_TRUE(controlsOf(*w).item(Command::ShowToolbar)->isChecked());
    EXPECT_FALSE(controlsOf(*w).item(Command::AlwaysVisible)->isChecked());
    // Colours are stored with red in the lowest byte: 65535 is 0x00FFFF, so red 255, green 255,
    // blue 0, the yellow expected of the text area's palette below.
    EXPECT_EQ(w->look().backColor(), 65535);
    // The value has its top bit set, so it is negative as a signed 32-bit number; the cast makes
    // the expected side the same.
    EXPECT_EQ(w->look().foreColor(), qint32(0x80000008u));
    EXPECT_EQ(w->look().fontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(w->look().fontSize(), 8.25);
    EXPECT_FALSE(w->look().fontBold());
    EXPECT_EQ(controlsOf(*w).Texte1->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(w->frame().leftTwips(), 2490);
    EXPECT_EQ(w->frame().topTwips(), 1365);
    EXPECT_EQ(w->frame().widthTwips(), 6195);
    EXPECT_EQ(w->frame().heightTwips(), 3300);
    EXPECT_EQ(controlsOf(*w).Texte1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(controlsOf(*w).Texte1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(w->isVisible()) << "whoever creates a note window shows it";
}

TEST_F(Feuille1Test, MenusCarryTheirCaptionsKeysAndHelpNumbers)
{
    Feuille1 *w = bareWindow();
    // One expected menu item. An empty key means that nothing follows a tab in the item's text,
    // even where the caption itself ends in a key name.
    struct Item {
        QAction *action;
        const char *caption;
        QKeySequence key;
        int help;
    };
    const Item items[] = {
        {controlsOf(*w).item(Command::CloseFiche), "Fermer &la fiche", QKeySequence(QStringLiteral("Ctrl+F1")), 100},
        {controlsOf(*w).item(Command::DestroyAllFiches), "Détruire &toutes les fiches ouvertes...", QKeySequence(QStringLiteral("Shift+F7")), 100},
        {controlsOf(*w).item(Command::QuitAll), "&Quitter l'application", QKeySequence(QStringLiteral("Ctrl+F4")), 100},
        {controlsOf(*w).item(Command::Undo), "&Annuler                                      CTRL+Z", QKeySequence(), 200},
        {controlsOf(*w).item(Command::SelectAll), "&Tout sélectionner                       CTRL+F5", QKeySequence(), 200},
        {controlsOf(*w).item(Command::ClearClipboard), "Vide&r le presse-papiers               CTRL+F6", QKeySequence(), 200},
        {controlsOf(*w).item(Command::InsertDateTime), "Insère &date et heure", QKeySequence(QStringLiteral("F2")), 200},
        {controlsOf(*w).item(Command::ChooseTextColor), "Couleur du &texte...", QKeySequence(QStringLiteral("F9")), 300},
        {controlsOf(*w).item(Command::ShowToolbar), "Barre d' &outils", QKeySequence(QStringLiteral("Ctrl+F9")), 400},
        {controlsOf(*w).item(Command::HelpContents), "&?  F1", QKeySequence(), 600},
        {controlsOf(*w).item(Command::HelpInBrief), "En bref...", QKeySequence(), 40},
        {controlsOf(*w).item(Command::HelpWhatFor), "A quoi çà sert ?...", QKeySequence(), 20},
        {controlsOf(*w).item(Command::ReloadClosed), "&Recharger les fenêtres fermées", QKeySequence(QStringLiteral("Shift+F4")), 700},
        {controlsOf(*w).item(Command::AlwaysVisible), "&Toujours Visible", QKeySequence(QStringLiteral("Shift+F5")), 700},
    };
    for (const Item &it : items) {
        SCOPED_TRACE(it.caption);
        EXPECT_EQ(captionOf(it.action), QString::fromUtf8(it.caption));
        // Both sides are compared as key sequences, not as text, so the way the platform spells a
        // modifier in the menu doesn't matter.
        EXPECT_EQ(QKeySequence(keyOf(it.action), QKeySequence::NativeText), it.key);
        EXPECT_EQ(it.action->property("helpContext").toInt(), it.help);
        // Keys are the window's own business: no menu shortcut is registered.
        EXPECT_TRUE(it.action->shortcut().isEmpty());
    }
    // The runs of spaces line the key names up: count them exactly.
    EXPECT_EQ(captionOf(controlsOf(*w).item(Command::Cut)), QStringLiteral("&Couper") + QString(39, ' ') + QStringLiteral("CTRL+X"));
    EXPECT_EQ(captionOf(controlsOf(*w).item(Command::Copy)), QStringLiteral("Cop&ier") + QString(40, ' ') + QStringLiteral("CTRL+C"));
    EXPECT_EQ(captionOf(controlsOf(*w).item(Command::Paste)), QStringLiteral("C&oller") + QString(42, ' ') + QStringLiteral("CTRL+V"));
    EXPECT_EQ(captionOf(controlsOf(*w).item(Command::Delete)), QStringLiteral("&Supprimer") + QString(35, ' ') + QStringLiteral("SUPPR"));
    // The separators sit between the commands' groups.
    const QList<QAction *> fileItems = controlsOf(*w).menu(MenuId::File)->actions();
    // Positions count the separators themselves, so an item added to or taken from this menu moves
    // the ones after it and these numbers with them.
    for (int sep : {3, 5, 8})
        EXPECT_TRUE(fileItems.at(sep)->isSeparator()) << sep;
    EXPECT_TRUE(controlsOf(*w).menu(MenuId::Fen)->actions().at(4)->isSeparator());

    const QStringList tops = {"&Fichier", "&Edition", "&Paramètres", "&Options", "&A propos", "A&ide", "Fe&nêtre"};
    const auto menus = controlsOf(*w).topMenus();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(menus[i]->text(), tops[i]);
    EXPECT_EQ(w->menuBar()->actions().size(), 7);
}

// The menus are every note's: marks set on a note before its menu opens (as
// restoring its settings does) must show on them when it does.
TEST_F(Feuille1Test, AMenuOpenedTheFirstTimeShowsItsItemsWithTheMarksSetBefore)
{
    Feuille1 *w = bareWindow();
    w->setDisplayModes({false, true, true});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QMenuBar *bar = w->menuBar();
    // A real click on the title is used because opening the menu is what is under test. The
    // title's rectangle comes from the menu bar, which has one only once it is laid out, hence the
    // wait for exposure above.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(controlsOf(*w).menuTitle(MenuId::Opt)).center());
    ASSERT_TRUE(controlsOf(*w).menu(MenuId::Opt)->isVisible()) << "the menu did not open";
    // The list is read only after the menu has opened. The pointers are kept and used again below,
    // so the same actions must go on serving while the marks change.
    const QList<QAction *> items = controlsOf(*w).menu(MenuId::Opt)->actions();
    // Stops the test here if the count is wrong, as the lines below index the list directly.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(captionOf(items[0]), QStringLiteral("&Aide contextuelle"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_GT(controlsOf(*w).menu(MenuId::Opt)->actionGeometry(items[1]).height(), 0) << "the items were not laid out in the open menu";

    // Once made, the items follow what is shown, and clicking one runs its
    // command.
    w->setDisplayModes({false, true, false});
    EXPECT_FALSE(items[1]->isChecked());
    // Help is off at this point, so the click has to turn it on: the mark and the window's own Tag
    // must both change.
    QTest::mouseClick(controlsOf(*w).menu(MenuId::Opt), Qt::LeftButton, {}, controlsOf(*w).menu(MenuId::Opt)->actionGeometry(items[0]).center());
    EXPECT_TRUE(items[0]->isChecked()) << "context help was not turned back on";
    EXPECT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, true);
    controlsOf(*w).menu(MenuId::Opt)->close();
}

TEST_F(Feuille1Test, TextAreaFillsTheSpaceBetweenTheBars)
{
    Feuille1 *w = bareWindow();
    w->show();
    QApplication::processEvents();
    // The inner size is taken from the frame after showing, so the test doesn't depend on how
    // thick the window manager's border is.
    const int innerW = w->frame().innerWidthTwips();
    const int innerH = w->frame().innerHeightTwips();
    // The toolbar takes 405 twips (27 pixels) at the top and the status bar 300 (20 pixels) at the
    // bottom; the text area gets what is left.
    EXPECT_EQ(Twips::fromPixels(controlsOf(*w).Texte1->y()), 405);
    EXPECT_EQ(Twips::fromPixels(controlsOf(*w).Texte1->width()), innerW);
    EXPECT_EQ(Twips::fromPixels(controlsOf(*w).Texte1->height()), innerH - 405 - 300);

    w->setDisplayModes({true, true, false});
    // The text area's new place is checked after a resize has been handled, which is where the
    // freed toolbar space is shared out.
    resizeHandled(w);
    EXPECT_EQ(controlsOf(*w).Texte1->y(), 0);
    EXPECT_EQ(Twips::fromPixels(controlsOf(*w).Texte1->height()), innerH - 300);
    // The status bar must end exactly at the inner area's bottom edge, in pixels, so that rounding
    // from twips leaves no gap.
    EXPECT_EQ(controlsOf(*w).StatutBar->y() + controlsOf(*w).StatutBar->height(), Twips::toPixels(innerH));
    EXPECT_EQ(controlsOf(*w).LblStatut->geometry(), controlsOf(*w).StatutBar->rect());
}

// A note is read into its window before the window is shown, and the text
// area is sized for it then: once shown, the text must be laid out, and
// wrapped, at the width the text area really has.
TEST_F(Feuille1Test, ANoteReadBeforeItsWindowIsShownWrapsAtTheShownWidth)
{
    const QString longLine = QStringLiteral("mot ").repeated(200);
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("ligne %1\r\n").arg(i);
    // The long line comes last and has no line break after it, so it is the document's last block
    // and can be fetched with lastBlock().
    text += longLine;
    // 6195 twips is the width a new window has; 3000 is 200 pixels, narrow enough to show a text
    // laid out for the wrong width.
    for (int widthTwips : {6195, 3000}) {
        SCOPED_TRACE(widthTwips);
        Feuille1 *w = bareWindow();
        w->frame().setWidthTwips(widthTwips);
        w->setFicheText(text);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_EQ(Twips::fromPixels(controlsOf(*w).Texte1->width()), w->frame().innerWidthTwips());
        EXPECT_EQ(Twips::fromPixels(controlsOf(*w).Texte1->height()), w->frame().innerHeightTwips() - 405 - 300);
        // The same text put into a window already shown is the reference.
        Feuille1 *shownFirst = bareWindow();
        shownFirst->frame().setWidthTwips(widthTwips);
        shownFirst->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shownFirst));
        shownFirst->setFicheText(text);
        // The viewport is measured, not the widget: a vertical scroll bar, which 500 lines call
        // for, takes its width from the viewport, and the text wraps inside that.
        const int shownWidth = controlsOf(*w).Texte1->viewport()->width();
        // Line counts can be compared only if both windows wrap at the same width, so a difference
        // here ends the test.
        ASSERT_EQ(controlsOf(*shownFirst).Texte1->viewport()->width(), shownWidth);
        const QTextBlock last = controlsOf(*w).Texte1->document()->lastBlock();
        const QTextBlock reference = controlsOf(*shownFirst).Texte1->document()->lastBlock();
        EXPECT_EQ(last.text(), longLine);
        // Without this, two unwrapped lines would give 1 and 1 and the comparison below would pass
        // while proving nothing.
        ASSERT_GT(last.layout()->lineCount(), 1) << "the long line was not wrapped";
        EXPECT_EQ(last.layout()->lineCount(), reference.layout()->lineCount());
        // Equal counts alone could hide lines that run too wide, so each wrapped line's own text
        // width is checked against the viewport.
        for (int i = 0; i < last.layout()->lineCount(); ++i)
            EXPECT_LE(last.layout()->lineAt(i).naturalTextWidth(), shownWidth);
        shownFirst->close();
        // The text went in with carriage return and line feed pairs. The editor's document keeps
        // blocks instead, so reading back must restore the same line ends.
        EXPECT_EQ(w->ficheText(), text);
        w->close();
    }
}

TEST_F(Feuille1Test, AWindowResizedByTheUserStoresItsNewSize)
{
    Feuille1 *w = bareWindow();
    w->frame().setWidthTwips(6000);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->frame().widthTwips(), 6000);
    // resize() sets the size without the frame, while the stored size includes it. The stored
    // width must thus be at least 500 * 15 = 7500 twips, and more where there is a border.
    w->resize(500, 300); // as the user drags the frame
    QApplication::processEvents();
    // The outer frame, whatever the window manager's border.
    EXPECT_EQ(w->frame().widthTwips(), w->frameGeometry().width() * 15);
    EXPECT_EQ(w->frame().heightTwips(), w->frameGeometry().height() * 15);
    EXPECT_GE(w->frame().widthTwips(), 500 * 15);
}

// Whether a window shown behind stays there is the window manager's to
// honour, which the real-display suite checks; here, what the window asks.
TEST_F(Feuille1Test, FocusGivenToTheTextBringsItsWindowToTheKeyboard)
{
    Feuille1 *front = bareWindow();
    front->showNote();
    Feuille1 *behind = bareWindow();
    behind->showNoteBehind();
    EXPECT_TRUE(behind->isVisible());
    // Only that showing is behind: shown again later, it comes to the front.
    EXPECT_FALSE(behind->testAttribute(Qt::WA_ShowWithoutActivating));

    front->focusText();
    // Activation is granted by the window system some time after the request, so the focus can be
    // read only once the window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    EXPECT_TRUE(controlsOf(*front).Texte1->hasFocus());
    behind->focusText();
    ASSERT_TRUE(QTest::qWaitForWindowActive(behind));
    EXPECT_TRUE(controlsOf(*behind).Texte1->hasFocus());
}

TEST_F(Feuille1Test, HidingTheMenusGivesTheTextAreaTheirHeightAtOnce)
{
    Feuille1 *w = bareWindow();
    w->show();
    QApplication::processEvents();
    const int before = controlsOf(*w).Texte1->height();
    const int barHeight = w->menuBar()->height();
    ASSERT_GT(barHeight, 0);

    w->setDisplayModes({true, false, true});
    EXPECT_FALSE(w->menuBar()->isVisible());
    EXPECT_EQ(controlsOf(*w).Menus_visibles->Tag, false);
    // No resize is sent here, unlike in the toolbar case: setDisplayModes() itself must hand the
    // bar's height over before it returns.
    EXPECT_EQ(controlsOf(*w).Texte1->height(), before + barHeight);

    w->setDisplayModes({true, true, true});
    EXPECT_EQ(controlsOf(*w).Menus_visibles->Tag, true);
    EXPECT_EQ(controlsOf(*w).Texte1->height(), before);
}

// The menu bar lies across the top of the window at the height it asks for
// at that width, the inner area takes the rest, and the window may not be
// made shorter than the bar; with the bar hidden, the inner area is all of
// the window.
TEST_F(Feuille1Test, MenuBarAcrossTheTopAndTheInnerAreaBelowIt)
{
    Feuille1 *w = bareWindow();
    w->show();
    QApplication::processEvents();
    struct Case {
        int width;
        bool menus;
    };
    for (const Case c : {Case{413, true}, Case{413, false}, Case{180, true}, Case{600, false}, Case{600, true}}) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.menus);
        w->setDisplayModes({true, c.menus, true});
        w->resize(c.width, 260);
        QApplication::processEvents();
        QMenuBar *bar = w->menuBar();
        const int top = c.menus ? bar->heightForWidth(c.width) : 0;
        ASSERT_GT(bar->heightForWidth(c.width), 0);
        EXPECT_EQ(bar->isVisible(), c.menus);
        if (c.menus)
            EXPECT_EQ(bar->geometry(), QRect(0, 0, c.width, top));
        EXPECT_EQ(w->centralWidget()->geometry(), QRect(0, top, c.width, 260 - top));
        EXPECT_EQ(w->minimumSize(), QSize(0, c.menus ? bar->heightForWidth(0) : 0));
    }
}

// Shown frame first, the window goes to the window manager before its menu
// bar and inner area are shown and laid out; at the next turn of the event
// loop they come back exactly where a window shown at once has them, with
// the display modes it has then. A window shown already keeps its parts.
TEST_F(Feuille1Test, ShownFrameFirstItsPartsComeBackInTheirPlaces)
{
    struct Case {
        const char *name;
        bool menus;       // the menu bar's mode when shown
        bool shownBefore; // the window was on the screen already
        std::optional<bool> menusMeanwhile; // the mode set before the parts came back
        bool gone = false; // the window closed before they came back
    };
    const Case cases[] = {
        {"with its menu bar", true, false, std::nullopt},
        {"without its menu bar", false, false, std::nullopt},
        {"its bar taken away meanwhile", true, false, false},
        {"its bar asked for meanwhile", false, false, true},
        {"on the screen already", true, true, std::nullopt},
        {"closed meanwhile", true, false, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool menusAtEnd = c.menusMeanwhile.value_or(c.menus);
        Feuille1 *reference = bareWindow();
        reference->setDisplayModes({true, menusAtEnd, true});
        reference->resize(413, 260);
        reference->showNote();
        QPointer<Feuille1> w = bareWindow();
        w->setDisplayModes({true, c.menus, true});
        w->resize(413, 260);
        if (c.shownBefore) {
            w->showNote();
            QApplication::processEvents();
        }
        w->showNoteFrameFirst();
        ASSERT_TRUE(w->windowHandle());
        EXPECT_TRUE(w->windowHandle()->isVisible()) << "the window is out at once";
        EXPECT_EQ(w->centralWidget()->isVisible(), c.shownBefore) << "the inner area waits";
        EXPECT_EQ(w->menuBar()->isVisible(), c.shownBefore && c.menus) << "the bar waits";
        if (c.menusMeanwhile)
            w->setDisplayModes({true, *c.menusMeanwhile, true});
        if (c.gone)
            delete w.data();
        QApplication::processEvents();
        if (c.gone) {
            EXPECT_FALSE(w);
            continue;
        }
        EXPECT_TRUE(w->centralWidget()->isVisible());
        EXPECT_EQ(w->menuBar()->isVisible(), menusAtEnd);
        EXPECT_EQ(w->menusModeShown(), menusAtEnd);
        EXPECT_EQ(w->menuBar()->geometry(), reference->menuBar()->geometry());
        EXPECT_EQ(w->centralWidget()->geometry(), reference->centralWidget()->geometry());
        EXPECT_EQ(w->minimumSize(), reference->minimumSize());
        if (menusAtEnd)
            EXPECT_TRUE(w->noteMenuBar().titlesMade()) << "a bar that comes back has its titles";
    }
}

// The context-help mode is each note's own, shown by its status line: the
// date, centred, when off; the typing hint, left-aligned, when on.
TEST_F(Feuille1Test, ContextHelpModeIsShownByEachNotesStatusLine)
{
    Feuille1 *a = bareWindow();
    Feuille1 *b = bareWindow();
    // Only the second note is changed, so that the check on the first one can show the mode is not
    // shared.
    b->setDisplayModes({false, true, true});
    EXPECT_EQ(controlsOf(*b).Aide_Stat_visible->Tag, false);
    EXPECT_FALSE(NoteCommands::of(*b)->helpItemChecked());
    // The expected day is fixed, so this holds only while the clock the window reads is held at
    // that date.
    EXPECT_EQ(controlsOf(*b).LblStatut->text(), QStringLiteral("mercredi, 17/01/2001"));
    EXPECT_TRUE(controlsOf(*b).LblStatut->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(controlsOf(*a).Aide_Stat_visible->Tag, true) << "the other note's mode is untouched";
    EXPECT_EQ(b->ficheSettings().helpMode, 0) << "its stored setting reads what is shown";

    b->setDisplayModes({true, true, true});
    EXPECT_TRUE(NoteCommands::of(*b)->helpItemChecked());
    EXPECT_EQ(controlsOf(*b).LblStatut->text(), QStringLiteral("Saisissez votre texte."));
    EXPECT_TRUE(controlsOf(*b).LblStatut->alignment() & Qt::AlignLeft);
    // The stored setting writes on as -1 and off as 0, so code that reads it must not test for 1.
    EXPECT_EQ(b->ficheSettings().helpMode, -1);
}

TEST_F(Feuille1Test, EveryChangeOfTheTextMarksTheNoteDirty)
{
    Feuille1 *w = bareWindow();
    w->show();
    controlsOf(*w).Texte1->setFocus();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_A);
    EXPECT_EQ(w->isDirty(), true);
    // The flag is cleared before each step, so that what is read afterwards comes from that step
    // alone.
    w->setDirty(false);
    // The area holds the letter typed above, so setting an empty text is a real change. A text set
    // by the program marks the note just as typing does.
    w->setFicheText(QString());
    EXPECT_EQ(w->isDirty(), true);
    // A font or colour change is no change of the text.
    w->setDirty(false);
    w->look().setFontBold(true);
    w->look().setBackColor(0xFF);
    EXPECT_EQ(w->isDirty(), false);
}

TEST_F(Feuille1Test, StatusHintsFollowTheMouseOnlyWithContextHelpOn)
{
    Feuille1 *w = bareWindow();
    w->show();
    QApplication::processEvents();
    // The point is counted from the bar's right edge, away from the buttons, which are placed from
    // the left.
    QTest::mouseMove(controlsOf(*w).PicBar, QPoint(controlsOf(*w).PicBar->width() - 3, 5));
    EXPECT_EQ(controlsOf(*w).LblStatut->text(), QStringLiteral("Boîte à outils."));
    QTest::mouseMove(controlsOf(*w).Texte1->viewport(), QPoint(10, 10));
    EXPECT_EQ(controlsOf(*w).LblStatut->text(), QStringLiteral("Saisissez votre texte."));

    w->setDisplayModes({false, true, true});
    // The text is kept before the mouse moves, so the check is that the move changes nothing,
    // whatever the date says.
    const QString date = controlsOf(*w).LblStatut->text();
    QTest::mouseMove(controlsOf(*w).PicBar, QPoint(controlsOf(*w).PicBar->width() - 4, 6));
    EXPECT_EQ(controlsOf(*w).LblStatut->text(), date);
}

TEST_F(Feuille1Test, OnlyOneNoteCarriesTheAlwaysVisibleMark)
{
    Feuille1 *a = bareWindow();
    Feuille1 *b = bareWindow();
    a->show();
    b->show();
    a->alwaysVisible().setChecked(true);
    // Marking a note and lifting it are two steps: setChecked() sets the mark, keepAbove() puts
    // the window above the others.
    a->alwaysVisible().keepAbove();
    EXPECT_TRUE(a->alwaysVisible().keptAbove());
    EXPECT_TRUE(a->isVisible());
    const QRect placeA = a->frameGeometry();

    // Once the second note has been marked and lifted, the first must have lost its mark. Mark and
    // place are separate states, so a note can be above without being marked.
    b->alwaysVisible().setChecked(true);
    b->alwaysVisible().keepAbove();
    EXPECT_FALSE(a->alwaysVisible().checked());
    EXPECT_TRUE(b->alwaysVisible().checked());
    EXPECT_TRUE(a->alwaysVisible().keptAbove()) << "losing the mark keeps the place in the z-order";

    b->alwaysVisible().setChecked(false);
    // Releasing one note must lower that note alone; the first keeps its place and, as checked
    // last, its position and size.
    b->alwaysVisible().release();
    EXPECT_FALSE(b->alwaysVisible().keptAbove());
    EXPECT_TRUE(a->alwaysVisible().keptAbove());
    EXPECT_EQ(a->frameGeometry(), placeA);
}

TEST_F(Feuille1Test, ComingBackFromMinimizedRestoresAlwaysVisible)
{
    Feuille1 *a = bareWindow();
    Feuille1 *b = bareWindow();
    a->show();
    b->show();
    // keepAbove() is not called in this test, so both notes hold the mark at once and neither is
    // lifted yet. Coming back from minimized must then lift the first note and take the mark from
    // the other.
    a->alwaysVisible().setChecked(true);
    b->alwaysVisible().setChecked(true); // as if b was marked before a
    a->showMinimized();
    // The window learns of its new state through an event, so events must run before the state is
    // read, here and after each later change.
    QApplication::processEvents();
    EXPECT_TRUE(a->isMinimized());
    EXPECT_FALSE(a->alwaysVisible().keptAbove());
    a->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(a->isMinimized());
    EXPECT_TRUE(a->alwaysVisible().keptAbove());
    EXPECT_FALSE(b->alwaysVisible().checked());

    // Without the mark, coming back changes nothing in the z-order.
    b->showMinimized();
    QApplication::processEvents();
    b->showNormal();
    QApplication::processEvents();
    // The other note lost its mark when the first came back, so its own return must neither lift
    // it nor take the mark back.
    EXPECT_FALSE(b->alwaysVisible().keptAbove());
    EXPECT_TRUE(a->alwaysVisible().checked());
}

} // namespace

namespace {

// A note's stored look shown in its window: the font, the colours and the
// modes come back as they went in, with the editor made or not; a font face
// or size the text area refuses leaves the one it had.
TEST_F(Feuille1Test, StoredLookShowsAndReadsBackWhole)
{
    Feuille1 *w = bareWindow();
    FicheSettingsValues look;
    look.fontName = QStringLiteral("DejaVu Serif");
    look.fontSize = 14.5;
    look.fontBold = true;
    look.fontItalic = true;
    // Red is the lowest byte: 0x00FFC0C0 is blue FF, green C0, red C0, which is the QColor(0xC0,
    // 0xC0, 0xFF) expected below.
    look.backColor = 0x00FFC0C0;
    look.foreColor = 0x00000080;
    look.toolbarMode = 0;
    look.helpMode = 0;
    // The order matters: editor() makes the text's editor, and it is the same window in both
    // passes, so the pass without one has to come first.
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        if (editor)
            w->noteText().editor();
        w->showFicheSettings(look);
        // Read back from the window, not from the struct passed in, so a value that was dropped on
        // the way shows as a difference.
        const FicheSettingsValues shown = w->ficheSettings();
        EXPECT_EQ(shown.fontName, look.fontName);
        EXPECT_DOUBLE_EQ(shown.fontSize, look.fontSize);
        EXPECT_TRUE(shown.fontBold);
        EXPECT_TRUE(shown.fontItalic);
        EXPECT_EQ(shown.backColor, look.backColor);
        EXPECT_EQ(shown.foreColor, look.foreColor);
        EXPECT_EQ(shown.toolbarMode, 0);
        EXPECT_EQ(w->noteText().font().family(), look.fontName);
        EXPECT_EQ(w->noteText().baseColor(), QColor(0xC0, 0xC0, 0xFF));
    }
    // Starts from the look already shown and changes three values: a blank font name and a zero
    // size, which must be refused, and bold off, which must be taken. A refused value must not
    // make the call give up on the rest.
    FicheSettingsValues refused = look;
    refused.fontName = QStringLiteral("   ");
    refused.fontSize = 0;
    refused.fontBold = false;
    w->showFicheSettings(refused);
    EXPECT_EQ(w->look().fontName(), look.fontName);
    EXPECT_DOUBLE_EQ(w->look().fontSize(), look.fontSize);
    EXPECT_FALSE(w->look().fontBold()) << "the values it takes still apply";
}

} // namespace
