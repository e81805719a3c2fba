#include "windowsupport.h"

#include "shell/iniaccess.h"
#include "shell/twips.h"
#include "window/commands/notecommands.h"
#include "window/commands/notecontrols.h"
#include "window/note/tagline.h"

#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

// Records the order in which note windows are shown.
class ShowRecorder : public QObject {
public:
    ShowRecorder() { qApp->installEventFilter(this); }
    ~ShowRecorder() override { qApp->removeEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *w = dynamic_cast<Feuille1 *>(o))
                captions << w->caption();
        return false;
    }
};

class StartupTest : public WindowFixture {
protected:
    Feuille1 *start(const QStringList &args = {})
    {
        platform->setArguments(args);
        return loadNote();
    }
    QList<Feuille1 *> loadedNotes() const
    {
        return this->notes->notes();
    }
    QStringList folderEntries() const
    {
        return QDir(dir()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(StartupTest, AnEmptyFolderShowsOneCentredEmptyNote)
{
    Feuille1 *w = start();
    ASSERT_FALSE(platform->programEnded());
    EXPECT_EQ(notes->windows().count(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("pinvelo 1"));
    EXPECT_EQ(notes->windowCounter(), 2);
    EXPECT_EQ(w->ficheText(), QString());
    EXPECT_EQ(w->focusWidget(), w->noteText().widget()) << "the keyboard is in the text area";
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_EQ(app->place.folder(), dir() + QLatin1Char('/'));
    EXPECT_EQ(app->settingsFile.path(), dir() + QStringLiteral("/pinvelo.INI"));
    EXPECT_EQ(app->place.helpFile(), QString()) << "no help file in the folder";

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = w->frameGeometry();
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
    EXPECT_TRUE(folderEntries().isEmpty()) << "starting writes nothing";
}

TEST_F(StartupTest, AHelpFileBesideTheProgramIsAttached)
{
    writeBytes(QStringLiteral("pinvelo.HLP"), "<html></html>");
    startAgain();
    Feuille1 *w = start();
    EXPECT_EQ(app->place.helpFile(), path(QStringLiteral("pinvelo.HLP")));
    EXPECT_EQ(NoteCommands::of(*w)->helpContextId(), 0);
}

TEST_F(StartupTest, ThreeNotesOpenInListOrderAndShowFirstLastThenBackwards)
{
    writeBytes(QStringLiteral("PINVL10.TXT"), "ten\r\n");
    writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
    writeBytes(QStringLiteral("pinvl2.txt"), "two\r\n");
    writeBytes(QStringLiteral("pinvelo.INI"), "[fiche2]\r\nFiche_Left=3000\r\n");
    ShowRecorder shows;
    Feuille1 *first = start();

    const QList<Feuille1 *> notes = loadedNotes();
    ASSERT_EQ(notes.size(), 3);
    EXPECT_EQ(notes[0], first);
    EXPECT_EQ(notes[0]->caption(), QStringLiteral("pinvelo 1 - PINVL1.TXT"));
    EXPECT_EQ(notes[1]->caption(), QStringLiteral("pinvelo 2 - pinvl2.txt"));
    EXPECT_EQ(notes[2]->caption(), QStringLiteral("pinvelo 3 - PINVL10.TXT"));
    EXPECT_EQ(notes[0]->ficheText(), QStringLiteral("one"));
    EXPECT_EQ(notes[1]->ficheText(), QStringLiteral("two"));
    EXPECT_EQ(notes[2]->ficheText(), QStringLiteral("ten"));
    EXPECT_EQ(notes[1]->noteFile().tag(), QStringLiteral("2"));
    EXPECT_EQ(notes[1]->frame().leftTwips(), 3000);
    EXPECT_EQ(notes[2]->frame().leftTwips(), 2220) << "a note without a section takes the defaults";
    for (Feuille1 *n : notes)
        EXPECT_EQ(n->isDirty(), false);
    EXPECT_EQ(this->notes->windowCounter(), 4);

    // Each window is shown once, in the order first, last, then backwards.
    QStringList firstShows;
    for (const QString &c : shows.captions)
        if (!firstShows.contains(c))
            firstShows << c;
    EXPECT_EQ(firstShows, (QStringList{notes[0]->caption(), notes[2]->caption(), notes[1]->caption()}));
    EXPECT_EQ(first->focusWidget(), controlsOf(*first).Texte1);
    EXPECT_FALSE(platform->busyPointerShown());
}

TEST_F(StartupTest, OneNoteOpensInTheStartupWindowAlone)
{
    writeBytes(QStringLiteral("PINVL4.TXT"), "four\r\n");
    Feuille1 *w = start();
    EXPECT_EQ(notes->windows().count(), 1);
    EXPECT_EQ(w->caption(), QStringLiteral("pinvelo 1 - PINVL4.TXT"));
    EXPECT_EQ(w->noteFile().tag(), QStringLiteral("4"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(notes->windowCounter(), 2);
    // Framed first, the window has its parts back, in place, once the
    // start-up is over.
    const int top = w->menuBar()->heightForWidth(w->width());
    EXPECT_TRUE(w->menuBar()->isVisible());
    EXPECT_EQ(w->menuBar()->geometry(), QRect(0, 0, w->width(), top));
    EXPECT_TRUE(w->centralWidget()->isVisible());
    EXPECT_EQ(w->centralWidget()->geometry(), QRect(0, top, w->width(), w->height() - top));
    EXPECT_EQ(w->focusWidget(), w->noteText().widget()) << "the keyboard is in the text area";
}

struct SwitchCase {
    const char *name;
    QStringList args;
    bool notes;
    bool ends;
};

class StartSwitchTest : public StartupTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StartSwitchTest, EndsSilentlyOnlyWhenTheSwitchAloneMeetsNoNote)
{
    const SwitchCase &c = GetParam();
    if (c.notes)
        writeBytes(QStringLiteral("PINVL1.TXT"), "x\r\n");
    const QStringList before = folderEntries();
    Feuille1 *w = start(c.args);
    EXPECT_EQ(platform->programEnded(), c.ends);
    EXPECT_TRUE(platform->messages().isEmpty());
    if (c.ends) {
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(folderEntries(), before) << "nothing written";
        EXPECT_FALSE(platform->busyPointerShown());
    } else {
        EXPECT_TRUE(w->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartSwitchTest,
    ::testing::Values(SwitchCase{"SwitchNoNotes", {"/D"}, false, true},
                      SwitchCase{"LowerCase", {"/d"}, false, true},
                      SwitchCase{"SwitchWithNotes", {"/D"}, true, false},
                      SwitchCase{"SecondWord", {"/D", "x"}, false, false},
                      SwitchCase{"OtherArgument", {"/X"}, false, false},
                      SwitchCase{"NoArgument", {}, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupTest, ASecondCopyIsRefusedAndWritesNothing)
{
    writeBytes(QStringLiteral("PINVL1.TXT"), "x\r\n");
    platform->setAnotherCopyRunning(true);
    const QStringList before = folderEntries();
    Feuille1 *w = start();
    ASSERT_TRUE(platform->programEnded());
    ASSERT_EQ(platform->messages().size(), 1);
    const auto &m = platform->messages().first();
    EXPECT_EQ(m.prompt,
              QStringLiteral("Une instance de l'application pinvelo est déjà en cours : vous ne pouvez lancer "
                             "qu'une copie de cette Application.\r\n- Avez-vous fermé la fenêtre A propos ?\r\n"
                             "- Y-a-t'il une fenêtre encore en icône ?"));
    EXPECT_EQ(m.title, QStringLiteral("L'application est en cours d'utilisation"));
    EXPECT_EQ(m.style, 16);
    EXPECT_FALSE(m.pointerWasBusy);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(notes->windowCounter(), 0) << "InitApp never ran";
    EXPECT_EQ(folderEntries(), before);
}

// A copy killed while it saved left hidden temporary files. The next start
// clears them, once it is sure to be the only copy: never a copy that is
// refused, nor one that could not take the folder's lock.
TEST_F(StartupTest, TemporariesOfAKilledSaveGoAtTheNextStartOnlyUnderTheLock)
{
    struct Case {
        const char *name;
        bool anotherCopy;
        bool lockTaken;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"the only copy", false, true, true},
        {"a folder that would not hold the lock", false, false, false},
        {"a second copy, refused (it ends the program: last)", true, true, false},
    };
    const QStringList leftovers = {QStringLiteral(".PINVL1.TXT.0a1b2c3d.tmp"),
                                   QStringLiteral(".pinvelo.INI.00ff00ff.tmp")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : leftovers)
            writeBytes(name, "half a save");
        writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
        writeBytes(QStringLiteral(".PINVL1.TXT.tmp"), "not ours");
        AppState fresh(*platform, locateProgram(*platform));
        const std::unique_ptr<NoteCollection> freshNotes = trackingCollection(fresh);
        platform->setAnotherCopyRunning(c.anotherCopy);
        platform->setLockTaken(c.lockTaken);

        freshNotes->start();

        EXPECT_EQ(platform->programEnded(), c.anotherCopy);
        for (const QString &name : leftovers)
            EXPECT_EQ(exists(name), !c.removed) << name.toStdString();
        EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("one\r\n"));
        EXPECT_EQ(readBytes(QStringLiteral(".PINVL1.TXT.tmp")), QByteArray("not ours"));
        for (auto &w : m_windows)
            delete w.data();
        m_windows.clear();
    }
}

TEST_F(StartupTest, ClosingTheLastWindowStoresTheNoteAndEndsTheProgram)
{
    Feuille1 *w = start();
    controlsOf(*w).Texte1->setPlainText(QStringLiteral("hello"));
    w->close();
    EXPECT_TRUE(platform->programEnded());
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("hello\r\n"));
    EXPECT_EQ(readIni(*app, QStringLiteral("fiche1"), QStringLiteral("texte_Col_fond"), QStringLiteral("none")),
              QStringLiteral("65535"));
    EXPECT_FALSE(platform->busyPointerShown());
}

TEST_F(StartupTest, ClosingOneOfTwoWindowsKeepsTheProgramRunning)
{
    Feuille1 *w = start();
    Feuille1 *other = loadNote();
    controlsOf(*other).Texte1->setPlainText(QStringLiteral("second"));
    other->close();
    EXPECT_FALSE(platform->programEnded());
    EXPECT_EQ(notes->windows().count(), 1);
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("second\r\n"));
    EXPECT_EQ(other->noteFile().tag(), QStringLiteral("OK"));
    w->close();
    EXPECT_TRUE(platform->programEnded());
    EXPECT_FALSE(exists(QStringLiteral("PINVL2.TXT"))) << "an empty new note stores nothing";
}

TEST_F(StartupTest, ANoteThatCannotBeStoredKeepsItsWindowOpen)
{
    // The program's folder is not there (a disk unplugged): nothing can be
    // written, even as root.
    platform->setDir(path(QStringLiteral("gone")));
    startAgain();
    Feuille1 *w = start();
    controlsOf(*w).Texte1->setPlainText(QStringLiteral("precious"));
    w->close();
    EXPECT_FALSE(platform->programEnded()) << "ending now would lose the text";
    EXPECT_TRUE(notes->windows().contains(w));
    EXPECT_EQ(w->ficheText(), QStringLiteral("precious"));
    EXPECT_EQ(platform->messages().size(), 1);
    EXPECT_FALSE(platform->busyPointerShown());

    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("gone")));
    w->close();
    EXPECT_TRUE(platform->programEnded());
    EXPECT_EQ(readBytes(QStringLiteral("gone/PINVL1.TXT")), QByteArray("precious\r\n"));
}

TEST_F(StartupTest, ClosingAMinimizedLastWindowStoresItsNormalPlace)
{
    Feuille1 *w = start();
    controlsOf(*w).Texte1->setPlainText(QStringLiteral("x"));
    w->frame().setLeftTwips(1500);
    w->frame().setTopTwips(900);
    w->frame().setWidthTwips(7500);
    w->frame().setHeightTwips(4500);
    w->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(w->isMinimized());
    w->close();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_EQ(readIni(*app, "fiche1", "Fiche_Left", ""), QStringLiteral("1500"));
    EXPECT_EQ(readIni(*app, "fiche1", "Fiche_top", ""), QStringLiteral("900"));
    EXPECT_EQ(readIni(*app, "fiche1", "Fiche_width", ""), QStringLiteral("7500"));
    EXPECT_EQ(readIni(*app, "fiche1", "Fiche_Height", ""), QStringLiteral("4500"));
}

TEST_F(StartupTest, ANoteComesBackAtTheNextStartAsItWasLeft)
{
    {
        Feuille1 *w = start();
        controlsOf(*w).Texte1->setPlainText(QStringLiteral("line one\nline two"));
        w->frame().setLeftTwips(1200);
        w->look().setFontItalic(true);
        w->setDisplayModes({false, true, true});
        w->close();
        ASSERT_TRUE(platform->programEnded());
        // Lines are separated by CR LF in the file, as the note format wants.
        EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("line one\r\nline two\r\n"));
    }
    // A new process: fresh state, same folder.
    for (auto &p : m_windows)
        delete p.data();
    m_windows.clear();
    platform = std::make_unique<ScriptedPlatform>(dir());
    app = std::make_unique<AppState>(*platform, locateProgram(*platform));
    notes = trackingCollection(*app);
    Feuille1 *w = start();
    EXPECT_EQ(w->caption(), QStringLiteral("pinvelo 1 - PINVL1.TXT"));
    EXPECT_EQ(w->ficheText(), QStringLiteral("line one\r\nline two"));
    EXPECT_EQ(controlsOf(*w).Texte1->blockCount(), 2);
    EXPECT_EQ(w->frame().leftTwips(), 1200);
    EXPECT_TRUE(w->look().fontItalic());
    EXPECT_EQ(controlsOf(*w).Aide_Stat_visible->Tag, false);
    EXPECT_FALSE(controlsOf(*w).item(Command::ContextHelp)->isChecked());
}

} // namespace
