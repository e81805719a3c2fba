// The note window's keys: every binding through the application's key
// handling, with the menu bar shown and hidden, and the keys that must run
// nothing.
#include "windowsupport.h"

#include "about/feuille2.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/alwaysvisible.h"
#include "window/note/tagline.h"
#include "window/table/commandtable.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <cstring>
#include <functional>

namespace {

const QString kDate = QStringLiteral("mercredi, le 17/01/2001 à 09:05 ");

// The table's shift state of held modifiers (Ctrl and Shift are all the
// tests below hold).
int shiftOf(Qt::KeyboardModifiers mods)
{
    return ((mods & Qt::ControlModifier) ? KeyShiftState::Ctrl : 0) | ((mods & Qt::ShiftModifier) ? KeyShiftState::Shift : 0);
}

// Two letters typed in two places (two steps to undo), the second undone.
void somethingToUndoAndToRedo(QPlainTextEdit *edit)
{
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTextCursor c = edit->textCursor();
    c.movePosition(QTextCursor::End);
    edit->setTextCursor(c);
    QTest::keyClicks(edit, QStringLiteral("y"));
    edit->undo();
}

void putTextOnClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

// Text that a paste would insert: an emptied clipboard holds an empty text.
bool clipboardHoldsText()
{
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    return d && d->hasText() && !d->text().isEmpty();
}

class KeyFixture : public WindowFixture {
public:
    using AppFixture::app;
    using WindowFixture::notes;
    using AppFixture::exists;
    using AppFixture::platform;
    using AppFixture::readBytes;
    using AppFixture::writeBytes;
    using WindowFixture::helpFile;
    using WindowFixture::noteWindowCount;

    // Everything a key could change, in one text, so that "nothing ran"
    // compares all of it at once and a failure says what moved.
    QString observable(Feuille1 *w) const
    {
        QStringList s;
        for (QWidget *widget : notes->windows().snapshot()) {
            s << QStringLiteral("window %1 visible=%2 minimized=%3")
                     .arg(widget->windowTitle())
                     .arg(widget->isVisible())
                     .arg(widget->isMinimized());
        }
        const QTextCursor c = controlsOf(*w).Texte1->textCursor();
        s << QStringLiteral("text=[%1] dirty=%2 selection=%3+%4 focus=%5")
                 .arg(w->ficheText(), QString::number(w->isDirty()))
                 .arg(c.selectionStart())
                 .arg(c.selectionEnd() - c.selectionStart())
                 .arg(w->focusWidget() == controlsOf(*w).Texte1);
        s << QStringLiteral("menus=%1 help=%2 toolbar=%3 helpItem=%4 toolbarItem=%5 alwaysVisible=%6 onTop=%7")
                 .arg(QString::number(controlsOf(*w).Menus_visibles->Tag), QString::number(controlsOf(*w).Aide_Stat_visible->Tag))
                 .arg(w->toolbarVisible())
                 .arg(controlsOf(*w).item(Command::ContextHelp)->isChecked())
                 .arg(controlsOf(*w).item(Command::ShowToolbar)->isChecked())
                 .arg(w->alwaysVisible().checked())
                 .arg(w->alwaysVisible().keptAbove());
        s << QStringLiteral("helpCalls=%1 fonts=%2 colors=%3 messages=%4 prints=%5 ended=%6 clipboardText=%7")
                 .arg(platform->helpCalls.size())
                 .arg(platform->fontRequests.size())
                 .arg(platform->colorRequests.size())
                 .arg(platform->messages().size())
                 .arg(platform->printerPdfPaths().size())
                 .arg(platform->programEnded())
                 .arg(clipboardHoldsText());
        s << QStringLiteral("files=%1").arg(QDir(dir()).entryList(QDir::Files).join(QLatin1Char(',')));
        return s.join(QLatin1Char('\n'));
    }
};

// ---- every binding, menu bar shown and hidden ----

// The window the key is pressed in (`w`) and a second note window
// (`other`), both loaded and shown; a help file; text on the clipboard.
struct Scene {
    KeyFixture &t;
    Feuille1 *w;
    Feuille1 *other;
    bool menusShown; // before the key
};

struct Binding {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    std::function<void(Scene &)> setup;
    std::function<void(Scene &)> check;
};

void PrintTo(const Binding &b, std::ostream *os)
{
    *os << b.name;
}

void toggledMenuBar(Scene &s)
{
    EXPECT_EQ(controlsOf(*s.w).Menus_visibles->Tag, !s.menusShown);
    EXPECT_EQ(s.w->menuBar()->isVisible(), !s.menusShown);
    // The menus are every note's: the other note keeps its bar and titles.
    EXPECT_TRUE(s.other->menuBar()->isVisible());
    for (QAction *menu : controlsOf(*s.other).topMenus())
        EXPECT_TRUE(menu->isVisible() && !s.other->menuBar()->actionGeometry(menu).isEmpty());
}

// What the commands with two keys do, the same from either key.
void closedThisWindow(Scene &s)
{
    EXPECT_FALSE(s.t.notes->windows().contains(s.w));
    EXPECT_FALSE(s.w->isVisible());
    EXPECT_TRUE(s.t.notes->windows().contains(s.other));
    EXPECT_FALSE(s.t.platform->programEnded());
}

void changeTheText(Scene &s)
{
    s.w->setFicheText(QStringLiteral("à garder"));
}

void savedNow(Scene &s)
{
    EXPECT_EQ(s.t.readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("\xE0 garder\r\n"));
    EXPECT_EQ(s.w->isDirty(), false);
    EXPECT_TRUE(s.t.notes->windows().contains(s.w));
}

void printed(Scene &s)
{
    EXPECT_EQ(s.t.platform->printerPdfPaths().size(), 1);
}

void quitAll(Scene &s)
{
    EXPECT_FALSE(s.t.notes->windows().contains(s.other));
    EXPECT_TRUE(s.t.platform->programEnded());
}

void openedANewNote(Scene &s)
{
    EXPECT_EQ(s.t.noteWindowCount(), 3) << "exactly one new window";
}

void giveTextToLose(Scene &s)
{
    s.w->setFicheText(QStringLiteral("perdu"));
}

void destroyedThisNote(Scene &s)
{
    EXPECT_EQ(s.w->ficheText(), QString());
    EXPECT_FALSE(s.t.notes->windows().contains(s.w));
    EXPECT_TRUE(s.t.notes->windows().contains(s.other));
    EXPECT_TRUE(s.t.platform->messages().isEmpty()) << "no question";
}

void putTheCaretInsideSomeText(Scene &s)
{
    s.w->setFicheText(QStringLiteral("tout"));
    QTextCursor c = controlsOf(*s.w).Texte1->textCursor();
    c.setPosition(2);
    controlsOf(*s.w).Texte1->setTextCursor(c);
}

void selectedAll(Scene &s)
{
    EXPECT_EQ(controlsOf(*s.w).Texte1->textCursor().selectedText(), QStringLiteral("tout"));
}

void emptiedTheClipboard(Scene &)
{
    EXPECT_FALSE(clipboardHoldsText());
}

void toggledContextHelp(Scene &s)
{
    EXPECT_FALSE(controlsOf(*s.w).item(Command::ContextHelp)->isChecked());
    EXPECT_EQ(controlsOf(*s.w).Aide_Stat_visible->Tag, false);
}

void toggledToolbar(Scene &s)
{
    EXPECT_FALSE(controlsOf(*s.w).item(Command::ShowToolbar)->isChecked());
    EXPECT_FALSE(s.w->toolbarVisible());
    EXPECT_EQ(controlsOf(*s.w).Texte1->y(), 0);
}

const Binding kBindings[] = {
    {"CtrlF1_CloseThisWindow", Qt::Key_F1, Qt::ControlModifier, nullptr, closedThisWindow},
    {"CtrlW_CloseThisWindow", Qt::Key_W, Qt::ControlModifier, nullptr, closedThisWindow},
    {"ShiftF1_MinimizeTheOthers", Qt::Key_F1, Qt::ShiftModifier, nullptr,
     [](Scene &s) {
         EXPECT_TRUE(s.other->isMinimized());
         EXPECT_FALSE(s.w->isMinimized());
     }},
    {"F1_HelpAtTheWindowsContext", Qt::Key_F1, Qt::NoModifier, [](Scene &s) { NoteCommands::of(*s.w)->setHelpContextId(300); },
     [](Scene &s) {
         ASSERT_EQ(s.t.platform->helpCalls.size(), 1);
         EXPECT_EQ(s.t.platform->helpCalls[0].context, 300);
         EXPECT_EQ(s.t.platform->helpCalls[0].file, s.t.helpFile());
     }},
    {"F2_InsertDate", Qt::Key_F2, Qt::NoModifier, nullptr,
     [](Scene &s) {
         EXPECT_EQ(s.w->ficheText(), kDate) << "inserted once";
         EXPECT_EQ(s.w->isDirty(), true);
     }},
    {"CtrlF2_DestroyThisNote", Qt::Key_F2, Qt::ControlModifier, giveTextToLose, destroyedThisNote},
    {"CtrlShiftF2_DestroyThisNote", Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier, giveTextToLose,
     destroyedThisNote},
    {"ShiftF2_RestoreMinimized", Qt::Key_F2, Qt::ShiftModifier, [](Scene &s) { s.other->showMinimized(); },
     [](Scene &s) { EXPECT_FALSE(s.other->isMinimized()); }},
    {"CtrlF3_SaveNow", Qt::Key_F3, Qt::ControlModifier, changeTheText, savedNow},
    {"CtrlS_SaveNow", Qt::Key_S, Qt::ControlModifier, changeTheText, savedNow},
    {"ShiftF3_CloseTheOthers", Qt::Key_F3, Qt::ShiftModifier, nullptr,
     [](Scene &s) {
         EXPECT_FALSE(s.t.notes->windows().contains(s.other));
         EXPECT_EQ(s.t.notes->windows().count(), 1);
         EXPECT_TRUE(s.t.notes->windows().contains(s.w));
     }},
    {"F4_Print", Qt::Key_F4, Qt::NoModifier, nullptr, printed},
    {"CtrlP_Print", Qt::Key_P, Qt::ControlModifier, nullptr, printed},
    {"CtrlF4_QuitAll", Qt::Key_F4, Qt::ControlModifier, nullptr, quitAll},
    {"CtrlQ_QuitAll", Qt::Key_Q, Qt::ControlModifier, nullptr, quitAll},
    {"ShiftF4_ReloadClosedNotes", Qt::Key_F4, Qt::ShiftModifier,
     [](Scene &s) { s.t.writeBytes(QStringLiteral("PINVL5.TXT"), "cinq\r\n"); },
     [](Scene &s) {
         ASSERT_EQ(s.t.noteWindowCount(), 3) << "one window for the one closed note";
         auto *reopened = dynamic_cast<Feuille1 *>(s.t.notes->windows().at(2));
         ASSERT_NE(reopened, nullptr);
         EXPECT_EQ(reopened->ficheText(), QStringLiteral("cinq"));
     }},
    {"CtrlF5_SelectAll", Qt::Key_F5, Qt::ControlModifier, putTheCaretInsideSomeText, selectedAll},
    {"CtrlA_SelectAll", Qt::Key_A, Qt::ControlModifier, putTheCaretInsideSomeText, selectedAll},
    {"ShiftF5_AlwaysVisible", Qt::Key_F5, Qt::ShiftModifier, nullptr,
     [](Scene &s) {
         EXPECT_TRUE(s.w->alwaysVisible().checked());
         EXPECT_TRUE(s.w->alwaysVisible().keptAbove());
     }},
    {"CtrlF6_EmptyTheClipboard", Qt::Key_F6, Qt::ControlModifier, nullptr, emptiedTheClipboard},
    {"CtrlShiftR_EmptyTheClipboard", Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier, nullptr, emptiedTheClipboard},
    {"ShiftF6_NewNote", Qt::Key_F6, Qt::ShiftModifier, nullptr, openedANewNote},
    {"CtrlN_NewNote", Qt::Key_N, Qt::ControlModifier, nullptr, openedANewNote},
    {"F7_Font", Qt::Key_F7, Qt::NoModifier, nullptr,
     [](Scene &s) {
         EXPECT_EQ(s.t.platform->fontRequests.size(), 1);
         EXPECT_TRUE(s.t.platform->colorRequests.isEmpty());
     }},
    {"ShiftF7_DestroyAllAsksOnce", Qt::Key_F7, Qt::ShiftModifier,
     [](Scene &s) { s.t.platform->queueAnswer(MsgBox::No); },
     [](Scene &s) {
         EXPECT_EQ(s.t.platform->messages().size(), 1);
         EXPECT_EQ(s.t.noteWindowCount(), 2) << "answered no";
     }},
    {"F8_BackgroundColour", Qt::Key_F8, Qt::NoModifier, nullptr,
     [](Scene &s) {
         ASSERT_EQ(s.t.platform->colorRequests.size(), 1);
         EXPECT_EQ(s.t.platform->colorRequests[0], QColor(255, 255, 0));
     }},
    {"CtrlF8_ContextHelp", Qt::Key_F8, Qt::ControlModifier, nullptr, toggledContextHelp},
    {"CtrlShiftH_ContextHelp", Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier, nullptr, toggledContextHelp},
    {"F9_TextColour", Qt::Key_F9, Qt::NoModifier, [](Scene &s) { s.w->look().setForeColor(0x00FF00); },
     [](Scene &s) {
         ASSERT_EQ(s.t.platform->colorRequests.size(), 1);
         EXPECT_EQ(s.t.platform->colorRequests[0], QColor(0, 255, 0));
     }},
    {"CtrlF9_Toolbar", Qt::Key_F9, Qt::ControlModifier, nullptr, toggledToolbar},
    {"CtrlShiftO_Toolbar", Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier, nullptr, toggledToolbar},
    {"F11_MenuBar", Qt::Key_F11, Qt::NoModifier, nullptr, toggledMenuBar},
    {"Escape_MenuBar", Qt::Key_Escape, Qt::NoModifier, nullptr, toggledMenuBar},
    {"ShiftEscape_MenuBar", Qt::Key_Escape, Qt::ShiftModifier, nullptr, toggledMenuBar},
    {"CtrlEscape_MenuBar", Qt::Key_Escape, Qt::ControlModifier, nullptr, toggledMenuBar},
    {"AltEscape_MenuBar", Qt::Key_Escape, Qt::AltModifier, nullptr, toggledMenuBar},
    {"CtrlShiftEscape_MenuBar", Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier, nullptr, toggledMenuBar},
};

class BindingTest : public KeyFixture, public ::testing::WithParamInterface<std::tuple<Binding, bool>> {};

TEST_P(BindingTest, RunsItsCommandOnce)
{
    const Binding &b = std::get<0>(GetParam());
    const bool menusShown = std::get<1>(GetParam());
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    Feuille1 *other = loadedWindow();
    putTextOnClipboard(QStringLiteral("presse"));
    if (!menusShown) {
        w->setDisplayModes({true, false, true});
    }
    Scene scene{*this, w, other, menusShown};
    if (b.setup)
        b.setup(scene);
    controlsOf(*w).Texte1->setFocus();

    QTest::keyClick(controlsOf(*w).Texte1, b.key, b.mods);

    b.check(scene);
    if (notes->windows().contains(w) && b.key != Qt::Key_F11 && b.key != Qt::Key_Escape) {
        EXPECT_EQ(controlsOf(*w).Menus_visibles->Tag, menusShown);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, BindingTest, ::testing::Combine(::testing::ValuesIn(kBindings), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Binding, bool>> &info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "_MenusShown" : "_MenusHidden");
                         });

// ---- keys that run nothing ----

class NothingRunsTest : public KeyFixture {
protected:
    // Every binding's condition met: a changed text, text on the clipboard,
    // one other note shown and one minimized, a closed note on disk, a help
    // file. Any command that ran would leave a trace.
    void arm()
    {
        startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
        w = loadedWindow();
        loadedWindow();
        loadedWindow()->showMinimized();
        writeBytes(QStringLiteral("PINVL7.TXT"), "sept\r\n");
        putTextOnClipboard(QStringLiteral("presse"));
        w->setFicheText(QStringLiteral("texte"));
        controlsOf(*w).Texte1->clearFocus();
        QApplication::processEvents();
    }
    Feuille1 *w = nullptr;
};

TEST_F(NothingRunsTest, TwoModifiersAltAndUnboundKeysRunNothing)
{
    arm();
    const Qt::Key fkeys[] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,  Qt::Key_F5,  Qt::Key_F6,
                             Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12};
    const Qt::KeyboardModifiers combos[] = {
        Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier, Qt::MetaModifier};
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    for (Qt::Key k : fkeys)
        for (Qt::KeyboardModifiers m : combos)
            // Ctrl+Shift+F2 destroys the note: the second key of Ctrl+F2.
            if (!(k == Qt::Key_F2 && m == (Qt::ControlModifier | Qt::ShiftModifier)))
                keys.emplace_back(k, m);
    // Single keys and shift states the key table leaves unbound.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> unbound[] = {
        {Qt::Key_F11, Qt::ShiftModifier}, {Qt::Key_F11, Qt::ControlModifier}, {Qt::Key_F3, Qt::NoModifier},
        {Qt::Key_F5, Qt::NoModifier},     {Qt::Key_F6, Qt::NoModifier},       {Qt::Key_F7, Qt::ControlModifier},
        {Qt::Key_F8, Qt::ShiftModifier},  {Qt::Key_F9, Qt::ShiftModifier},    {Qt::Key_F10, Qt::NoModifier},
        {Qt::Key_F12, Qt::NoModifier},    {Qt::Key_F12, Qt::ControlModifier}, {Qt::Key_F12, Qt::ShiftModifier},
    };
    keys.insert(keys.end(), std::begin(unbound), std::end(unbound));

    const QString before = observable(w);
    for (const auto &[key, mods] : keys) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(mods, key)).toString().toStdString());
        QTest::keyClick(controlsOf(*w).Texte1, key, mods);
        ASSERT_EQ(observable(w), before);
    }
}

// The text area answers some Ctrl+letters itself (select all, undo, redo,
// the clipboard's keys, what the desktop's key scheme gives it): the note's
// own Ctrl+letters take nothing from it. Every other Ctrl+letter and
// Ctrl+Shift+letter does in the note's text what it does in a plain editor
// in the same state, and runs no command; Ctrl+A, the second key of "Tout
// sélectionner", is compared too: it must do exactly what the text area's
// own Ctrl+A does.
TEST_F(NothingRunsTest, OtherCtrlLettersDoWhatAPlainEditorDoes)
{
    arm();
    // Everything but the text area's own state, which the editors compare.
    auto commandsSeen = [this] {
        static const QRegularExpression textArea(QStringLiteral("text=\\[.*\\] dirty=\\S+ selection=\\S+ focus=\\S+"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        return observable(w).remove(textArea);
    };
    // The same text, caret and one typed letter to undo, in both editors.
    auto prepare = [](QPlainTextEdit *edit) {
        edit->setPlainText(QStringLiteral("une ligne\nune autre"));
        QTextCursor c = edit->textCursor();
        c.setPosition(4);
        edit->setTextCursor(c);
        somethingToUndoAndToRedo(edit);
    };
    const std::pair<Qt::KeyboardModifiers, const char *> states[] = {
        {Qt::ControlModifier, "Ctrl+"}, {Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+"}};
    const QString before = commandsSeen();
    std::string answered; // the keys the plain editor acts on
    for (const auto &[mods, name] : states) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const auto key = Qt::Key(Qt::Key_A + (letter - 'A'));
            const CommandRow *row = commandAtKey(key, shiftOf(mods));
            if (row && row->command != Command::SelectAll)
                continue; // a command acting beyond the text: the binding table tests it
            const std::string keyName = name + std::string(1, letter);
            SCOPED_TRACE(keyName);
            QPlainTextEdit plain;
            prepare(&plain);
            const QString plainBefore = plain.toPlainText();
            const int caretBefore = plain.textCursor().position();
            QTest::keyClick(&plain, key, mods);
            if (plain.toPlainText() != plainBefore || plain.textCursor().position() != caretBefore
                || plain.textCursor().hasSelection())
                answered += keyName + ' ';
            prepare(controlsOf(*w).Texte1);
            QTest::keyClick(controlsOf(*w).Texte1, key, mods);
            EXPECT_EQ(controlsOf(*w).Texte1->toPlainText(), plain.toPlainText());
            EXPECT_EQ(controlsOf(*w).Texte1->textCursor().position(), plain.textCursor().position());
            EXPECT_EQ(controlsOf(*w).Texte1->textCursor().anchor(), plain.textCursor().anchor());
            putTextOnClipboard(QStringLiteral("presse"));
            ASSERT_EQ(commandsSeen().toStdString(), before.toStdString());
        }
    }
    // Control: the comparison has something to compare (select all, paste,
    // undo, redo at least).
    for (const char *key : {"Ctrl+A ", "Ctrl+V ", "Ctrl+Z ", "Ctrl+Shift+Z "})
        EXPECT_NE(answered.find(key), std::string::npos) << key << "(answered: " << answered << ")";
}

// A second key runs its command and then goes on to the text area, as every
// key does: it must be a key the text area does nothing with, whatever its
// state (a selection, something to undo and to redo, text on the
// clipboard). Ctrl+A, the text area's own select all, is the one exception,
// and the test above proves it does the same as the command.
TEST(SecondKeys, DoNothingInAPlainTextArea)
{
    putTextOnClipboard(QStringLiteral("presse"));
    int seen = 0;
    for (const CommandRow &row : commandRows()) {
        if (!row.key2 || row.command == Command::SelectAll)
            continue;
        ++seen;
        Qt::KeyboardModifiers mods;
        if (row.shift2 & KeyShiftState::Ctrl)
            mods |= Qt::ControlModifier;
        if (row.shift2 & KeyShiftState::Shift)
            mods |= Qt::ShiftModifier;
        const QString name = QKeySequence(QKeyCombination(mods, Qt::Key(row.key2))).toString();
        SCOPED_TRACE(name.toStdString());
        QPlainTextEdit plain;
        plain.setPlainText(QStringLiteral("une ligne\nune autre"));
        somethingToUndoAndToRedo(&plain);
        QTextCursor c = plain.textCursor();
        c.setPosition(1);
        c.setPosition(3, QTextCursor::KeepAnchor);
        plain.setTextCursor(c);
        const QString text = plain.toPlainText();
        QTest::keyClick(&plain, Qt::Key(row.key2), mods);
        EXPECT_EQ(plain.toPlainText(), text);
        EXPECT_EQ(plain.textCursor().anchor(), 1);
        EXPECT_EQ(plain.textCursor().position(), 3);
        EXPECT_TRUE(plain.document()->isUndoAvailable());
        EXPECT_TRUE(plain.document()->isRedoAvailable());
        EXPECT_TRUE(clipboardHoldsText());
    }
    // Control: the table's second keys were looked at.
    EXPECT_GE(seen, 9);
}

// Ctrl+A is the note's select all, as Ctrl+F5 is, also when the key comes to
// the note while its text area does not have the keyboard.
class SelectAllKeyTest : public KeyFixture, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(SelectAllKeyTest, SelectsTheWholeTextFromAnywhereInTheNote)
{
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    w->setFicheText(QStringLiteral("tout"));
    controlsOf(*w).Texte1->clearFocus();
    QApplication::processEvents();

    QTest::keyClick(w, GetParam(), Qt::ControlModifier);

    EXPECT_EQ(controlsOf(*w).Texte1->textCursor().selectedText(), QStringLiteral("tout"));
}

INSTANTIATE_TEST_SUITE_P(CtrlF5AndCtrlA, SelectAllKeyTest, ::testing::Values(Qt::Key_F5, Qt::Key_A),
                         [](const ::testing::TestParamInfo<Qt::Key> &info) {
                             return std::string(info.param == Qt::Key_F5 ? "CtrlF5" : "CtrlA");
                         });

// ---- conditions tested at each press ----

class KeyConditionTest : public KeyFixture {};

// Both keys of the save test the same condition.
class SaveKeyTest : public KeyFixture, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(SaveKeyTest, SavesOnlyAChangedNonEmptyText)
{
    const Qt::Key key = GetParam();
    Feuille1 *w = loadedWindow();
    loadedWindow();
    w->setFicheText(QStringLiteral("    "));
    QTest::keyClick(controlsOf(*w).Texte1, key, Qt::ControlModifier);
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT"))) << "spaces only";

    w->setFicheText(QStringLiteral("note"));
    w->setDirty(false);
    QTest::keyClick(controlsOf(*w).Texte1, key, Qt::ControlModifier);
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT"))) << "unchanged";

    controlsOf(*w).Texte1->moveCursor(QTextCursor::End);
    QTest::keyClicks(controlsOf(*w).Texte1, QStringLiteral("s"));
    QTest::keyClick(controlsOf(*w).Texte1, key, Qt::ControlModifier);
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("notes\r\n"));
}

INSTANTIATE_TEST_SUITE_P(CtrlF3AndCtrlS, SaveKeyTest, ::testing::Values(Qt::Key_F3, Qt::Key_S),
                         [](const ::testing::TestParamInfo<Qt::Key> &info) {
                             return info.param == Qt::Key_S ? std::string("CtrlS") : std::string("CtrlF3");
                         });

TEST_F(KeyConditionTest, ShiftF3WithASingleWindowDoesNothingButClosesAnOpenAboutWindow)
{
    Feuille1 *w = loadedWindow();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(notes->windows().count(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(platform->programEnded());

    feuille2 *about = notes->openAbout();
    ASSERT_EQ(notes->windows().count(), 2);
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_FALSE(notes->windows().contains(about));
    EXPECT_TRUE(notes->windows().contains(w));
    EXPECT_FALSE(platform->programEnded());
}

TEST_F(KeyConditionTest, ShiftF1NeedsAnOtherNoteNotYetMinimized)
{
    Feuille1 *w = loadedWindow();
    // Alone: nothing to minimize, and the command's focus move does not run.
    controlsOf(*w).Texte1->clearFocus();
    QTest::keyClick(w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(w->focusWidget(), nullptr);

    Feuille1 *other = loadedWindow();
    other->showMinimized();
    controlsOf(*w).Texte1->clearFocus();
    QTest::keyClick(w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(w->focusWidget(), nullptr) << "every other note is minimized already";
    EXPECT_FALSE(w->isMinimized());

    other->showNormal();
    QTest::keyClick(w, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(other->isMinimized());
    EXPECT_EQ(w->focusWidget(), controlsOf(*w).Texte1);
}

TEST_F(KeyConditionTest, ShiftF2CountsThisWindowAmongTheMinimized)
{
    Feuille1 *w = loadedWindow();
    loadedWindow();
    controlsOf(*w).Texte1->clearFocus();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(w->focusWidget(), nullptr) << "nothing is minimized";

    w->showMinimized();
    ASSERT_TRUE(w->isMinimized());
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(KeyConditionTest, CtrlF5NeedsSomeText)
{
    Feuille1 *w = loadedWindow();
    w->setFicheText(QString());
    controlsOf(*w).Texte1->clearFocus();
    QTest::keyClick(w, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(w->focusWidget(), nullptr);

    w->setFicheText(QStringLiteral(" "));
    QTest::keyClick(w, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(controlsOf(*w).Texte1->textCursor().selectedText(), QStringLiteral(" "));
    EXPECT_EQ(w->focusWidget(), controlsOf(*w).Texte1);
}

TEST_F(KeyConditionTest, ShiftF4ReopensOnlyWhatIsClosed)
{
    Feuille1 *w = loadedWindow();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(notes->windows().count(), 1) << "no note file";

    writeBytes(QStringLiteral("PINVL2.TXT"), "deux\r\n");
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(notes->windows().count(), 2);
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(notes->windows().count(), 2) << "every note file is open already";
}

// ---- once per press, whichever control receives it ----

TEST_F(KeyConditionTest, EachPressRunsOnceWhateverControlReceivesIt)
{
    Feuille1 *w = loadedWindow();
    QWidget *receivers[] = {controlsOf(*w).Texte1, w, controlsOf(*w).StatutBar, controlsOf(*w).LblStatut, w->menuBar()};
    int windows = 1;
    qsizetype fonts = 0;
    for (QWidget *receiver : receivers) {
        SCOPED_TRACE(receiver->objectName().toStdString() + " " + receiver->metaObject()->className());
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(receiver, Qt::Key_F6, Qt::ShiftModifier);
            EXPECT_EQ(noteWindowCount(), ++windows);
        }
        QTest::keyClick(receiver, Qt::Key_F7);
        EXPECT_EQ(platform->fontRequests.size(), ++fonts);
    }
}

// A command may hold its key press while a dialog of its own takes keys
// (a printer or a picker): the press, once back, still runs nothing more.
TEST_F(KeyConditionTest, KeysTypedInADialogOfTheCommandDoNotRunItAgain)
{
    Feuille1 *w = loadedWindow();
    QLineEdit dialogField;
    dialogField.show();
    platform->setPrinterSetup([&](RecordingPrinter &) {
        QTest::keyClicks(&dialogField, QStringLiteral("ok"));
        QTest::keyClick(&dialogField, Qt::Key_Return);
    });
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F4);
    EXPECT_EQ(platform->printerPdfPaths().size(), 1);
    EXPECT_EQ(dialogField.text(), QStringLiteral("ok"));
}

TEST_F(KeyConditionTest, KeysOfAWindowWithoutKeyPreviewAreNotHandled)
{
    Feuille1 *w = bareWindow();
    w->show();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F7);
    EXPECT_TRUE(platform->fontRequests.isEmpty());
    w->enableKeyPreview();
    QTest::keyClick(controlsOf(*w).Texte1, Qt::Key_F7);
    EXPECT_EQ(platform->fontRequests.size(), 1);
}

} // namespace
