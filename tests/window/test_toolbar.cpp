// The toolbar's picture buttons: push-button looks, one command per
// complete left click, status hints and the no-drop pointer, driven by real
// mouse events at the buttons' places on the toolbar, which draws them all.
#include "windowsupport.h"

#include "about/feuille2.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/notetoolbar.h"
#include "window/note/tagline.h"
#include "window/note/toolbutton.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// The text that button 8 must insert; it can match only under a clock held at this moment. It ends
// in a space, so replacing "Bonjour" in "Bonjour monde" leaves two spaces before "monde".
const QString kDate = QStringLiteral("mercredi, le 17/01/2001 à 09:05 ");

void putTextOnClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// Leaves the clipboard holding an image and no text, the state in which the paste button has
// nothing to insert even though the clipboard is not empty.
void putPictureOnClipboard()
{
    auto *data = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels, so it is filled before use.
    image.fill(Qt::blue);
    data->setImageData(image);
    // The clipboard takes ownership of the data object, so nothing here deletes it.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Shared ground of the toolbar tests. The using lines make the inherited members public, because
// the checks in kTools are free lambdas that reach them through a Scene and not from inside a
// fixture.
class ToolbarFixture : public WindowFixture {
public:
    using AppFixture::app;
    using WindowFixture::notes;
    using AppFixture::platform;
    using WindowFixture::helpFile;
    using WindowFixture::noteWindowCount;

    int aboutWindowCount() const
    {
        // Found by subtraction: whatever is in the window collection and is not counted as a note
        // is taken for an About window. Another kind of window in the collection would be counted
        // here too.
        return notes->windows().count() - noteWindowCount();
    }

    // Moves the mouse, no button held, to a point of a control of the window,
    // through the window as the platform delivers it.
    static void hover(QWidget *control, QPoint local)
    {
        // windowHandle() is null until the top-level window exists natively, so the note must have
        // been shown before hovering. The point is mapped from the control to that window, since a
        // QWindow takes its own coordinates.
        QWidget *top = control->window();
        QTest::mouseMove(top->windowHandle(), control->mapTo(top, local));
    }

    // The same over a point of a toolbar button, relative to its corner.
    static void hover(Feuille1 *w, int i, QPoint local) { hover(controlsOf(*w).PicBar, controlsOf(*w).Tool(i).rect().topLeft() + local); }

    // A point of a button in the toolbar's own coordinates.
    static QPoint at(Feuille1 *w, int i, QPoint local) { return controlsOf(*w).Tool(i).rect().topLeft() + local; }

    // Equal cache keys mean that both pixmaps share the same data, so this asks whether the button
    // holds that very picture, not one that merely looks alike. It holds only while
    // releasedPicture() hands out the same pixmap each time; drawn() is there to compare actual
    // pixels.
    static bool showsReleased(Feuille1 *w, int i) { return controlsOf(*w).Tool(i).pictureKey() == NoteToolbar::releasedPicture(i).cacheKey(); }
    static bool showsPressed(Feuille1 *w, int i) { return controlsOf(*w).Tool(i).pictureKey() == NoteToolbar::pressedPicture(i).cacheKey(); }

    // What the toolbar draws in a button's place.
    static QImage drawn(Feuille1 *w, int i)
    {
        // Grabs only the button's rectangle from the toolbar. Both this and picture() convert to
        // RGB32, because two QImages of different formats could compare unequal although they look
        // the same.
        return controlsOf(*w).PicBar->grab(controlsOf(*w).Tool(i).rect()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static QImage picture(const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_RGB32); }

};

// ---- a left click runs the button's command once ----

struct Scene {
    ToolbarFixture &t;
    // The note whose button is pressed. Buttons 0, 1 and 14 take it out of the collection, yet its
    // text or its button is still read afterwards, so the object must outlive its closing until
    // control returns to the event loop.
    Feuille1 *w;
    // A second note, opened so that closing one note and quitting the program can be told apart:
    // after button 0 it is still open, after button 1 it is gone.
    Feuille1 *other;
};

struct ToolCase {
    int index;
    // Runs after the press and looks for the effect of this one command, and in several cases for
    // the absence of a similar one.
    std::function<void(Scene &)> check;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// messages; a std::function inside the struct has no readable form of its own.
void PrintTo(const ToolCase &c, std::ostream *os)
{
    *os << "Tool(" << c.index << ")";
}

// Before each click: "Bonjour monde" with "Bonjour" selected, "XY" on the
// clipboard, a green text colour, a help file, and a second note window.
const ToolCase kTools[] = {
    {0, [](Scene &s) {
         // Closing one of two notes must leave the other open and the program running.
         EXPECT_FALSE(s.t.notes->windows().contains(s.w));
         EXPECT_TRUE(s.t.notes->windows().contains(s.other));
         EXPECT_FALSE(s.t.platform->programEnded());
     }},
    {1, [](Scene &s) {
         EXPECT_FALSE(s.t.notes->windows().contains(s.other));
         EXPECT_TRUE(s.t.platform->programEnded());
     }},
    {2, [](Scene &s) { EXPECT_EQ(s.t.noteWindowCount(), 3); }},
    {3, [](Scene &s) {
         // Cut takes the selection out and replaces "XY" on the clipboard with it.
         EXPECT_EQ(s.w->ficheText(), QStringLiteral(" monde"));
         EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour"));
     }},
    {4, [](Scene &s) {
         // Copy changes the clipboard just as cut does, so the untouched text is what tells the
         // two apart.
         EXPECT_EQ(s.w->ficheText(), QStringLiteral("Bonjour monde"));
         EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour"));
     }},
    {5, [](Scene &s) { EXPECT_EQ(s.w->ficheText(), QStringLiteral("XY monde")); }},
    {6, [](Scene &s) { EXPECT_EQ(controlsOf(*s.w).Texte1->textCursor().selectedText(), QStringLiteral("Bonjour monde")); }},
    {7, [](Scene &s) {
         // Delete leaves the same text as cut; the clipboard still holding "XY" shows that this
         // was not a cut.
         EXPECT_EQ(s.w->ficheText(), QStringLiteral(" monde"));
         EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("XY"));
     }},
    {8, [](Scene &s) { EXPECT_EQ(s.w->ficheText(), kDate + QStringLiteral(" monde")); }},
    {9, [](Scene &s) {
         ASSERT_EQ(s.t.platform->colorRequests.size(), 1);
         // Buttons 9 and 11 both open a colour picker. They are told apart by the colour the
         // request starts from: yellow for the background here, green for the text there.
         EXPECT_EQ(s.t.platform->colorRequests[0], QColor(255, 255, 0)) << "the background picker";
         EXPECT_TRUE(s.t.platform->fontRequests.isEmpty());
     }},
    {10, [](Scene &s) {
         EXPECT_EQ(s.t.platform->fontRequests.size(), 1);
         EXPECT_TRUE(s.t.platform->colorRequests.isEmpty());
     }},
    {11, [](Scene &s) {
         ASSERT_EQ(s.t.platform->colorRequests.size(), 1);
         // The green that the test gave the note with setForeColor(0x00FF00) before the press, so
         // the picker must start from the note's current text colour.
         EXPECT_EQ(s.t.platform->colorRequests[0], QColor(0, 255, 0)) << "the text colour picker";
     }},
    {12, [](Scene &s) {
         EXPECT_EQ(s.t.aboutWindowCount(), 1);
         EXPECT_TRUE(s.t.platform->helpCalls.isEmpty());
     }},
    {13, [](Scene &s) {
         ASSERT_EQ(s.t.platform->helpCalls.size(), 1);
         EXPECT_EQ(s.t.platform->helpCalls[0].context, 0);
         EXPECT_EQ(s.t.platform->helpCalls[0].file, s.t.helpFile());
     }},
    {14, [](Scene &s) {
         // The text is emptied and the note closed without a message, unlike destroying all notes
         // at once, which asks first.
         EXPECT_EQ(s.w->ficheText(), QString());
         EXPECT_FALSE(s.t.notes->windows().contains(s.w));
         EXPECT_TRUE(s.t.platform->messages().isEmpty()) << "no question";
     }},
};

// Each button is pressed with the mouse, or as a screen reader presses it
// (its accessible press action): the same command runs either way.
class ToolClickTest : public ToolbarFixture, public ::testing::WithParamInterface<std::tuple<ToolCase, bool>> {};

// Runs one row of kTools by mouse or by the accessible action, lets the row check the effect, then
// checks what holds for each button: the released picture and, if the note is still open, the help
// context left behind.
TEST_P(ToolClickTest, LeftClickRunsTheCommandOnceAndLeavesTheButtonReleased)
{
    const auto &[c, byReader] = GetParam();
    // The program is started with a help file in place, so that the help button and F1 have a file
    // to pass on.
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    Feuille1 *other = loadedWindow();
    putTextOnClipboard(QStringLiteral("XY"));
    w->look().setForeColor(0x00FF00);
    w->setFicheText(QStringLiteral("Bonjour monde"));
    // textCursor() returns a copy, so the selection takes effect only with setTextCursor().
    // Position 0 as anchor and position 7 as end cover the seven letters of "Bonjour" and leave
    // the space out.
    QTextCursor cursor = controlsOf(*w).Texte1->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    controlsOf(*w).Texte1->setTextCursor(cursor);
    // A starting value that differs from both possible results, 800 and 0, so a press that sets no
    // context is noticed.
    NoteCommands::of(*w)->setHelpContextId(100);

    if (byReader) {
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(controlsOf(*w).PicBar);
        ASSERT_TRUE(bar);
        // The accessible children are taken by button number, so child(i) of the toolbar must
        // stand for Tool(i), although the buttons are not widgets.
        QAccessibleInterface *button = bar->child(c.index);
        ASSERT_TRUE(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else {
        QTest::mouseClick(controlsOf(*w).PicBar, Qt::LeftButton, {}, controlsOf(*w).Tool(c.index).center());
    }

    Scene scene{*this, w, other};
    c.check(scene);
    EXPECT_TRUE(showsReleased(w, c.index));
    // The remaining checks type into the note, which makes sense only while it is open.
    if (!notes->windows().contains(w))
        return;
    // The click leaves its help context for the next F1: 800, but the help
    // button's own 0.
    const int context = c.index == 13 ? 0 : 800;
    EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), context);
    // Button 13 has already made a help call of its own; clearing the list makes the count of 1
    // below belong to F1.
    platform->helpCalls.clear();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F1);
    ASSERT_EQ(platform->helpCalls.size(), 1);
    EXPECT_EQ(platform->helpCalls[0].context, context);
}

// Fifteen buttons in two ways give thirty tests, named for example Tool13_Clicked and
// Tool13_PressedByAReader. GoogleTest needs the names to be unique and without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Buttons, ToolClickTest, ::testing::Combine(::testing::ValuesIn(kTools), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ToolCase, bool>> &info) {
                             return "Tool" + std::to_string(std::get<0>(info.param).index)
                                    + (std::get<1>(info.param) ? "_PressedByAReader" : "_Clicked");
                         });

// ---- pressing, dragging and releasing ----

class ToolbarTest : public ToolbarFixture {};

// The mouse goes through the window as the platform delivers it, so the
// pressed button keeps the mouse while the button is held.
TEST_F(ToolbarTest, DraggingOutShowsReleasedAndReleasingOutsideRunsNothing)
{
    Feuille1 *w = loadedWindow();
    QWindow *window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    const ToolButton tool = controlsOf(*w).Tool(2); // a new note: easy to count
    // Turns a point relative to button 2 into window coordinates in two steps, button to toolbar
    // and toolbar to window, because the events below are sent to the QWindow.
    auto in = [&](QPoint local) { return controlsOf(*w).PicBar->mapTo(w, at(w, 2, local)); };
    const QRect r = tool.rect();
    const QPoint inside = in(QPoint(r.width() / 2, r.height() / 2));
    const QPoint outside = in(QPoint(r.width() + 8, r.height() / 2)); // over button 3 meanwhile
    const QPoint above = in(QPoint(3, -4));

    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(showsPressed(w, 2));
    // The picture key tells what state the button is in; the grabbed pixels show that the toolbar
    // was really repainted with it.
    EXPECT_EQ(drawn(w, 2), picture(NoteToolbar::pressedPicture(2))) << "the pressed picture is what the toolbar draws";
    QTest::mouseMove(window, outside);
    EXPECT_TRUE(showsReleased(w, 2)) << "released as soon as the mouse leaves";
    EXPECT_EQ(drawn(w, 2), picture(NoteToolbar::releasedPicture(2)));
    EXPECT_TRUE(showsReleased(w, 3)) << "the button the mouse passes over is not pressed";
    QTest::mouseMove(window, inside + QPoint(1, 0));
    EXPECT_TRUE(showsPressed(w, 2)) << "pressed again when it comes back";
    QTest::mouseMove(window, above);
    EXPECT_TRUE(showsReleased(w, 2));
    QTest::mouseRelease(window, Qt::LeftButton, {}, above);
    EXPECT_TRUE(showsReleased(w, 2));
    EXPECT_EQ(noteWindowCount(), 1) << "a release outside runs nothing";
    EXPECT_TRUE(platform->fontRequests.isEmpty() && platform->colorRequests.isEmpty());

    // The same gesture ending over the button is a click.
    QTest::mousePress(window, Qt::LeftButton, {}, inside);
    QTest::mouseMove(window, outside);
    QTest::mouseMove(window, inside);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(showsReleased(w, 2));
    // The first note and one new one: of the two gestures so far only the second ran the command.
    EXPECT_EQ(noteWindowCount(), 2);
}

// The second press of a double click is no new press of the button: the
// command runs once, as for a single click.
TEST_F(ToolbarTest, DoubleClickRunsTheCommandOnce)
{
    Feuille1 *w = loadedWindow();
    QWindow *window = w->windowHandle();
    const QPoint inside = controlsOf(*w).PicBar->mapTo(w, controlsOf(*w).Tool(2).center());
    // Sends press, release, press and release close together, and Qt delivers the second press as
    // a double-click event instead of a plain press.
    QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
    EXPECT_EQ(noteWindowCount(), 2);
    EXPECT_TRUE(showsReleased(w, 2));
    EXPECT_EQ(drawn(w, 2), picture(NoteToolbar::releasedPicture(2)));

    // Clicks far enough apart each count.
    QTest::mouseClick(window, Qt::LeftButton, {}, inside, 1000);
    // The delay of 1000 ms puts this click outside the double-click interval, so it is a press of
    // its own and the count goes from 2 to 3.
    EXPECT_EQ(noteWindowCount(), 3);
}

// One widget draws the fifteen buttons: a button is a place on it, shown
// in the picture of its state, and no widget of its own.
TEST_F(ToolbarTest, TheToolbarDrawsEachButtonInThePictureOfItsState)
{
    Feuille1 *w = loadedWindow();
    EXPECT_TRUE(controlsOf(*w).PicBar->findChildren<QWidget *>().isEmpty()) << "a button is a widget again";
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(drawn(w, i), picture(NoteToolbar::releasedPicture(i))) << i;

    QTest::mousePress(controlsOf(*w).PicBar, Qt::LeftButton, {}, controlsOf(*w).Tool(9).center());
    EXPECT_EQ(drawn(w, 9), picture(NoteToolbar::pressedPicture(9)));
    for (int i : {8, 10})
        EXPECT_EQ(drawn(w, i), picture(NoteToolbar::releasedPicture(i))) << "a neighbour looks pressed: " << i;
    // Let go below the buttons, still on the toolbar: no click.
    QTest::mouseRelease(controlsOf(*w).PicBar, Qt::LeftButton, {}, QPoint(controlsOf(*w).Tool(9).center().x(), controlsOf(*w).PicBar->height() - 1));
    EXPECT_EQ(drawn(w, 9), picture(NoteToolbar::releasedPicture(9)));
    // Button 9 opens a colour picker when clicked, so an empty list proves that the release below
    // it ran nothing.
    EXPECT_TRUE(platform->colorRequests.isEmpty());
}

// While the button is held, its area is one pixel larger to the right and below than what it
// draws: a button of width W has columns 0 to W-1, yet x = W still counts as inside, and W+1 does
// not. On the left and top, 0 is inside and -1 outside.
TEST_F(ToolbarTest, EdgesCountAsInsideWhileDragging)
{
    Feuille1 *w = loadedWindow();
    const QRect tool = controlsOf(*w).Tool(4).rect();
    QTest::mousePress(controlsOf(*w).PicBar, Qt::LeftButton, {}, at(w, 4, QPoint(3, 3)));
    struct Step {
        QPoint at;
        bool pressed;
    };
    // The steps run in one unbroken drag, so their order matters: they go from inside to outside
    // and back, and the last point lets the drag end over the button.
    const Step steps[] = {
        {QPoint(tool.width(), tool.height()), true}, // the right and bottom edges
        {QPoint(0, 0), true},
        {QPoint(tool.width() + 1, 5), false},
        {QPoint(5, tool.height() + 1), false},
        {QPoint(-1, 5), false},
        {QPoint(5, -1), false},
        {QPoint(5, 5), true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(s.at.x()).arg(s.at.y()).toStdString());
        QTest::mouseMove(controlsOf(*w).PicBar, at(w, 4, s.at));
        EXPECT_EQ(showsPressed(w, 4), s.pressed);
        EXPECT_EQ(showsReleased(w, 4), !s.pressed);
    }
    QTest::mouseRelease(controlsOf(*w).PicBar, Qt::LeftButton, {}, at(w, 4, QPoint(5, 5)));
    EXPECT_TRUE(showsReleased(w, 4));
}

TEST_F(ToolbarTest, RightAndMiddleClicksChangeNoPictureAndRunNothing)
{
    Feuille1 *w = loadedWindow();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (int index : {2, 10}) {
            SCOPED_TRACE(std::to_string(int(button)) + " on " + std::to_string(index));
            // First a left press let go away from the button: no click, but
            // the last press and release were of the left button.
            QTest::mousePress(controlsOf(*w).PicBar, Qt::LeftButton, {}, controlsOf(*w).Tool(index).center());
            // Lets go near the right end of the toolbar, so the left button's press leaves neither
            // a command nor a pressed picture behind.
            QTest::mouseRelease(controlsOf(*w).PicBar, Qt::LeftButton, {}, QPoint(controlsOf(*w).PicBar->width() - 2, 2));
            QTest::mousePress(controlsOf(*w).PicBar, button, {}, controlsOf(*w).Tool(index).center());
            EXPECT_TRUE(showsReleased(w, index)) << "no pressed look";
            QTest::mouseRelease(controlsOf(*w).PicBar, button, {}, controlsOf(*w).Tool(index).center());
            EXPECT_TRUE(showsReleased(w, index));
            // One check for each button tried: a click on button 2 would add a note, a click on
            // button 10 would ask for a font.
            EXPECT_EQ(noteWindowCount(), 1);
            EXPECT_TRUE(platform->fontRequests.isEmpty());
        }
    }
    // A left click afterwards still works.
    QTest::mouseClick(controlsOf(*w).PicBar, Qt::LeftButton, {}, controlsOf(*w).Tool(10).center());
    // Exactly one request also shows that none of the earlier gestures was merely held back until
    // now.
    EXPECT_EQ(platform->fontRequests.size(), 1);
}

TEST_F(ToolbarTest, MovingWithARightButtonHeldChangesNoPicture)
{
    Feuille1 *w = loadedWindow();
    // Here the right press is followed by a move over the same button, which must not be taken for
    // a left drag coming back inside.
    QTest::mousePress(controlsOf(*w).PicBar, Qt::RightButton, {}, at(w, 6, QPoint(3, 3)));
    QTest::mouseMove(controlsOf(*w).PicBar, at(w, 6, QPoint(4, 4)));
    EXPECT_TRUE(showsReleased(w, 6));
    QTest::mouseRelease(controlsOf(*w).PicBar, Qt::RightButton, {}, at(w, 6, QPoint(4, 4)));
}

// ---- status hints ----

TEST_F(ToolbarTest, StatusLineExplainsEachButtonOnlyWithContextHelpOn)
{
    Feuille1 *w = loadedWindow();
    // In button order: texts[i] is the hint of Tool(i), so a button moved on the toolbar needs its
    // line moved here.
    const char *const texts[15] = {
        "Ferme la fiche en cours et sauvegarde les paramètres.",
        "Quitte l'application et sauvegarde les paramètres.",
        "Crée une nouvelle fiche.",
        "Efface le texte sélectionné et le place dans le presse-papiers.",
        "Copie le texte sélectionné dans le presse-papiers.",
        "Insère le texte du presse-papiers dans la fiche.",
        "Sélectionne tout le texte de la fiche.",
        "Efface le texte Sélectionné.",
        "Insère la date et l'heure à la position du curseur.",
        "Modifie la couleur du fond de la fiche.",
        "Modifie la police de caractères de la fiche.",
        "Modifie la couleur du texte de la fiche.",
        "Informations Copyright et Version.",
        "Affiche l'aide.",
        "Détruit définitivement la fiche (les informations sont perdues).",
    };
    // Context help must be on to begin with, because the trigger() further down only switches it
    // over.
    ASSERT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, true);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        hover(w, i, QPoint(5 + i % 3, 6));
        EXPECT_EQ(controlsOf(*w).LblStatut->text(), QString::fromUtf8(texts[i]));
        // Between this button and the next lies bare toolbar.
        if (i < 14) {
            // QRect::right() is the last column inside, so right() + 1 is the first one past the
            // button, and the assertion makes sure the next button does not start there. A hover
            // at this column shows the toolbar's hint, although a drag of the held button still
            // counts it as inside.
            const QRect r = controlsOf(*w).Tool(i).rect();
            ASSERT_LT(r.right() + 1, controlsOf(*w).Tool(i + 1).rect().left());
            hover(controlsOf(*w).PicBar, QPoint(r.right() + 1, r.center().y()));
            EXPECT_EQ(controlsOf(*w).LblStatut->text(), QStringLiteral("Boîte à outils."));
        }
    }

    controlsOf(*w).item(Command::ContextHelp)->trigger(); // context help off: the date
    const QString date = controlsOf(*w).LblStatut->text();
    // With this checked first, the loop below compares against the date and not against a hint
    // left standing.
    ASSERT_EQ(date, QStringLiteral("mercredi, 17/01/2001"));
    for (int i = 0; i < 15; ++i) {
        hover(w, i, QPoint(7 + i % 3, 8));
        EXPECT_EQ(controlsOf(*w).LblStatut->text(), date) << i;
    }
}

// ---- the no-drop pointer ----

// A button's own pointer, and what the toolbar shows while the mouse is on
// it.
bool forbidden(Feuille1 *w, int i)
{
    // The button's remembered state and the toolbar's real cursor must agree. WA_SetCursor is set
    // when a widget has been given a cursor of its own, so an inherited one does not count.
    return controlsOf(*w).Tool(i).noDropPointer() && controlsOf(*w).PicBar->testAttribute(Qt::WA_SetCursor)
        && controlsOf(*w).PicBar->cursor().shape() == Qt::ForbiddenCursor;
}

bool defaultPointer(Feuille1 *w, int i)
{
    // Asks that the toolbar has no cursor of its own at all, which is stricter than having an
    // arrow: the cursor must have been unset, not replaced.
    return !controlsOf(*w).Tool(i).noDropPointer() && !controlsOf(*w).PicBar->testAttribute(Qt::WA_SetCursor);
}

struct PointerCase {
    const char *name;
    int index;
    // Brings about the state in which the button's command would have no effect; the no-drop
    // pointer is then expected at the next move.
    std::function<void(Feuille1 *)> nothingToActOn;
    std::function<void(Feuille1 *)> somethingToActOn;
};

void PrintTo(const PointerCase &c, std::ostream *os)
{
    *os << c.name;
}

void noSelection(Feuille1 *w)
{
    w->setFicheText(QStringLiteral("texte"));
    // Moving without keeping the anchor drops any selection, so there is text but nothing
    // selected.
    controlsOf(*w).Texte1->moveCursor(QTextCursor::End);
}

void someSelection(Feuille1 *w)
{
    w->setFicheText(QStringLiteral("texte"));
    controlsOf(*w).Texte1->selectAll();
}

// The paste rows show that only text counts, and the select-all rows that a single space is
// already enough to act on.
const PointerCase kPointers[] = {
    {"Cut", 3, noSelection, someSelection},
    {"Copy", 4, noSelection, someSelection},
    {"Delete", 7, noSelection, someSelection},
    {"PasteOverAPicture", 5, [](Feuille1 *) { putPictureOnClipboard(); },
     [](Feuille1 *) { putTextOnClipboard(QStringLiteral("t")); }},
    {"PasteOverNothing", 5, [](Feuille1 *) { QGuiApplication::clipboard()->clear(); },
     [](Feuille1 *) { putTextOnClipboard(QStringLiteral("t")); }},
    {"SelectAllEmpty", 6, [](Feuille1 *w) { w->setFicheText(QString()); },
     [](Feuille1 *w) {
         // Types the letter instead of setting the text, so the pointer is also checked against
         // text that came in by the keyboard.
         controlsOf(*w).Texte1->setFocus();
         QTest::keyClicks(controlsOf(*w).Texte1, QStringLiteral("a"));
     }},
    {"SelectAllSpace", 6, [](Feuille1 *w) { w->setFicheText(QString()); },
     [](Feuille1 *w) { w->setFicheText(QStringLiteral(" ")); }},
};

class PointerTest : public ToolbarFixture, public ::testing::WithParamInterface<std::tuple<PointerCase, bool>> {};

TEST_P(PointerTest, NoDropPointerFollowsTheStateAtEachMove)
{
    const PointerCase &c = std::get<0>(GetParam());
    const bool helpOn = std::get<1>(GetParam());
    Feuille1 *w = loadedWindow();
    if (!helpOn)
        controlsOf(*w).item(Command::ContextHelp)->trigger();
    // Read after the optional switch, so with help off this is the text that the moves must leave
    // alone.
    const QString status = controlsOf(*w).LblStatut->text();
    const int i = c.index;
    ASSERT_TRUE(defaultPointer(w, i)) << "every button starts with the default pointer";

    c.nothingToActOn(w);
    // Each hover on this button goes to another point, (4,4), (6,5), (8,6), so that it is a real
    // move of the mouse.
    hover(w, i, QPoint(4, 4));
    EXPECT_TRUE(forbidden(w, i));

    c.somethingToActOn(w);
    EXPECT_TRUE(forbidden(w, i)) << "the pointer changes only when the mouse moves";
    hover(w, i, QPoint(6, 5));
    EXPECT_TRUE(defaultPointer(w, i));

    c.nothingToActOn(w);
    hover(w, i, QPoint(8, 6));
    EXPECT_TRUE(forbidden(w, i));

    // The other buttons never change their pointer, whatever the state.
    for (int other = 0; other < 15; ++other) {
        // Buttons 3 to 7 are the ones whose pointer follows the state; the other ten are checked
        // here.
        if (other >= 3 && other <= 7)
            continue;
        hover(w, other, QPoint(5, 5 + other % 2));
        EXPECT_TRUE(defaultPointer(w, other)) << other;
    }
    // With help on, hovering over the other buttons writes their hints, so the status line is
    // comparable only with help off.
    if (!helpOn) {
        EXPECT_EQ(controlsOf(*w).LblStatut->text(), status);
    }
    // The mouse is on button 14 by now, and the toolbar shows the default pointer, while button i
    // must still remember its own.
    EXPECT_TRUE(controlsOf(*w).Tool(i).noDropPointer()) << "leaving a button keeps its pointer";
    hover(w, i, QPoint(5, 5));
    EXPECT_TRUE(forbidden(w, i)) << "and shows it again when the mouse comes back";
}

// Seven rows with help off and on give fourteen tests, for example Cut_HelpOff and Cut_HelpOn.
INSTANTIATE_TEST_SUITE_P(Buttons, PointerTest, ::testing::Combine(::testing::ValuesIn(kPointers), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<PointerCase, bool>> &info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "_HelpOn" : "_HelpOff");
                         });

} // namespace
