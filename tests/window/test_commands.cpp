// The note window's menus and their commands, driven through the menus'
// own signals, real clicks in the menus and the window's keys.
#include "windowsupport.h"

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

const QString kDate = QStringLiteral("mercredi, le 17/01/2001 à 09:05 ");

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

QImage smallPicture()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

enum class Clip { Empty, Text, Picture, TextAndPicture };

void fillClipboard(Clip kind, const QString &text = QStringLiteral("presse"))
{
    if (kind == Clip::Empty) {
        clipboard()->clear();
        return;
    }
    auto *data = new QMimeData;
    if (kind == Clip::Text || kind == Clip::TextAndPicture)
        data->setText(text);
    if (kind == Clip::Picture || kind == Clip::TextAndPicture)
        data->setImageData(smallPicture());
    clipboard()->setMimeData(data);
}

bool clipboardHoldsText()
{
    const QMimeData *d = clipboard()->mimeData();
    return d && d->hasText();
}

bool clipboardHoldsPicture()
{
    const QMimeData *d = clipboard()->mimeData();
    return d && d->hasImage();
}

void select(Feuille1 *w, int start, int length)
{
    QTextCursor c = w->Texte1->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    w->Texte1->setTextCursor(c);
}

QString selectedText(Feuille1 *w)
{
    return w->Texte1->textCursor().selectedText();
}

class CommandsTest : public WindowFixture {
protected:
    Feuille1 *shownWindow()
    {
        Feuille1 *w = bareWindow();
        w->show();
        QApplication::processEvents();
        return w;
    }

    // A note window through its Load handling, shown, with its keys on.
    Feuille1 *loadedWindow()
    {
        auto *w = loadNote();
        w->show();
        QApplication::processEvents();
        return w;
    }

    // The title on a note's bar that opens a menu.
    static QAction *titleOf(Feuille1 *w, QMenu *menu)
    {
        for (QAction *title : w->topMenus())
            if (title->menu() == menu)
                return title;
        return nullptr;
    }

    // Opens a top menu from the menu bar and clicks one of its items, as the
    // user does.
    void chooseFromMenuBar(Feuille1 *w, QMenu *menu, QAction *item)
    {
        QMenuBar *bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(titleOf(w, menu)).center());
        ASSERT_TRUE(menu->isVisible()) << "the menu did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_FALSE(menu->isVisible()) << "the menu did not close on the click";
    }

    QString helpFile() const { return path(QStringLiteral("pinvelo.HLP")); }
};

// ---- enabling at each opening ----

TEST_F(CommandsTest, FichierEnablesSaveNowOnlyForAChangedNonEmptyText)
{
    Feuille1 *w = bareWindow();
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
        if (editor)
            w->noteText().editor();
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(QString::fromUtf8(c.text).toHtmlEscaped()).arg(c.dirty).arg(editor).toStdString());
            w->setFicheText(QString::fromUtf8(c.text));
            w->setDirty(c.dirty);
            w->setHelpContextId(0);
            w->mnuFileOpened();
            EXPECT_EQ(w->MnuFileItem(6)->isEnabled(), c.enabled);
            EXPECT_EQ(w->helpContextId(), 100);
            for (int i : {0, 1, 2, 4, 7, 9})
                EXPECT_TRUE(w->MnuFileItem(i)->isEnabled()) << i;
        }
    }
}

TEST_F(CommandsTest, FichierSaveNowFollowsTypingBetweenOpenings)
{
    Feuille1 *w = shownWindow();
    w->setFicheText(QStringLiteral("note"));
    w->setDirty(false);
    w->mnuFileOpened();
    EXPECT_FALSE(w->MnuFileItem(6)->isEnabled());
    QTest::keyClicks(w->Texte1, QStringLiteral("x"));
    EXPECT_FALSE(w->MnuFileItem(6)->isEnabled()) << "enabling is computed when the menu opens, not before";
    w->mnuFileOpened();
    EXPECT_TRUE(w->MnuFileItem(6)->isEnabled());
}

TEST_F(CommandsTest, EditionEnablingFollowsSelectionClipboardAndText)
{
    Feuille1 *w = bareWindow();
    struct Case {
        const char *text;
        int selStart, selLength;
        Clip clip;
        bool selectionItems; // 2, 3, 7
        bool clipboardItems; // 4, 8
        bool selectAll;      // 6
    };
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
        select(w, c.selStart, c.selLength);
        fillClipboard(c.clip);
        w->setHelpContextId(0);
        w->mnuEditOpened();
        EXPECT_EQ(w->helpContextId(), 200);
        for (int i : {2, 3, 7})
            EXPECT_EQ(w->MnuEditItem(i)->isEnabled(), c.selectionItems) << i;
        for (int i : {4, 8})
            EXPECT_EQ(w->MnuEditItem(i)->isEnabled(), c.clipboardItems) << i;
        EXPECT_EQ(w->MnuEditItem(6)->isEnabled(), c.selectAll);
        EXPECT_TRUE(w->MnuEditItem(0)->isEnabled());
        EXPECT_TRUE(w->MnuEditItem(10)->isEnabled());
    }
}

// ---- the edit commands ----

TEST_F(CommandsTest, CutCopyDeleteWithoutSelectionChangeNothingAndLeaveTheFocus)
{
    Feuille1 *w = shownWindow();
    for (int item : {2, 3, 7}) {
        SCOPED_TRACE(item);
        w->setFicheText(QStringLiteral("Bonjour monde"));
        w->setDirty(false);
        select(w, 4, 0);
        fillClipboard(Clip::Text, QStringLiteral("avant"));
        w->Texte1->clearFocus();
        ASSERT_EQ(w->focusWidget(), nullptr);

        w->mnuEditItemClick(item);

        EXPECT_EQ(w->ficheText(), QStringLiteral("Bonjour monde"));
        EXPECT_EQ(clipboard()->text(), QStringLiteral("avant"));
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_EQ(w->focusWidget(), nullptr) << "the focus moved";
    }
}

TEST_F(CommandsTest, EditCommandsActOnTheSelectionAndTakeTheFocus)
{
    Feuille1 *w = shownWindow();
    struct Case {
        int item;
        const char *text;  // after
        const char *clip;  // clipboard text after
    };
    // "Bonjour monde" with "Bonjour" selected and "XY" on the clipboard.
    const Case cases[] = {
        {2, " monde", "Bonjour"},
        {3, "Bonjour monde", "Bonjour"},
        {4, "XY monde", "XY"},
        {7, " monde", "XY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        w->setFicheText(QStringLiteral("Bonjour monde"));
        w->setDirty(false);
        select(w, 0, 7);
        fillClipboard(Clip::Text, QStringLiteral("XY"));
        w->Texte1->clearFocus();

        w->mnuEditItemClick(c.item);

        EXPECT_EQ(w->ficheText(), QString::fromUtf8(c.text));
        EXPECT_EQ(clipboard()->text(), QString::fromUtf8(c.clip));
        EXPECT_EQ(w->focusWidget(), w->Texte1);
        const bool changed = QString::fromUtf8(c.text) != QStringLiteral("Bonjour monde");
        EXPECT_EQ(w->isDirty(), changed);
    }
}

TEST_F(CommandsTest, PasteWithoutTextOnTheClipboardDoesNothing)
{
    Feuille1 *w = shownWindow();
    w->setFicheText(QStringLiteral("abc"));
    w->setDirty(false);
    for (Clip clip : {Clip::Empty, Clip::Picture}) {
        SCOPED_TRACE(int(clip));
        fillClipboard(clip);
        w->Texte1->clearFocus();
        w->mnuEditItemClick(4);
        EXPECT_EQ(w->ficheText(), QStringLiteral("abc"));
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_EQ(w->focusWidget(), nullptr);
    }
}

TEST_F(CommandsTest, SelectAllTakesEvenASingleSpaceButNotAnEmptyText)
{
    Feuille1 *w = shownWindow();
    w->setFicheText(QString());
    w->Texte1->clearFocus();
    w->mnuEditItemClick(6);
    EXPECT_EQ(w->focusWidget(), nullptr) << "an empty text is left alone";

    for (const QString &text : {QStringLiteral(" "), QStringLiteral("deux\nlignes")}) {
        w->setFicheText(text);
        select(w, 1, 0);
        w->Texte1->clearFocus();
        w->mnuEditItemClick(6);
        EXPECT_EQ(selectedText(w).replace(QChar::ParagraphSeparator, QLatin1Char('\n')), text);
        EXPECT_EQ(w->Texte1->textCursor().selectionStart(), 0);
        EXPECT_EQ(w->focusWidget(), w->Texte1);
    }
}

TEST_F(CommandsTest, UndoTakesBackTheLastTypedText)
{
    Feuille1 *w = shownWindow();
    w->Texte1->setFocus();
    QTest::keyClicks(w->Texte1, QStringLiteral("abc"));
    ASSERT_EQ(w->ficheText(), QStringLiteral("abc"));
    w->Texte1->clearFocus();
    w->mnuEditItemClick(0);
    EXPECT_EQ(w->ficheText(), QString());
    EXPECT_EQ(w->focusWidget(), w->Texte1);
}

// "Vide&r le presse-papiers" and Ctrl+F6 share one rule: only a clipboard
// holding text is emptied, and then of everything on it.
TEST_F(CommandsTest, EmptyingTheClipboardOnlyWhenItHoldsText)
{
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
    const std::pair<const char *, std::function<void()>> entries[] = {
        {"menu item", [w] { w->MnuEditItem(8)->trigger(); }},
        {"Ctrl+F6", [w] { QTest::keyClick(w->Texte1, Qt::Key_F6, Qt::ControlModifier); }},
    };
    for (const auto &[entry, run] : entries) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(entry) + " clip " + std::to_string(int(c.before)));
            fillClipboard(c.before);
            run();
            EXPECT_EQ(clipboardHoldsText(), c.textAfter);
            EXPECT_EQ(clipboardHoldsPicture(), c.pictureAfter);
            if (c.pictureAfter) {
                EXPECT_EQ(clipboard()->image().size(), smallPicture().size()) << "the picture was replaced";
            }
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
        w->Texte1->clearFocus();
        w->MnuEditItem(10)->trigger();
        EXPECT_EQ(w->ficheText(), c.after);
        EXPECT_EQ(w->isDirty(), true);
        EXPECT_EQ(w->focusWidget(), nullptr) << "inserting the date does not move the focus";
    }
}

// ---- the pickers ----

struct PickerCase {
    const char *name;
    int item; // Paramètres item
    bool font;
    bool back;
};
const PickerCase kPickers[] = {
    {"font", 0, true, false},
    {"background", 2, false, true},
    {"text colour", 3, false, false},
};

TEST_F(CommandsTest, CancelledPickerChangesNothing)
{
    Feuille1 *w = bareWindow();
    w->setFicheText(QStringLiteral("x"));
    w->setDirty(false);
    w->setFontName(QStringLiteral("DejaVu Serif"));
    w->setFontSize(11);
    w->setFontItalic(true);
    w->setBackColor(0x00FFEE);
    w->setForeColor(0x112233);
    const QFont fontBefore = w->Texte1->font();
    const QPalette paletteBefore = w->Texte1->palette();
    for (const PickerCase &c : kPickers) {
        SCOPED_TRACE(c.name);
        const auto fonts = platform->fontRequests.size();
        const auto colors = platform->colorRequests.size();
        w->MnuParamItem(c.item)->trigger(); // unscripted: cancelled
        ASSERT_EQ(platform->fontRequests.size(), fonts + (c.font ? 1 : 0));
        ASSERT_EQ(platform->colorRequests.size(), colors + (c.font ? 0 : 1));
        EXPECT_EQ(w->Texte1->font(), fontBefore);
        EXPECT_EQ(w->backColor(), 0x00FFEE);
        EXPECT_EQ(w->foreColor(), 0x112233);
        EXPECT_EQ(w->Texte1->palette(), paletteBefore);
        EXPECT_EQ(w->isDirty(), false);
    }
    // The pickers open on the note's own values.
    const FontChoice &asked = platform->fontRequests.last();
    EXPECT_EQ(asked.name, QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(asked.size, 11.0);
    EXPECT_FALSE(asked.bold);
    EXPECT_TRUE(asked.italic);
    EXPECT_EQ(platform->colorRequests.at(0), QColor(0xEE, 0xFF, 0x00));
    EXPECT_EQ(platform->colorRequests.at(1), QColor(0x33, 0x22, 0x11));
}

TEST_F(CommandsTest, AcceptedPickerAppliesWithoutMarkingTheTextChanged)
{
    for (const PickerCase &c : kPickers) {
        SCOPED_TRACE(c.name);
        Feuille1 *w = bareWindow();
        w->setFicheText(QStringLiteral("x"));
        w->setDirty(false);
        platform->queueFont(FontChoice{QStringLiteral("DejaVu Sans Mono"), 14.0, true, true});
        platform->queueColor(QColor(0x12, 0x34, 0x56));
        const qint32 back = w->backColor();
        const qint32 fore = w->foreColor();

        w->MnuParamItem(c.item)->trigger();

        if (c.font) {
            EXPECT_EQ(w->fontName(), QStringLiteral("DejaVu Sans Mono"));
            EXPECT_DOUBLE_EQ(w->fontSize(), 14.0);
            EXPECT_TRUE(w->fontBold());
            EXPECT_TRUE(w->fontItalic());
            EXPECT_EQ(w->backColor(), back);
            EXPECT_EQ(w->foreColor(), fore);
        } else {
            EXPECT_EQ(w->fontName(), QStringLiteral("MS Sans Serif"));
            EXPECT_EQ(c.back ? w->backColor() : w->foreColor(), 0x563412);
            EXPECT_EQ(c.back ? w->foreColor() : w->backColor(), c.back ? fore : back);
            const QPalette::ColorRole role = c.back ? QPalette::Base : QPalette::Text;
            EXPECT_EQ(w->Texte1->palette().color(role), QColor(0x12, 0x34, 0x56));
        }
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_EQ(w->ficheText(), QStringLiteral("x"));
    }
}

// ---- the two options, from the menu and from their keys ----

enum class Entry { MenuClick, Key };

struct OptionCase {
    int item;
    Entry entry;
};

void PrintTo(const OptionCase &c, std::ostream *os)
{
    *os << "item " << c.item << (c.entry == Entry::MenuClick ? " from the menu" : " from its key");
}

class OptionsTest : public CommandsTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionsTest, EachChoiceInvertsTheMarkOnceAndAppliesIt)
{
    const OptionCase c = GetParam();
    Feuille1 *w = loadedWindow();
    const int textTop = w->Texte1->y();
    const int textHeight = w->Texte1->height();
    const int barHeight = w->PicBar->height();
    ASSERT_EQ(textTop, barHeight);
    const int toolbarModeBefore = w->toolbarMode();

    auto choose = [&] {
        if (c.entry == Entry::MenuClick)
            chooseFromMenuBar(w, w->MnuOpt(), w->MnuOptItem(c.item));
        else
            QTest::keyClick(w->Texte1, c.item == 1 ? Qt::Key_F8 : Qt::Key_F9, Qt::ControlModifier);
    };

    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "back on" : "off");
        choose();
        EXPECT_EQ(w->MnuOptItem(c.item)->isChecked(), on);
        const int other = c.item == 1 ? 2 : 1;
        EXPECT_TRUE(w->MnuOptItem(other)->isChecked()) << "the other option moved";
        if (c.item == 1) {
            EXPECT_EQ(w->helpMode(), on ? -1 : 0);
            EXPECT_EQ(w->Aide_Stat_visible->Tag, on);
            EXPECT_EQ(w->statusText(), on ? QStringLiteral("Saisissez votre texte.")
                                          : Dates::longDate(platform->now().date()));
            EXPECT_TRUE(w->toolbarVisible());
        } else {
            EXPECT_EQ(w->toolbarVisible(), on);
            EXPECT_EQ(w->Texte1->y(), on ? textTop : 0);
            EXPECT_EQ(w->Texte1->height(), on ? textHeight : textHeight + barHeight);
            EXPECT_EQ(w->toolbarMode(), toolbarModeBefore) << "the working copy is not the option's business";
            EXPECT_EQ(w->Aide_Stat_visible->Tag, true);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsTest,
                         ::testing::Values(OptionCase{1, Entry::MenuClick}, OptionCase{1, Entry::Key},
                                           OptionCase{2, Entry::MenuClick}, OptionCase{2, Entry::Key}),
                         [](const ::testing::TestParamInfo<OptionCase> &info) {
                             return std::string(info.param.item == 1 ? "Help" : "Toolbar")
                                 + (info.param.entry == Entry::MenuClick ? "FromMenu" : "FromKey");
                         });

// ---- closing and destroying the note ----

struct CloseCase {
    const char *name;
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
    Feuille1 *w = loadedWindow();
    Feuille1 *other = loadedWindow();
    w->setFicheText(QStringLiteral("Bonjour"));
    saveFicheNow(*app, *w);
    ASSERT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("Bonjour\r\n"));
    ASSERT_TRUE(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"));
    w->setFicheText(QStringLiteral("Bonsoir"));

    c.run(w);

    EXPECT_FALSE(app->windows.contains(w));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(app->windows.contains(other));
    EXPECT_FALSE(platform->programEnded());
    for (const auto &m : platform->messages())
        ADD_FAILURE() << "unexpected message: " << m.prompt.toStdString();
    if (c.destroys) {
        EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT")));
        EXPECT_FALSE(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"));
    } else {
        EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("Bonsoir\r\n"));
        EXPECT_TRUE(readBytes(QStringLiteral("pinvelo.INI")).contains("[fiche1]"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CloseTest,
    ::testing::Values(
        CloseCase{"CloseItem", false, [](Feuille1 *w) { w->MnuFileItem(0)->trigger(); }},
        CloseCase{"CtrlF1", false, [](Feuille1 *w) { QTest::keyClick(w->Texte1, Qt::Key_F1, Qt::ControlModifier); }},
        CloseCase{"Tool0", false, [](Feuille1 *w) { QTest::mouseClick(w->PicBar, Qt::LeftButton, {}, w->Tool(0).center()); }},
        CloseCase{"DestroyItem", true, [](Feuille1 *w) { w->MnuFileItem(1)->trigger(); }},
        CloseCase{"CtrlF2", true, [](Feuille1 *w) { QTest::keyClick(w->Texte1, Qt::Key_F2, Qt::ControlModifier); }},
        CloseCase{"Tool14", true, [](Feuille1 *w) { QTest::mouseClick(w->PicBar, Qt::LeftButton, {}, w->Tool(14).center()); }}),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

TEST_F(CommandsTest, DestroyingANeverSavedNoteOnlyClosesIt)
{
    Feuille1 *w = loadedWindow();
    loadedWindow();
    w->setFicheText(QStringLiteral("jamais sauvée"));
    w->MnuFileItem(1)->trigger();
    EXPECT_FALSE(app->windows.contains(w));
    EXPECT_TRUE(QDir(dir()).entryList(QDir::Files).isEmpty()) << QDir(dir()).entryList(QDir::Files).join(',').toStdString();
}

// ---- help ----

TEST_F(CommandsTest, AideItemsOpenTheHelpAtTheirContexts)
{
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    struct Case {
        int item;
        int context;
    };
    for (const Case c : {Case{0, 0}, Case{2, 40}, Case{4, 20}}) {
        SCOPED_TRACE(c.item);
        w->setHelpContextId(600);
        platform->helpCalls.clear();
        w->MnuAideItem(c.item)->trigger();
        EXPECT_EQ(w->helpContextId(), c.context);
        ASSERT_EQ(platform->helpCalls.size(), 1);
        EXPECT_EQ(platform->helpCalls[0].file, helpFile());
        EXPECT_EQ(platform->helpCalls[0].context, c.context);
    }
    // The separators do nothing.
    platform->helpCalls.clear();
    w->mnuAideItemClick(1);
    w->mnuAideItemClick(3);
    EXPECT_TRUE(platform->helpCalls.isEmpty());
}

TEST_F(CommandsTest, F1OpensTheContextOfTheLastOpeningUntilAnotherChangesIt)
{
    startFrom(ProgramPlace(dir(), QStringLiteral("pinvelo"), helpFile()));
    Feuille1 *w = loadedWindow();
    auto pressF1 = [&] {
        platform->helpCalls.clear();
        QTest::keyClick(w->Texte1, Qt::Key_F1);
        return platform->helpCalls.size() == 1 ? platform->helpCalls[0].context : -1;
    };

    w->MnuAideItem(2)->trigger(); // "En bref..."
    EXPECT_EQ(pressF1(), 40);
    EXPECT_EQ(pressF1(), 40) << "the number stays until something changes it";

    struct Opening {
        const char *name;
        std::function<void()> open;
        int context;
    };
    const Opening openings[] = {
        {"Fichier", [w] { w->menuOpened(MenuId::File); }, 100},
        {"Edition", [w] { w->menuOpened(MenuId::Edit); }, 200},
        {"Paramètres", [w] { w->menuOpened(MenuId::Param); }, 300},
        {"Options", [w] { w->menuOpened(MenuId::Opt); }, 400},
        {"Aide", [w] { w->menuOpened(MenuId::Aide); }, 600},
        {"Fenêtre", [w] { w->menuOpened(MenuId::Fen); }, 700},
    };
    for (const Opening &o : openings) {
        SCOPED_TRACE(o.name);
        o.open();
        EXPECT_EQ(pressF1(), o.context);
    }
}

TEST_F(CommandsTest, F1WithoutAHelpFileDoesNothing)
{
    Feuille1 *w = loadedWindow();
    w->MnuAideItem(2)->trigger();
    QTest::keyClick(w->Texte1, Qt::Key_F1);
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
    const Case cases[] = {
        {w->MnuAide(), w->MnuAideItem(2), 40},
        {w->MnuAide(), w->MnuAideItem(4), 20},
        {w->MnuFile(), w->MnuFileItem(7), 100},
        {w->MnuParam(), w->MnuParamItem(3), 300},
        {w->MenFen(), w->MenFenItem(5), 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        platform->helpCalls.clear();
        c.menu->popup(w->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(c.menu->isVisible());
        c.menu->setActiveAction(c.item);
        QTest::keyClick(c.menu, Qt::Key_F1);
        ASSERT_EQ(platform->helpCalls.size(), 1);
        EXPECT_EQ(platform->helpCalls[0].context, c.context);
        c.menu->hide();
    }

    // Just opened, nothing highlighted yet: the menu's own topic.
    platform->helpCalls.clear();
    w->MnuEdit()->popup(w->mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(w->MnuEdit()->activeAction(), nullptr);
    QTest::keyClick(w->MnuEdit(), Qt::Key_F1);
    ASSERT_EQ(platform->helpCalls.size(), 1);
    EXPECT_EQ(platform->helpCalls[0].context, 200);
    w->MnuEdit()->hide();
}

TEST_F(CommandsTest, AProposSetsItsContextAndOpensOneAboutWindow)
{
    Feuille1 *w = loadedWindow();
    auto aboutWindows = [&] {
        int n = 0;
        for (LoadedWindow *lw : app->windows.snapshot())
            n += lw->isAboutWindow() ? 1 : 0;
        return n;
    };
    w->MnuApprop()->trigger();
    EXPECT_EQ(w->helpContextId(), 500);
    EXPECT_EQ(aboutWindows(), 1);
    w->MnuApprop()->trigger();
    EXPECT_EQ(aboutWindows(), 1) << "a second choice opens no second About window";
}

} // namespace
