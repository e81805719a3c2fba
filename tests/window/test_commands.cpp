// The note window's menus and their commands, driven through the menus'
// own signals, real clicks in the menus and the window's keys.
#include "windowsupport.h"

#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/notetoolbar.h"

#include "about/feuille2.h"
#include "store/fichesave.h"
#include "text/dates.h"
#include "window/note/tagline.h"
#include "window/note/toolbutton.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

namespace {

// What the date command must insert, letter for letter: the trailing space belongs to it, so text
// after the caret does not touch the time. The comparison holds only while the fixture's clock
// stands at this moment.
const QString kDate = QStringLiteral("mercredi, le 17/01/2001 à 09:05 ");

// One clipboard serves the whole application, so what one case leaves on it is there for the next.
// The tests therefore fill or empty it before each step that depends on it.
QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// The sides differ, 4 by 3, so comparing sizes is enough to recognise this picture later. The fill
// is needed because a new QImage has undefined pixels.
QImage smallPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// The traces print these as numbers: 0 empty, 1 text, 2 picture, 3 both.
enum class Clip { Empty, Text, Picture, TextAndPicture };

// Replaces whatever the clipboard held. The text argument counts only for the two kinds that carry
// text.
void fillClipboard(Clip kind, const QString &text = QStringLiteral("presse"))
{
    if (kind == Clip::Empty) {
        clipboard()->clear();
        return;
    }
    // Not deleted here: setMimeData hands the object over to the clipboard.
    auto *data = new QMimeData;
    // Two separate tests rather than a choice, so that TextAndPicture puts both formats into the
    // same object. Two calls of setMimeData would leave only the second one's content.
    if (kind == Clip::Text || kind == Clip::TextAndPicture)
        data->setText(text);
    if (kind == Clip::Picture || kind == Clip::TextAndPicture)
        data->setImageData(smallPicture());
    clipboard()->setMimeData(data);
}

// Text that a paste would insert: an emptied clipboard holds an empty text.
bool clipboardHoldsText()
{
    const QMimeData *d = clipboard()->mimeData();
    // The pointer is checked first because mimeData() may return null.
    return d && d->hasText() && !d->text().isEmpty();
}

bool clipboardHoldsPicture()
{
    const QMimeData *d = clipboard()->mimeData();
    return d && d->hasImage();
}

// Puts the anchor at start and the caret at start + length, so a length of 0 just places the
// caret. Both positions must lie within the current text, which is why callers set the text first.
void select(Feuille1 *w, int start, int length)
{
    // textCursor() returns a copy; moving it changes nothing on screen until setTextCursor hands
    // it back below.
    QTextCursor c = controlsOf(*w).Texte1->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    controlsOf(*w).Texte1->setTextCursor(c);
}

// Qt returns line breaks in a selection as paragraph separators, not as '\n', so a caller
// comparing several lines has to convert them.
QString selectedText(Feuille1 *w)
{
    return controlsOf(*w).Texte1->textCursor().selectedText();
}

class CommandsTest : public WindowFixture {
protected:
    // For tests that type, click or look at the focus, which need a visible window. Pending events
    // are run once so that the work queued by showing it is done before the test goes on.
    Feuille1 *shownWindow()
    {
        Feuille1 *w = bareWindow();
        w->show();
        QApplication::processEvents();
        return w;
    }

    // The title on a note's bar that opens a menu.
    static QAction *titleOf(Feuille1 *w, QMenu *menu)
    {
        // Matches by menu pointer, so the menu must come from the same window. With another
        // window's menu the loop ends without a match and the result is null.
        for (QAction *title : controlsOf(*w).topMenus())
            if (title->menu() == menu)
                return title;
        return nullptr;
    }

    // Opens a top menu from the menu bar and clicks one of its items, as the
    // user does.
    void chooseFromMenuBar(Feuille1 *w, QMenu *menu, QAction *item)
    {
        // Positions are computed from the actions' own rectangles, so the click lands on the item
        // whatever the font or the caption's length.
        QMenuBar *bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(titleOf(w, menu)).center());
        // An ASSERT in a helper leaves only the helper. The calling test is marked as failed but
        // runs on, so its later checks may fail as a consequence of this one.
        ASSERT_TRUE(menu->isVisible()) << "the menu did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_FALSE(menu->isVisible()) << "the menu did not close on the click";
    }
};

// ---- enabling at each opening ----

TEST_F(CommandsTest, FichierEnablesSaveNowOnlyForAChangedNonEmptyText)
{
    Feuille1 *w = bareWindow();
    // Spaces alone count as empty, while a tab or a line break counts as text: four spaces marked
    // dirty leave the item off, "\t" marked dirty turns it on. The last row repeats the first, to
    // see the item go off again after having been on.
    struct Case {
        const char *text;
        bool dirty;
        bool enabled;
    };
    // One window throughout: each opening computes afresh from the state.
    const Case cases[] = {
        {"abc", false, false},  {"abc", true, true},   {"", true, false},
        {"    ", true, false},  {" x ", true, true},   {"\r\n", true, true},
        {"\t", true, true},     {"abc", false, false},
    };
    // The text as the light view holds it, then as the editor does.
    for (const bool editor : {false, true}) {
        // Done only in the second round, because the light view has to be tested before anything
        // asks this window for its editor.
        if (editor)
            w->noteText().editor();
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(QString::fromUtf8(c.text).toHtmlEscaped()).arg(c.dirty).arg(editor).toStdString());
            w->setFicheText(QString::fromUtf8(c.text));
            // Set after the text, so the flag has the case's value whatever setting the text did
            // to it.
            w->setDirty(c.dirty);
            // Cleared each time; otherwise the 100 left by the previous case would hide an opening
            // that no longer sets it.
            NoteCommands::of(*w)->setHelpContextId(0);
            NoteCommands::of(*w)->menuOpened(MenuId::File);
            EXPECT_EQ(controlsOf(*w).item(Command::SaveNow)->isEnabled(), c.enabled);
            EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), 100);
            // The rest of the menu does not depend on the text or the flag: these items stay
            // enabled in all the cases, even for an empty note.
            for (Command other : {Command::CloseFiche, Command::DestroyFiche, Command::NewFiche,
                                  Command::DestroyAllFiches, Command::PrintFiche, Command::QuitAll})
                EXPECT_TRUE(controlsOf(*w).item(other)->isEnabled()) << commandRow(other).caption;
        }
    }
}

TEST_F(CommandsTest, FichierSaveNowFollowsTypingBetweenOpenings)
{
    // Real keys are sent to the text area here, hence the shown window.
    Feuille1 *w = shownWindow();
    w->setFicheText(QStringLiteral("note"));
    w->setDirty(false);
    NoteCommands::of(*w)->menuOpened(MenuId::File);
    EXPECT_FALSE(controlsOf(*w).item(Command::SaveNow)->isEnabled());
    // One typed letter makes the note changed and non-empty, yet the item keeps the state of the
    // last opening. Only the second menuOpened below brings it up to date.
    QTest::keyClicks(controlsOf(*w).Texte1, QStringLiteral("x"));
    EXPECT_FALSE(controlsOf(*w).item(Command::SaveNow)->isEnabled()) << "enabling is computed when the menu opens, not before";
    NoteCommands::of(*w)->menuOpened(MenuId::File);
    EXPECT_TRUE(controlsOf(*w).item(Command::SaveNow)->isEnabled());
}

TEST_F(CommandsTest, EditionEnablingFollowsSelectionClipboardAndText)
{
    Feuille1 *w = bareWindow();
    // Three independent conditions, one per column: a selection, text on the clipboard, and a text
    // that is not empty.
    struct Case {
        const char *text;
        int selStart, selLength;
        Clip clip;
        bool selectionItems; // 2, 3, 7
        bool clipboardItems; // 4, 8
        bool selectAll;      // 6
    };
    // A few rows mark the limits. A single space is enough for "select all", although the File
    // menu treats spaces as empty. A selected line break counts as a selection. A picture alone
    // does not enable pasting, but a picture with text does.
    const Case cases[] = {
        {"", 0, 0, Clip::Empty, false, false, false},
        {"abc", 1, 0, Clip::Text, false, true, true},
        {"abc", 0, 2, Clip::Picture, true, false, true},
        {"abc", 2, 1, Clip::TextAndPicture, true, true, true},
        {" ", 0, 0, Clip::Empty, false, false, true},
        {"\n", 0, 1, Clip::Text, true, true, true},
        {"", 0, 0, Clip::Picture, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("'%1' sel %2+%3 clip %4")
                         .arg(QString::fromUtf8(c.text)).arg(c.selStart).arg(c.selLength).arg(int(c.clip))
                         .toStdString());
        w->setFicheText(QString::fromUtf8(c.text));
        // Must follow setFicheText, since the positions refer to the new text: start 2 and length
        // 1 in "abc" select the "c".
        select(w, c.selStart, c.selLength);
        fillClipboard(c.clip);
        NoteCommands::of(*w)->setHelpContextId(0);
        NoteCommands::of(*w)->menuOpened(MenuId::Edit);
        EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), 200);
        for (Command command : {Command::Cut, Command::Copy, Command::Delete})
            EXPECT_EQ(controlsOf(*w).item(command)->isEnabled(), c.selectionItems) << commandRow(command).caption;
        for (Command command : {Command::Paste, Command::ClearClipboard})
            EXPECT_EQ(controlsOf(*w).item(command)->isEnabled(), c.clipboardItems) << commandRow(command).caption;
        EXPECT_EQ(controlsOf(*w).item(Command::SelectAll)->isEnabled(), c.selectAll);
        // Undo and the date are offered in each case, including an empty note with an empty
        // clipboard.
        EXPECT_TRUE(controlsOf(*w).item(Command::Undo)->isEnabled());
        EXPECT_TRUE(controlsOf(*w).item(Command::InsertDateTime)->isEnabled());
    }
}

// ---- the edit commands ----

TEST_F(CommandsTest, CutCopyDeleteWithoutSelectionChangeNothingAndLeaveTheFocus)
{
    Feuille1 *w = shownWindow();
    for (Command command : {Command::Cut, Command::Copy, Command::Delete}) {
        SCOPED_TRACE(commandRow(command).caption);
        w->setFicheText(QStringLiteral("Bonjour monde"));
        w->setDirty(false);
        // A length of 0 puts the caret after "Bonj" with nothing selected, in the middle of the
        // text so that a command taking a neighbouring letter would show.
        select(w, 4, 0);
        // A marker: if Cut or Copy wrote an empty selection to the clipboard, "avant" would be
        // gone.
        fillClipboard(Clip::Text, QStringLiteral("avant"));
        // The focus is taken away first, since a command that gives it to the text area could not
        // be noticed if it were already there. The assertion below makes sure the starting point
        // is right.
        controlsOf(*w).Texte1->clearFocus();
        ASSERT_EQ(w->focusWidget(), nullptr);

        controlsOf(*w).item(command)->trigger();

        EXPECT_EQ(w->ficheText(), QStringLiteral("Bonjour monde"));
        EXPECT_EQ(clipboard()->text(), QStringLiteral("avant"));
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_EQ(w->focusWidget(), nullptr) << "the focus moved";
    }
}

TEST_F(CommandsTest, EditCommandsActOnTheSelectionAndTakeTheFocus)
{
    Feuille1 *w = shownWindow();
    // The expected state after one command, each starting from the same text, selection and
    // clipboard. Cut moves "Bonjour" to the clipboard and leaves " monde"; Delete leaves the same
    // text but keeps "XY" on the clipboard.
    struct Case {
        Command command;
        const char *text;  // after
        const char *clip;  // clipboard text after
    };
    // "Bonjour monde" with "Bonjour" selected and "XY" on the clipboard.
    const Case cases[] = {
        {Command::Cut, " monde", "Bonjour"},
        {Command::Copy, "Bonjour monde", "Bonjour"},
        {Command::Paste, "XY monde", "XY"},
        {Command::Delete, " monde", "XY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(commandRow(c.command).caption);
        w->setFicheText(QStringLiteral("Bonjour monde"));
        w->setDirty(false);
        // Seven characters from 0 are exactly "Bonjour"; the space after it stays outside, which
        // is why the results begin with " monde".
        select(w, 0, 7);
        fillClipboard(Clip::Text, QStringLiteral("XY"));
        controlsOf(*w).Texte1->clearFocus();

        controlsOf(*w).item(c.command)->trigger();

        EXPECT_EQ(w->ficheText(), QString::fromUtf8(c.text));
        EXPECT_EQ(clipboard()->text(), QString::fromUtf8(c.clip));
        EXPECT_EQ(w->focusWidget(), controlsOf(*w).Texte1);
        // The expected flag is derived from the text: Copy leaves it as it was and must not mark
        // the note, while the other three change it and must.
        const bool changed = QString::fromUtf8(c.text) != QStringLiteral("Bonjour monde");
        EXPECT_EQ(w->isDirty(), changed);
    }
}

TEST_F(CommandsTest, PasteWithoutTextOnTheClipboardDoesNothing)
{
    Feuille1 *w = shownWindow();
    w->setFicheText(QStringLiteral("abc"));
    w->setDirty(false);
    // A picture must be treated like an empty clipboard: no text to insert, so neither the note,
    // its flag nor the focus may change.
    for (Clip clip : {Clip::Empty, Clip::Picture}) {
        SCOPED_TRACE(int(clip));
        fillClipboard(clip);
        controlsOf(*w).Texte1->clearFocus();
        NoteCommands::of(*w)->run(Command::Paste);
        EXPECT_EQ(w->ficheText(), QStringLiteral("abc"));
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_EQ(w->focusWidget(), nullptr);
    }
}

TEST_F(CommandsTest, SelectAllTakesEvenASingleSpaceButNotAnEmptyText)
{
    Feuille1 *w = shownWindow();
    // The empty case comes first and on its own because its outcome is the opposite one: the focus
    // stays away, whereas the texts below draw it to the text area.
    w->setFicheText(QString());
    controlsOf(*w).Texte1->clearFocus();
    NoteCommands::of(*w)->run(Command::SelectAll);
    EXPECT_EQ(w->focusWidget(), nullptr) << "an empty text is left alone";

    for (const QString &text : {QStringLiteral(" "), QStringLiteral("deux\nlignes")}) {
        w->setFicheText(text);
        // Position 1 exists in both texts and selects nothing, so a selection found afterwards can
        // only come from the command. In the single space it is the end of the text.
        select(w, 1, 0);
        controlsOf(*w).Texte1->clearFocus();
        NoteCommands::of(*w)->run(Command::SelectAll);
        // Turns the separators back into '\n', so that "deux\nlignes" compares equal to its own
        // selection.
        EXPECT_EQ(selectedText(w).replace(QChar::ParagraphSeparator, QLatin1Char('\n')), text);
        EXPECT_EQ(controlsOf(*w).Texte1->textCursor().selectionStart(), 0);
        EXPECT_EQ(w->focusWidget(), controlsOf(*w).Texte1);
    }
}

TEST_F(CommandsTest, UndoTakesBackTheLastTypedText)
{
    Feuille1 *w = shownWindow();
    controlsOf(*w).Texte1->setFocus();
    // Letters typed in one go form a single undo step in Qt's text document, so one Undo must take
    // back all three, not just the "c".
    QTest::keyClicks(controlsOf(*w).Texte1, QStringLiteral("abc"));
    ASSERT_EQ(w->ficheText(), QStringLiteral("abc"));
    // Cleared so that the last check shows Undo itself bringing the focus back.
    controlsOf(*w).Texte1->clearFocus();
    NoteCommands::of(*w)->run(Command::Undo);
    EXPECT_EQ(w->ficheText(), QString());
    EXPECT_EQ(w->focusWidget(), controlsOf(*w).Texte1);
}

// "Vide&r le presse-papiers" and Ctrl+F6 share one rule: only a clipboard
// holding text is emptied, and then of everything on it.
TEST_F(CommandsTest, EmptyingTheClipboardOnlyWhenItHoldsText)
{
    // What is left after the command. Text and picture together both go, whereas a picture alone
    // must survive.
    struct Case {
        Clip before;
        bool textAfter;
        bool pictureAfter;
    };
    const Case cases[] = {
        {Clip::Text, false, false},
        {Clip::TextAndPicture, false, false},
        {Clip::Picture, false, true},
        {Clip::Empty, false, false},
    };
    Feuille1 *w = loadedWindow();
    // Three ways to the same command, the menu item and two key combinations. Each is run against
    // all four clipboard states, so a way with a rule of its own would fail on at least the
    // picture.
    const std::pair<const char *, std::function<void()>> entries[] = {
        {"menu item", [w] { controlsOf(*w).item(Command::ClearClipboard)->trigger(); }},
        {"Ctrl+F6", [w] { QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F6, Qt::ControlModifier); }},
        {"Ctrl+Shift+R",
         [w] { QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    for (const auto &[entry, run] : entries) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(entry) + " clip " + std::to_string(int(c.before)));
            // Refilled before each run, because the run before it may have emptied the clipboard.
            fillClipboard(c.before);
            run();
            EXPECT_EQ(clipboardHoldsText(), c.textAfter);
            EXPECT_EQ(clipboardHoldsPicture(), c.pictureAfter);
            if (c.pictureAfter) {
                // The picture must still be the 4 by 3 one, not merely some picture.
                EXPECT_EQ(clipboard()->image().size(), smallPicture().size()) << "the picture was replaced";
            }
            // A paste after it inserts nothing.
            w->setFicheText(QStringLiteral("reste"));
            // The known text is set just before the paste, so any inserted character shows. This
            // holds for the surviving picture too, which the text area must not take in.
            QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(w->ficheText(), QStringLiteral("reste"));
        }
    }
}

TEST_F(CommandsTest, InsertDateReplacesTheSelectionOrGoesAtTheCaretAndMarksDirty)
{
    Feuille1 *w = shownWindow();
    struct Case {
        int start, length;
        QString after;
    };
    // In "JourJ", position 4 lies before the last J and 5 is the end. So (4, 0) inserts between
    // the two parts, (0, 4) replaces "Jour" and keeps the J, and (5, 0) appends.
    const Case cases[] = {
        {4, 0, QStringLiteral("Jour") + kDate + QStringLiteral("J")},
        {0, 4, kDate + QStringLiteral("J")},
        {5, 0, QStringLiteral("JourJ") + kDate},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        w->setFicheText(QStringLiteral("JourJ"));
        w->setDirty(false);
        select(w, c.start, c.length);
        // Unlike Cut, Paste and the other edit commands, this one must leave the focus where it
        // is, so the test starts with none.
        controlsOf(*w).Texte1->clearFocus();
        controlsOf(*w).item(Command::InsertDateTime)->trigger();
        EXPECT_EQ(w->ficheText(), c.after);
        EXPECT_EQ(w->isDirty(), true);
        EXPECT_EQ(w->focusWidget(), nullptr) << "inserting the date does not move the focus";
    }
}

// ---- the pickers ----

struct PickerCase {
    const char *name;
    Command command;
    // Decides which picker is expected. When it is true, the next field is not consulted.
    bool font;
    // For a colour picker, true means the background and false the text colour.
    bool back;
};
// The order matters: the cancelled-picker test reads the recorded colour requests by position,
// background first and text colour second.
const PickerCase kPickers[] = {
    {"font", Command::ChooseFont, true, false},
    {"background", Command::ChooseBackColor, false, true},
    {"text colour", Command::ChooseTextColor, false, false},
};

TEST_F(CommandsTest, CancelledPickerChangesNothing)
{
    Feuille1 *w = bareWindow();
    w->setFicheText(QStringLiteral("x"));
    w->setDirty(false);
    // Values of the note's own, so that a cancelled picker that applied defaults would be noticed.
    w->look().setFontName(QStringLiteral("DejaVu Serif"));
    w->look().setFontSize(11);
    w->look().setFontItalic(true);
    // Colours are stored with red in the lowest byte: 0x00FFEE is red EE, green FF, blue 00, and
    // 0x112233 below is red 33, green 22, blue 11.
    w->look().setBackColor(0x00FFEE);
    w->look().setForeColor(0x112233);
    const QFont fontBefore = controlsOf(*w).Texte1->font();
    const QPalette paletteBefore = controlsOf(*w).Texte1->palette();
    for (const PickerCase &c : kPickers) {
        SCOPED_TRACE(c.name);
        // Counting before and after shows that exactly one picker opened and that it was the right
        // one: the font row adds one font request and no colour request, the other rows the
        // reverse.
        const auto fonts = platform->fontRequests.size();
        const auto colors = platform->colorRequests.size();
        controlsOf(*w).item(c.command)->trigger(); // unscripted: cancelled
        ASSERT_EQ(platform->fontRequests.size(), fonts + (c.font ? 1 : 0));
        ASSERT_EQ(platform->colorRequests.size(), colors + (c.font ? 0 : 1));
        EXPECT_EQ(controlsOf(*w).Texte1->font(), fontBefore);
        EXPECT_EQ(w->look().backColor(), 0x00FFEE);
        EXPECT_EQ(w->look().foreColor(), 0x112233);
        EXPECT_EQ(controlsOf(*w).Texte1->palette(), paletteBefore);
        EXPECT_EQ(w->isDirty(), false);
    }
    // The pickers open on the note's own values.
    const FontChoice &asked = platform->fontRequests.last();
    EXPECT_EQ(asked.name, QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(asked.size, 11.0);
    // Bold was not set above, so the picker must open without it while italic is on.
    EXPECT_FALSE(asked.bold);
    EXPECT_TRUE(asked.italic);
    EXPECT_EQ(platform->colorRequests.at(0), QColor(0xEE, 0xFF, 0x00));
    EXPECT_EQ(platform->colorRequests.at(1), QColor(0x33, 0x22, 0x11));
}

TEST_F(CommandsTest, AcceptedPickerAppliesWithoutMarkingTheTextChanged)
{
    for (const PickerCase &c : kPickers) {
        SCOPED_TRACE(c.name);
        // A new window for each picker, so the look applied in one round cannot pass for the
        // result of the next.
        Feuille1 *w = bareWindow();
        w->setFicheText(QStringLiteral("x"));
        w->setDirty(false);
        // Both answers are queued in each round although a picker uses only one. They are the same
        // each time, so one left over from an earlier round gives the same result.
        platform->queueFont(FontChoice{QStringLiteral("DejaVu Sans Mono"), 14.0, true, true});
        platform->queueColor(QColor(0x12, 0x34, 0x56));
        // Kept to check that the colours a picker is not about stay as they were.
        const qint32 back = w->look().backColor();
        const qint32 fore = w->look().foreColor();

        controlsOf(*w).item(c.command)->trigger();

        if (c.font) {
            EXPECT_EQ(w->look().fontName(), QStringLiteral("DejaVu Sans Mono"));
            EXPECT_DOUBLE_EQ(w->look().fontSize(), 14.0);
            EXPECT_TRUE(w->look().fontBold());
            EXPECT_TRUE(w->look().fontItalic());
            EXPECT_EQ(w->look().backColor(), back);
            EXPECT_EQ(w->look().foreColor(), fore);
        } else {
            EXPECT_EQ(w->look().fontName(), QStringLiteral("MS Sans Serif"));
            // The chosen colour has red 12, green 34 and blue 56; with red in the lowest byte it
            // is stored as 0x563412.
            EXPECT_EQ(c.back ? w->look().backColor() : w->look().foreColor(), 0x563412);
            // The same choice turned round: it reads the colour that was not picked and expects
            // its earlier value.
            EXPECT_EQ(c.back ? w->look().foreColor() : w->look().backColor(), c.back ? fore : back);
            // The stored value alone is not enough; the text area must show it too, through Base
            // for the background and Text for the letters.
            const QPalette::ColorRole role = c.back ? QPalette::Base : QPalette::Text;
            EXPECT_EQ(controlsOf(*w).Texte1->palette().color(role), QColor(0x12, 0x34, 0x56));
        }
        // Font and colours belong to the note's look, so choosing them must not make its text
        // count as changed.
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_EQ(w->ficheText(), QStringLiteral("x"));
    }
}

// ---- the two options, from the menu and from their keys ----

enum class Entry { MenuClick, Key };

struct OptionCase {
    int item; // Options item: 1 the context help, 2 the toolbar
    Entry entry;

    // Anything other than 1 means the toolbar, so a third option would need its own branch here.
    Command command() const { return item == 1 ? Command::ContextHelp : Command::ShowToolbar; }
};

// GoogleTest finds this by its name and argument type and uses it to describe the parameter;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const OptionCase &c, std::ostream *os)
{
    *os << "item " << c.item << (c.entry == Entry::MenuClick ? " from the menu" : " from its key");
}

class OptionsTest : public CommandsTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionsTest, EachChoiceInvertsTheMarkOnceAndAppliesIt)
{
    const OptionCase c = GetParam();
    Feuille1 *w = loadedWindow();
    // Measured while the toolbar is shown, as the reference for both positions. The text begins
    // right below the bar, and the height check further down relies on that.
    const int textTop = controlsOf(*w).Texte1->y();
    const int textHeight = controlsOf(*w).Texte1->height();
    const int barHeight = controlsOf(*w).PicBar->height();
    ASSERT_EQ(textTop, barHeight);

    // One choice by the way under test: real clicks through the menu bar, or Ctrl+F8 for the help
    // and Ctrl+F9 for the toolbar, pressed in the text area.
    auto choose = [&] {
        if (c.entry == Entry::MenuClick)
            chooseFromMenuBar(w, controlsOf(*w).menu(MenuId::Opt), controlsOf(*w).item(c.command()));
        else
            QTest::keyClick(controlsOf(*w).Texte1, c.item == 1 ? Qt::Key_F8 : Qt::Key_F9, Qt::ControlModifier);
    };

    // Both options start on, so the first choice must switch off and the second on again. An
    // option toggled twice by one choice would fail in the first round.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "back on" : "off");
        choose();
        EXPECT_EQ(controlsOf(*w).item(c.command())->isChecked(), on);
        const Command other = c.item == 1 ? Command::ShowToolbar : Command::ContextHelp;
        EXPECT_TRUE(controlsOf(*w).item(other)->isChecked()) << "the other option moved";
        if (c.item == 1) {
            // The setting is stored as -1 for on and 0 for off, so comparing it with the bool
            // directly would fail.
            EXPECT_EQ(w->ficheSettings().helpMode, on ? -1 : 0) << "the stored setting reads what is shown";
            EXPECT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, on);
            // With the help off, the status label shows the date instead of a hint.
            EXPECT_EQ(controlsOf(*w).LblStatut->text(), on ? QStringLiteral("Saisissez votre texte.")
                                          : Dates::longDate(platform->now().date()));
            EXPECT_TRUE(w->toolbarVisible());
        } else {
            EXPECT_EQ(w->toolbarVisible(), on);
            EXPECT_EQ(controlsOf(*w).Texte1->y(), on ? textTop : 0);
            // Without the bar the text moves up to 0 and grows by the bar's height, so its lower
            // edge stays in place. With the bar back, both values must return exactly.
            EXPECT_EQ(controlsOf(*w).Texte1->height(), on ? textHeight : textHeight + barHeight);
            EXPECT_EQ(w->ficheSettings().toolbarMode, on ? -1 : 0) << "the stored setting reads what is shown";
            EXPECT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, true);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsTest,
                         ::testing::Values(OptionCase{1, Entry::MenuClick}, OptionCase{1, Entry::Key},
                                           OptionCase{2, Entry::MenuClick}, OptionCase{2, Entry::Key}),
                         [](const ::testing::TestParamInfo<OptionCase> &info) {
                             // Gives names such as HelpFromMenu and ToolbarFromKey. GoogleTest
                             // requires them to be unique and made of letters, digits and
                             // underscores.
                             return std::string(info.param.item == 1 ? "Help" : "Toolbar")
                                 + (info.param.entry == Entry::MenuClick ? "FromMenu" : "FromKey");
                         });

// ---- closing and destroying the note ----

struct CloseCase {
    // Also becomes part of the test's name, so it must be unique and contain no spaces or
    // punctuation.
    const char *name;
    // Selects the expected outcome: true for erasing the note, false for storing it and closing.
    bool destroys;
    std::function<void(Feuille1 *)> run;
};

void PrintTo(const CloseCase &c, std::ostream *os)
{
    *os << c.name;
}

class CloseTest : public CommandsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, ClosesTheWindowAndStoresOrErasesTheNote)
{
    const CloseCase &c = GetParam();
    // Puts the Trash inside the test's own directory, where the moved file can be read back. It
    // has to be set before anything is destroyed.
    platform->setTrashDataHome(path(QStringLiteral(".data")));
    Feuille1 *w = loadedWindow();
    // A second note keeps the program going: the checks below expect it to stay open and the
    // program not to end when the first one goes.
    Feuille1 *other = loadedWindow();
    w->setFicheText(QStringLiteral("Bonjour"));
    // Writes the text file and the settings section, so that the checks after the run have
    // something that can be kept or erased.
    saveFicheNow(*app, *w);
    ASSERT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("Bonjour\r\n"));
    ASSERT_TRUE(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"));
    // Changed after saving, so that the two outcomes differ: closing must store "Bonsoir", while
    // destroying must send the stored "Bonjour" to the Trash.
    w->setFicheText(QStringLiteral("Bonsoir"));

    c.run(w);

    // Only the pointer is compared here, but the next check calls the window, so closing must not
    // delete the object on the spot.
    EXPECT_FALSE(notes->windows().contains(w));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(notes->windows().contains(other));
    EXPECT_FALSE(platform->programEnded());
    // Neither way of closing may show a message, not even for the unsaved change.
    for (const auto &m : platform->messages())
        ADD_FAILURE() << "unexpected message: " << m.prompt.toStdString();
    if (c.destroys) {
        EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT")));
        EXPECT_FALSE(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"));
        // The file as last stored is in the Trash, where Restore finds it.
        EXPECT_EQ(readBytes(QStringLiteral(".data/Trash/files/PINVL1.TXT")), QByteArray("Bonjour\r\n"));
        EXPECT_TRUE(readBytes(QStringLiteral(".data/Trash/info/PINVL1.TXT.trashinfo"))
                        .startsWith("[Trash Info]\nPath=" + QFile::encodeName(path(QStringLiteral("PINVL1.TXT"))) + "\n"));
    } else {
        // Storing overwrites the file in place; the Trash is for destroying alone.
        EXPECT_TRUE(platform->trashCalls.isEmpty());
        EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("Bonsoir\r\n"));
        EXPECT_TRUE(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CloseTest,
    ::testing::Values(
        CloseCase{"CloseItem", false, [](Feuille1 *w) { controlsOf(*w).item(Command::CloseFiche)->trigger(); }},
        CloseCase{"CtrlF1", false, [](Feuille1 *w) { QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F1, Qt::ControlModifier); }},
        CloseCase{"Tool0", false, [](Feuille1 *w) { QTest::mouseClick(controlsOf(*w).PicBar, Qt::LeftButton, {}, controlsOf(*w).Tool(0).center()); }},
        CloseCase{"DestroyItem", true, [](Feuille1 *w) { controlsOf(*w).item(Command::DestroyFiche)->trigger(); }},
        CloseCase{"CtrlF2", true, [](Feuille1 *w) { QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F2, Qt::ControlModifier); }},
        CloseCase{"Tool14", true, [](Feuille1 *w) { QTest::mouseClick(controlsOf(*w).PicBar, Qt::LeftButton, {}, controlsOf(*w).Tool(14).center()); }}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST_F(CommandsTest, DestroyingANeverSavedNoteOnlyClosesIt)
{
    Feuille1 *w = loadedWindow();
    // Only its presence matters: the destroyed note is then not the last window.
    loadedWindow();
    w->setFicheText(QStringLiteral("jamais sauvée"));
    controlsOf(*w).item(Command::DestroyFiche)->trigger();
    EXPECT_FALSE(notes->windows().contains(w));
    // No file of any kind may be left, so destroying must not first save the text just to throw it
    // away.
    EXPECT_TRUE(QDir(dir()).entryList(QDir::Files).isEmpty()) << QDir(dir()).entryList(QDir::Files).join(',').toStdString();
}

// ---- help ----

TEST_F(CommandsTest, AideItemsOpenTheHelpAtTheirContexts)
{
    // Starts over with a place that names a help file, before the window is loaded. Without such a
    // file no help call is made, as the test for that case checks.
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    struct Case {
        Command command;
        int context;
    };
    for (const Case c : {Case{Command::HelpContents, 0}, Case{Command::HelpInBrief, 40}, Case{Command::HelpWhatFor, 20}}) {
        SCOPED_TRACE(commandRow(c.command).caption);
        // 600 is none of the three expected numbers. A start at 0 would prove nothing for the
        // contents item, whose context is 0.
        NoteCommands::of(*w)->setHelpContextId(600);
        platform->helpCalls.clear();
        controlsOf(*w).item(c.command)->trigger();
        EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), c.context);
        ASSERT_EQ(platform->helpCalls.size(), 1);
        EXPECT_EQ(platform->helpCalls[0].file, helpFile());
        EXPECT_EQ(platform->helpCalls[0].context, c.context);
    }
    // The separators do nothing.
    platform->helpCalls.clear();
    const QList<QAction *> aideItems = controlsOf(*w).menu(MenuId::Aide)->actions();
    aideItems.at(1)->trigger();
    aideItems.at(3)->trigger();
    // Confirms that positions 1 and 3 really are separators; if the menu were rearranged, the
    // silence checked below would say nothing about them.
    ASSERT_TRUE(aideItems.at(1)->isSeparator() && aideItems.at(3)->isSeparator());
    EXPECT_TRUE(platform->helpCalls.isEmpty());
}

TEST_F(CommandsTest, F1OpensTheContextOfTheLastOpeningUntilAnotherChangesIt)
{
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    // Gives the context of the one help call the key caused. No call, or more than one, gives -1,
    // which matches none of the expected numbers. Earlier calls are cleared first, so each press
    // is judged alone.
    auto pressF1 = [&] {
        platform->helpCalls.clear();
        QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F1);
        return platform->helpCalls.size() == 1 ? platform->helpCalls[0].context : -1;
    };

    controlsOf(*w).item(Command::HelpInBrief)->trigger(); // "En bref..."
    EXPECT_EQ(pressF1(), 40);
    EXPECT_EQ(pressF1(), 40) << "the number stays until something changes it";

    struct Opening {
        const char *name;
        // Reports the opening without showing the menu, so the F1 that follows still goes to the
        // text area and not to a menu.
        std::function<void()> open;
        int context;
    };
    const Opening openings[] = {
        {"Fichier", [w] { NoteCommands::of(*w)->menuOpened(MenuId::File); }, 100},
        {"Edition", [w] { NoteCommands::of(*w)->menuOpened(MenuId::Edit); }, 200},
        {"Paramètres", [w] { NoteCommands::of(*w)->menuOpened(MenuId::Param); }, 300},
        {"Options", [w] { NoteCommands::of(*w)->menuOpened(MenuId::Opt); }, 400},
        {"Aide", [w] { NoteCommands::of(*w)->menuOpened(MenuId::Aide); }, 600},
        {"Fenêtre", [w] { NoteCommands::of(*w)->menuOpened(MenuId::Fen); }, 700},
    };
    // All on one window, so each opening has to replace the number left by the one before.
    for (const Opening &o : openings) {
        SCOPED_TRACE(o.name);
        o.open();
        EXPECT_EQ(pressF1(), o.context);
    }
}

TEST_F(CommandsTest, F1WithoutAHelpFileDoesNothing)
{
    Feuille1 *w = loadedWindow();
    // Sets a context for F1 to use, so that the silence is due to the absent help file and not to
    // the lack of a topic.
    controlsOf(*w).item(Command::HelpInBrief)->trigger();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F1);
    EXPECT_TRUE(platform->helpCalls.isEmpty());
}

TEST_F(CommandsTest, F1InAnOpenMenuOpensTheHighlightedItemsContext)
{
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    struct Case {
        QMenu *menu;
        QAction *item;
        int context;
    };
    // The first two items have topics of their own, 40 and 20. The others give the number of their
    // menu, such as 100 for printing.
    const Case cases[] = {
        {controlsOf(*w).menu(MenuId::Aide), controlsOf(*w).item(Command::HelpInBrief), 40},
        {controlsOf(*w).menu(MenuId::Aide), controlsOf(*w).item(Command::HelpWhatFor), 20},
        {controlsOf(*w).menu(MenuId::File), controlsOf(*w).item(Command::PrintFiche), 100},
        {controlsOf(*w).menu(MenuId::Param), controlsOf(*w).item(Command::ChooseTextColor), 300},
        {controlsOf(*w).menu(MenuId::Fen), controlsOf(*w).item(Command::AlwaysVisible), 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        platform->helpCalls.clear();
        // popup() returns at once, where exec() would wait for the menu to close and the test
        // could not go on to press the key.
        c.menu->popup(w->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(c.menu->isVisible());
        // Highlights the item without the mouse, so the pointer's position plays no part.
        c.menu->setActiveAction(c.item);
        QTest::keyClick(c.menu, Qt::Key_F1);
        ASSERT_EQ(platform->helpCalls.size(), 1);
        EXPECT_EQ(platform->helpCalls[0].context, c.context);
        // Closed again so that the next case opens its menu from a clean state.
        c.menu->hide();
    }

    // Just opened, nothing highlighted yet: the menu's own topic.
    platform->helpCalls.clear();
    controlsOf(*w).menu(MenuId::Edit)->popup(w->mapToGlobal(QPoint(10, 10)));
    // The case is only meaningful without a highlighted item, so this is made sure of before the
    // key is sent.
    ASSERT_EQ(controlsOf(*w).menu(MenuId::Edit)->activeAction(), nullptr);
    QTest::keyClick(controlsOf(*w).menu(MenuId::Edit), Qt::Key_F1);
    ASSERT_EQ(platform->helpCalls.size(), 1);
    EXPECT_EQ(platform->helpCalls[0].context, 200);
    controlsOf(*w).menu(MenuId::Edit)->hide();
}

TEST_F(CommandsTest, AProposSetsItsContextAndOpensOneAboutWindow)
{
    Feuille1 *w = loadedWindow();
    // Counts by type among the program's open windows: the cast gives null for a note, which adds
    // 0.
    auto aboutWindows = [&] {
        int n = 0;
        for (QWidget *lw : notes->windows().snapshot())
            n += qobject_cast<feuille2 *>(lw) ? 1 : 0;
        return n;
    };
    // The title is triggered directly, as it acts as a command itself. It still sets a help
    // number, 500, like the openings of the other menus.
    controlsOf(*w).menuTitle(MenuId::Approp)->trigger();
    EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), 500);
    EXPECT_EQ(aboutWindows(), 1);
    controlsOf(*w).menuTitle(MenuId::Approp)->trigger();
    EXPECT_EQ(aboutWindows(), 1) << "a second choice opens no second About window";
}

} // namespace
