#include "store/ficherestore.h"

#include "fakenotewindow.h"
#include "platform/platform.h"
#include "shell/iniaccess.h"
#include "store/fichefactory.h"
#include "store/fichefiles.h"
#include "store/fichesave.h"
#include "testsupport.h"
#include "window/app/notecollection.h"
#include "writecounter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// A note window that tells the test when it is shown or given the focus.
class RecordingFiche : public FakeNoteWindow {
public:
    explicit RecordingFiche(QStringList *log) : m_log(log) {}

    void showNote() override
    {
        FakeNoteWindow::showNote();
        m_log->append(QStringLiteral("show ") + m_caption);
    }
    void focusText() override
    {
        FakeNoteWindow::focusText();
        m_log->append(QStringLiteral("focus ") + m_caption);
    }
    NoteFile noteFile() const override
    {
        // Lets a test change the folder while the reload counts the windows.
        if (onTagRead) {
            auto hook = std::move(onTagRead);
            onTagRead = nullptr;
            hook();
        }
        return FakeNoteWindow::noteFile();
    }

    mutable std::function<void()> onTagRead;

private:
    QStringList *m_log;
};

// The start-up window as InitApp leaves it, and a window maker that records
// what it makes, keeping the open windows and numbering their captions as
// the note collection does.
class FicheRestore : public AppFixture, public FicheFactory {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        self = std::make_unique<RecordingFiche>(&log);
        self->m_caption = QStringLiteral("pinvelo 1");
        open.append(self.get());
    }
    QList<FicheView *> openFiches() const override { return open; }
    FicheView *createFiche() override
    {
        made.push_back(std::make_unique<RecordingFiche>(&log));
        RecordingFiche *w = made.back().get();
        w->setCaption(QStringLiteral("pinvelo %1").arg(counter++));
        open.append(w);
        if (onMade)
            onMade(w);
        return w;
    }
    void TearDown() override
    {
        made.clear();
        self.reset();
        AppFixture::TearDown();
    }

    void writeNotes(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            writeBytes(QStringLiteral("PINVL%1.TXT").arg(i + 1), texts.at(i).toLatin1() + "\r\n");
    }
    // Start-up: list the folder, then restore and show as the program does.
    void startUp()
    {
        listed = listFicheFiles(*app);
        restore();
    }
    void restore() { NoteCollection::runRestore(*app, listed, *self, *this); }
    void reload() { NoteCollection::runReload(*app, *self, *this); }
    // A window closing as the close request does it.
    void closeWindow(RecordingFiche *w)
    {
        saveFicheOnClose(*app, *w);
        open.removeAll(w);
    }
    QStringList shows() const { return log.filter(QRegularExpression(QStringLiteral("^show "))); }
    QString lastFocus() const
    {
        const QStringList focus = log.filter(QRegularExpression(QStringLiteral("^focus ")));
        return focus.isEmpty() ? QString() : focus.last();
    }

    QStringList log;
    QList<FicheView *> open;
    int counter = 2; // the start-up window is "pinvelo 1"
    QStringList listed; // the files the start-up restores
    std::unique_ptr<RecordingFiche> self;
    std::vector<std::unique_ptr<RecordingFiche>> made;
    std::function<void(RecordingFiche *)> onMade;
};

// ---- restore ------------------------------------------------------------------

struct RestoreRow {
    const char *name;
    QStringList texts;      // note files 1..n
    QStringList captions;   // start-up window first, then the made windows
    QStringList showOrder;  // by caption
    int counterAfter;
};

void PrintTo(const RestoreRow &row, std::ostream *os) { *os << row.name; }

class FicheRestoreCases : public FicheRestore, public ::testing::WithParamInterface<RestoreRow> {};

TEST_P(FicheRestoreCases, OpensEveryFileInAWindowOfItsOwn)
{
    const RestoreRow &r = GetParam();
    writeNotes(r.texts);
    // Only note 2 has a section; the others open with the defaults.
    writeBytes(QStringLiteral("pinvelo.INI"), "[fiche2]\r\nFiche_top=111\r\ntexte_FontBold=-1\r\n");

    startUp();

    ASSERT_EQ(made.size(), size_t(r.texts.size() - 1));
    std::vector<RecordingFiche *> windows = {self.get()};
    for (auto &w : made)
        windows.push_back(w.get());
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        RecordingFiche *w = windows[i];
        EXPECT_EQ(w->noteFile().tag(), QString::number(i + 1));
        EXPECT_EQ(w->ficheText(), r.texts.at(int(i)));
        EXPECT_EQ(w->isDirty(), false);
        EXPECT_FALSE(w->noteFile().unreadable());
        EXPECT_EQ(w->caption(), r.captions.at(int(i)));
        EXPECT_EQ(w->layoutCalls, 1);
        EXPECT_TRUE(w->shown);
        // Only the start-up window comes to the front: it ends with the focus.
        EXPECT_EQ(w->shownBehind, i != 0);
        EXPECT_EQ(w->m_top, i == 1 ? 111 : 1890);
        EXPECT_EQ(w->m_bold, i == 1);
    }
    EXPECT_EQ(counter, r.counterAfter);
    EXPECT_EQ(shows(), r.showOrder);
    EXPECT_EQ(lastFocus(), QStringLiteral("focus ") + r.captions.at(0));
    EXPECT_TRUE(platform->messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FicheRestoreCases,
    ::testing::Values(
        RestoreRow{"OneFile", {"A"}, {"pinvelo 1 - PINVL1.TXT"}, {"show pinvelo 1 - PINVL1.TXT"}, 2},
        RestoreRow{"ThreeFiles",
                   {"A", "B", "C"},
                   {"pinvelo 1 - PINVL1.TXT", "pinvelo 2 - PINVL2.TXT", "pinvelo 3 - PINVL3.TXT"},
                   {"show pinvelo 1 - PINVL1.TXT", "show pinvelo 3 - PINVL3.TXT", "show pinvelo 2 - PINVL2.TXT"},
                   4}),
    [](const ::testing::TestParamInfo<RestoreRow> &info) { return std::string(info.param.name); });

// The store fills the windows and hands them back in list order; showing
// them, the focus and the events that run meanwhile are their owner's.
TEST_F(FicheRestore, StoreHandsTheWindowsBackWithoutShowingThem)
{
    writeNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    bool eventRan = false;
    QMetaObject::invokeMethod(qApp, [&eventRan] { eventRan = true; }, Qt::QueuedConnection);

    const MadeFiches restored = restoreFiches(*app, listFicheFiles(*app), *self, *this);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(restored, MadeFiches({made[0].get(), made[1].get()}));
    EXPECT_EQ(made[1]->ficheText(), QStringLiteral("C"));

    closeWindow(made[0].get());
    ASSERT_TRUE(closedFichesToReload(*app, *this));
    const MadeFiches reopened = reopenClosedFiches(*app, *this);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(reopened, MadeFiches({made[2].get()}));
    EXPECT_EQ(made[2]->ficheText(), QStringLiteral("B"));
    EXPECT_FALSE(closedFichesToReload(*app, *this));

    EXPECT_TRUE(log.isEmpty()) << log.join(QLatin1Char('\n')).toStdString();
    for (const auto &w : made)
        EXPECT_FALSE(w->shown);
    EXPECT_FALSE(self->shown);
    EXPECT_FALSE(eventRan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventRan);
}

// Each restored note reads its own section, from one read of the settings
// file for them all; so does each note a reload reopens.
TEST_F(FicheRestore, RestoreAndReloadReadTheSettingsFileOnce)
{
    writeNotes({"A", "B", "C", "D", "E"});
    QByteArray ini;
    for (int n = 1; n <= 5; ++n)
        ini += "[fiche" + QByteArray::number(n) + "]\r\nFiche_top=" + QByteArray::number(100 * n) + "\r\n";
    writeBytes(QStringLiteral("pinvelo.INI"), ini);
    WriteCounter opens(dir(), QStringLiteral("pinvelo.INI"), IN_OPEN);
    if (!opens.valid())
        GTEST_SKIP() << "inotify is not available here";

    startUp();
    EXPECT_EQ(opens.take(), 1);
    ASSERT_EQ(made.size(), size_t(4));
    EXPECT_EQ(self->m_top, 100);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->m_top, int(100 * (i + 2))) << i;

    // Two notes closed (unedited: nothing written), then reloaded.
    RecordingFiche *second = made[0].get();
    RecordingFiche *fourth = made[2].get();
    closeWindow(second);
    closeWindow(fourth);
    opens.take();
    const size_t before = made.size();
    reload();
    EXPECT_EQ(opens.take(), 1);
    ASSERT_EQ(made.size(), before + 2);
    EXPECT_EQ(made[before]->m_top, 200);
    EXPECT_EQ(made[before + 1]->m_top, 400);
}

TEST_F(FicheRestore, ListedNameKeepsItsSpellingAndThePathIsUpperCase)
{
    writeBytes(QStringLiteral("pinvl7.txt"), "lower\r\n");
    startUp();
    EXPECT_EQ(self->noteFile().tag(), QStringLiteral("7"));
    EXPECT_EQ(self->caption(), QStringLiteral("pinvelo 1 - pinvl7.txt"));
    EXPECT_EQ(self->noteFile().path(app->place.folder()), path(QStringLiteral("PINVL7.TXT")));
    EXPECT_EQ(self->ficheText(), QStringLiteral("lower"));
}

// A listed file that cannot be read opens empty, owns its number, and is
// marked so that closing the window cannot delete it.
TEST_F(FicheRestore, UnreadableFileOpensMarked)
{
    writeNotes({QStringLiteral("A")});
    listed = QStringList{QStringLiteral("PINVL1.TXT"), QStringLiteral("PINVL5.TXT")};
    restore();

    ASSERT_EQ(made.size(), 1u);
    RecordingFiche *w = made[0].get();
    EXPECT_EQ(w->noteFile().tag(), QStringLiteral("5"));
    EXPECT_TRUE(w->noteFile().unreadable());
    EXPECT_EQ(w->ficheText(), QString());
    EXPECT_FALSE(self->noteFile().unreadable());
    ASSERT_EQ(platform->messages().size(), 1);
    EXPECT_EQ(platform->messages().at(0).prompt,
              QStringLiteral("Erreur lors de la tentative d'ouverture du fichier ") + path(QStringLiteral("PINVL5.TXT"))
                  + QLatin1Char('.'));
    EXPECT_EQ(countOpenFiches(*this), 2);
}

// ---- counting ---------------------------------------------------------------

TEST_F(FicheRestore, CountsOnlyNumberedNoteWindows)
{
    // self (Tag "") is a new note; "OK" marks a note whose close is handled.
    for (const char *tag : {"OK", " 3", "4", "", "007"}) {
        createFiche();
        made.back()->m_file = NoteFile::fromTag(QLatin1String(tag));
    }
    EXPECT_EQ(countOpenFiches(*this), 3);
}

// ---- reload -------------------------------------------------------------------

TEST_F(FicheRestore, ReloadReopensOnlyTheClosedNote)
{
    writeNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    startUp();
    RecordingFiche *second = made[0].get();
    second->m_top = 777;
    closeWindow(second);
    log.clear();
    const int busyBefore = platform->busyCalls();

    reload();

    ASSERT_EQ(made.size(), 3u);
    RecordingFiche *w = made[2].get();
    EXPECT_EQ(w->noteFile().tag(), QStringLiteral("2"));
    EXPECT_EQ(w->ficheText(), QStringLiteral("B"));
    EXPECT_EQ(w->m_top, 777);
    EXPECT_EQ(w->caption(), QStringLiteral("pinvelo 4 - PINVL2.TXT"));
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(log, QStringList({QStringLiteral("show pinvelo 4 - PINVL2.TXT"),
                                QStringLiteral("focus pinvelo 1 - PINVL1.TXT")}));
    EXPECT_EQ(platform->busyCalls(), busyBefore + 1);
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_EQ(countOpenFiches(*this), 3);
}

// A number allocated by a save (" 1") and a name the folder holds in lower
// case both count as open: only note 2 comes back.
TEST_F(FicheRestore, ReloadRecognisesOpenNotesWhateverTheirSpelling)
{
    writeBytes(QStringLiteral("pinvl1.txt"), "one\r\n");
    writeBytes(QStringLiteral("PINVL2.TXT"), "two\r\n");
    self->m_file = NoteFile::numbered(QStringLiteral(" 1"));

    reload();

    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->noteFile().tag(), QStringLiteral("2"));
    EXPECT_EQ(made[0]->caption(), QStringLiteral("pinvelo 2 - PINVL2.TXT"));
}

// With nothing to reopen, the reload leaves everything as it was, the
// pointer included.
TEST_F(FicheRestore, ReloadDoesNothingWhenNothingIsClosed)
{
    struct Row {
        const char *name;
        QStringList files;
        QStringList openTags; // windows besides self (self stays unnumbered)
    };
    const std::vector<Row> rows = {
        {"NoFile", {}, {}},
        {"AllOpen", {"PINVL1.TXT", "PINVL2.TXT"}, {"1", "2"}},
        // A window whose file another program deleted still counts.
        {"OneFileTwoOwners", {"PINVL1.TXT"}, {"1", "9"}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        for (const QString &f : r.files)
            writeBytes(f, "x\r\n");
        for (const QString &t : r.openTags) {
            createFiche();
            made.back()->m_file = NoteFile::fromTag(t);
        }
        const size_t madeBefore = made.size();
        const int counterBefore = counter;
        log.clear();
        const int busy = platform->busyCalls();
        const int normal = platform->defaultCalls();

        reload();

        EXPECT_EQ(made.size(), madeBefore);
        EXPECT_EQ(counter, counterBefore);
        EXPECT_TRUE(log.isEmpty());
        EXPECT_EQ(platform->busyCalls(), busy);
        EXPECT_EQ(platform->defaultCalls(), normal);

        for (const QString &f : r.files)
            QFile::remove(path(f));
        for (auto &w : made)
            open.removeAll(w.get());
    }
}

// The folder changes between the count and the listing: nothing is left to
// reopen, so only the focus and the pointer are put back.
TEST_F(FicheRestore, ReloadWithNothingLeftAfterListingOnlyRestoresFocusAndPointer)
{
    writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
    writeBytes(QStringLiteral("PINVL2.TXT"), "two\r\n");
    self->m_file = NoteFile::numbered(QStringLiteral("1"));
    self->m_caption = QStringLiteral("pinvelo 1 - PINVL1.TXT");
    self->onTagRead = [this]() { QFile::remove(path(QStringLiteral("PINVL2.TXT"))); };

    reload();

    EXPECT_TRUE(made.empty());
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(log, QStringList{QStringLiteral("focus pinvelo 1 - PINVL1.TXT")});
    EXPECT_EQ(platform->busyCalls(), 1);
    EXPECT_FALSE(platform->busyPointerShown());
}

// A window closed while the others are being shown is skipped, not touched.
TEST_F(FicheRestore, WindowClosedDuringTheShowsIsSkipped)
{
    writeNotes({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    listed = listFicheFiles(*app);
    // The first show lets events run; a window that goes away meanwhile
    // leaves a null slot behind.
    bool closedOne = false;
    onMade = [this, &closedOne](RecordingFiche *) {
        if (made.size() == 2 && !closedOne) {
            closedOne = true;
            QMetaObject::invokeMethod(qApp, [this]() { made[1].reset(); }, Qt::QueuedConnection);
        }
    };

    restore();

    EXPECT_EQ(shows(), QStringList({QStringLiteral("show pinvelo 1 - PINVL1.TXT"),
                                    QStringLiteral("show pinvelo 2 - PINVL2.TXT")}));
    EXPECT_EQ(lastFocus(), QStringLiteral("focus pinvelo 1 - PINVL1.TXT"));
}

} // namespace
