#include "store/fichesave.h"

#include "fakeficheview.h"
#include "platform/platform.h"
#include "shell/iniaccess.h"
#include "store/fichefiles.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include <sys/stat.h>

namespace {

const QString kNone = QStringLiteral("<none>");
const QByteArray kIni = "[fiche1]\r\nFiche_top=1\r\n[fiche3]\r\nFiche_top=3\r\n";

// A folder holding notes 1 and 3 (so a new note becomes 2) and their
// sections, and a window whose top marks what a save writes.
class FicheSave : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeBytes(QStringLiteral("PINVL1.TXT"), "one\r\n");
        writeBytes(QStringLiteral("PINVL3.TXT"), "old\r\n");
        writeBytes(QStringLiteral("pinvelo.INI"), kIni);
        w.m_top = 4321;
    }

    QString key(const QString &section, const char *name = "Fiche_top")
    {
        return readIni(*app, section, QLatin1String(name), kNone);
    }

    // A window that shows note `number` as a restore leaves it.
    void asNumbered(const QString &tag, const QString &text, bool dirty)
    {
        w.m_file = NoteFile::numbered(tag);
        w.m_caption = QStringLiteral("pinvelo 2 - PINVL") + tag.trimmed() + QStringLiteral(".TXT");
        w.m_text = text;
        w.m_dirty = dirty;
    }
    void asNew(const QString &text, bool dirty)
    {
        w.m_file = NoteFile();
        w.m_caption = QStringLiteral("pinvelo 2");
        w.m_text = text;
        w.m_dirty = dirty;
    }

    void setOldMtime(const QString &name)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2001, 1, 17), QTime(9, 5)), QFileDevice::FileModificationTime));
    }
    QDateTime mtime(const QString &name) const { return QFileInfo(path(name)).lastModified(); }

    FakeFicheView w;
};

// ---- the four cases, through both procedures --------------------------------

enum class Section { Kept, Written, Erased, Absent };

struct CaseRow {
    const char *name;
    bool onClose;
    bool numbered; // Tag "3" (showing PINVL3.TXT) or ""
    const char *text;
    bool dirtyBefore;
    // expected
    const char *tagAfter;
    std::optional<QByteArray> note3; // nullopt: no such file
    std::optional<QByteArray> note2;
    Section fiche3;
    Section fiche2;
    const char *captionAfter;
    bool dirtyAfter;
};

void PrintTo(const CaseRow &row, std::ostream *os) { *os << row.name; }

class FicheSaveCases : public FicheSave, public ::testing::WithParamInterface<CaseRow> {};

TEST_P(FicheSaveCases, StoresOrErasesAsTheCaseSays)
{
    const CaseRow &c = GetParam();
    if (c.numbered)
        asNumbered(QStringLiteral("3"), QString::fromUtf8(c.text), c.dirtyBefore);
    else
        asNew(QString::fromUtf8(c.text), c.dirtyBefore);

    if (c.onClose)
        saveFicheOnClose(*app, w);
    else
        saveFicheNow(*app, w);

    EXPECT_EQ(w.noteFile().tag(), QLatin1String(c.tagAfter));
    EXPECT_EQ(w.caption(), QLatin1String(c.captionAfter));
    EXPECT_EQ(w.isDirty(), c.dirtyAfter);

    EXPECT_EQ(exists(QStringLiteral("PINVL3.TXT")), c.note3.has_value());
    if (c.note3) {
        EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), *c.note3);
    }
    EXPECT_EQ(exists(QStringLiteral("PINVL2.TXT")), c.note2.has_value());
    if (c.note2) {
        EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), *c.note2);
    }

    auto expectSection = [&](const QString &section, Section state, const QString &oldTop) {
        switch (state) {
        case Section::Kept: EXPECT_EQ(key(section), oldTop) << section.toStdString(); break;
        case Section::Written:
            EXPECT_EQ(key(section), QStringLiteral("4321")) << section.toStdString();
            EXPECT_EQ(key(section, "PicBar_Visible"), QStringLiteral("-1"));
            break;
        case Section::Erased:
        case Section::Absent: EXPECT_EQ(key(section), kNone) << section.toStdString(); break;
        }
    };
    expectSection(QStringLiteral("fiche3"), c.fiche3, QStringLiteral("3"));
    expectSection(QStringLiteral("fiche2"), c.fiche2, QString());

    // Nobody else's note is touched, and a save shows nothing of its own.
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("one\r\n"));
    EXPECT_EQ(key(QStringLiteral("fiche1")), QStringLiteral("1"));
    EXPECT_TRUE(platform->messages().isEmpty());
}

const QByteArray kOld = "old\r\n";
const QByteArray kNew = "new\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FicheSaveCases,
    ::testing::Values(
        // 1: a new note left empty (spaces only)
        CaseRow{"Close1NewEmpty", true, false, "   ", true, "OK", kOld, std::nullopt, Section::Kept,
                Section::Absent, "pinvelo 2", true},
        CaseRow{"Now1NewEmpty", false, false, "   ", true, "", kOld, std::nullopt, Section::Kept,
                Section::Absent, "pinvelo 2", false},
        // 2: a numbered note emptied (spaces only count as empty)
        CaseRow{"Close2Emptied", true, true, "  ", true, "OK", std::nullopt, std::nullopt, Section::Erased,
                Section::Absent, "pinvelo 2 - PINVL3.TXT", true},
        CaseRow{"Now2Emptied", false, true, "", true, "", std::nullopt, std::nullopt, Section::Erased,
                Section::Absent, "pinvelo 2", false},
        // 3: a numbered note with text, edited or not
        CaseRow{"Close3Edited", true, true, "new", true, "OK", kNew, std::nullopt, Section::Written,
                Section::Absent, "pinvelo 2 - PINVL3.TXT", false},
        CaseRow{"Close3Unedited", true, true, "new", false, "OK", kOld, std::nullopt, Section::Written,
                Section::Absent, "pinvelo 2 - PINVL3.TXT", false},
        CaseRow{"Now3Edited", false, true, "new", true, "3", kNew, std::nullopt, Section::Written,
                Section::Absent, "pinvelo 2 - PINVL3.TXT", false},
        CaseRow{"Now3Unedited", false, true, "new", false, "3", kOld, std::nullopt, Section::Written,
                Section::Absent, "pinvelo 2 - PINVL3.TXT", false},
        // 4: a new note with text takes the lowest free number, 2, whatever its dirty flag
        CaseRow{"Close4New", true, false, "new", false, "OK", kOld, kNew, Section::Kept, Section::Written,
                "pinvelo 2", false},
        CaseRow{"Now4New", false, false, "new", true, " 2", kOld, kNew, Section::Kept, Section::Written,
                "pinvelo 2 - PINVL2.TXT", false}),
    [](const ::testing::TestParamInfo<CaseRow> &info) { return std::string(info.param.name); });

// ---- empty text ---------------------------------------------------------------

TEST(FicheSaveEmptyText, OnlySpacesCountAsEmpty)
{
    struct Row {
        QString text;
        bool empty;
    };
    const std::vector<Row> rows = {
        {QString(), true},
        {QStringLiteral("    "), true},
        {QStringLiteral("\r\n"), false},
        {QStringLiteral("\r\n\r\n"), false},
        {QStringLiteral("\t"), false},
        {QStringLiteral(" a "), false},
        {QString(QChar(0x00A0)), false}, // a no-break space is a character of the note
    };
    for (const Row &r : rows)
        EXPECT_EQ(isEmptyNoteText(r.text), r.empty) << r.text.toStdString();
}

TEST_F(FicheSave, LineBreaksOnlyAreStored)
{
    asNew(QStringLiteral("\r\n\r\n"), true);
    saveFicheOnClose(*app, w);
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("\r\n\r\n\r\n"));
    EXPECT_EQ(key(QStringLiteral("fiche2")), QStringLiteral("4321"));
}

// ---- numbered notes ---------------------------------------------------------

TEST_F(FicheSave, UneditedRestoredNoteKeepsItsFileAndRewritesItsSection)
{
    setOldMtime(QStringLiteral("PINVL3.TXT"));
    const QDateTime before = mtime(QStringLiteral("PINVL3.TXT"));
    w.m_file = NoteFile::numbered(QStringLiteral("3"));
    ASSERT_TRUE(readNoteFile(*app, QStringLiteral("PINVL3.TXT"), w));
    ASSERT_EQ(w.isDirty(), false);

    saveFicheOnClose(*app, w);

    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), kOld);
    EXPECT_EQ(mtime(QStringLiteral("PINVL3.TXT")), before);
    EXPECT_EQ(key(QStringLiteral("fiche3")), QStringLiteral("4321"));
    EXPECT_EQ(w.noteFile().tag(), QStringLiteral("OK"));
}

TEST_F(FicheSave, SecondCloseChangesNothing)
{
    asNumbered(QStringLiteral("3"), QStringLiteral("new"), true);
    saveFicheOnClose(*app, w);
    const QByteArray ini = readBytes(QStringLiteral("pinvelo.INI"));

    w.setFicheText(QString()); // would erase note 3 if the close ran again
    w.m_top = 99;
    saveFicheOnClose(*app, w);

    EXPECT_EQ(w.noteFile().tag(), QStringLiteral("OK"));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), kNew);
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")), ini);
    EXPECT_FALSE(exists(QStringLiteral("PINVLOK.TXT")));
}

TEST_F(FicheSave, FileDeletedByAnotherProgram)
{
    struct Row {
        bool dirty;
        std::optional<QByteArray> fileAfter;
    };
    for (const Row &r : {Row{false, std::nullopt}, Row{true, kNew}}) {
        SCOPED_TRACE(r.dirty);
        writeBytes(QStringLiteral("PINVL3.TXT"), kOld);
        asNumbered(QStringLiteral("3"), QStringLiteral("new"), r.dirty);
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("PINVL3.TXT"))));
        w.m_top = 5555;

        saveFicheOnClose(*app, w);

        EXPECT_EQ(exists(QStringLiteral("PINVL3.TXT")), r.fileAfter.has_value());
        if (r.fileAfter) {
            EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), *r.fileAfter);
        }
        EXPECT_EQ(key(QStringLiteral("fiche3")), QStringLiteral("5555"));
    }
}

// The Tag names the file as it stands (trimmed); the saved section takes the
// number read back in plain decimal.
TEST_F(FicheSave, TagNamesFileAndSection)
{
    struct Row {
        const char *tag;
        const char *file;
        const char *section;
    };
    const std::vector<Row> rows = {
        {"40000", "PINVL40000.TXT", "fiche40000"},
        {" 12", "PINVL12.TXT", "fiche12"},
        {"007", "PINVL007.TXT", "fiche7"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.tag);
        asNumbered(QLatin1String(r.tag), QStringLiteral("x"), true);
        saveFicheOnClose(*app, w);
        EXPECT_EQ(readBytes(QLatin1String(r.file)), QByteArray("x\r\n"));
        EXPECT_EQ(key(QLatin1String(r.section)), QStringLiteral("4321"));
    }
}

TEST_F(FicheSave, EmptiedNoteErasesTheSectionOfItsTrimmedTag)
{
    writeBytes(QStringLiteral("PINVL40000.TXT"), "x\r\n");
    writeBytes(QStringLiteral("pinvelo.INI"), kIni + "[fiche40000]\r\nFiche_top=4\r\n");
    asNumbered(QStringLiteral(" 40000"), QString(), true);

    saveFicheOnClose(*app, w);

    EXPECT_FALSE(exists(QStringLiteral("PINVL40000.TXT")));
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")), kIni);
}

// ---- the free-number search ------------------------------------------------

TEST_F(FicheSave, NewNoteTakesFirstNumberPastTheTakenOnes)
{
    for (int n = 1; n <= 12; ++n)
        writeBytes(QStringLiteral("PINVL%1.TXT").arg(n), "n\r\n");
    // A note that another spelling of the name already holds is taken too.
    writeBytes(QStringLiteral("pinvl13.txt"), "lower\r\n");
    asNew(QStringLiteral("fresh"), true);

    saveFicheNow(*app, w);

    EXPECT_EQ(w.noteFile().tag(), QStringLiteral(" 14"));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL14.TXT")), QByteArray("fresh\r\n"));
    EXPECT_EQ(readBytes(QStringLiteral("pinvl13.txt")), QByteArray("lower\r\n"));
    EXPECT_EQ(w.caption(), QStringLiteral("pinvelo 2 - PINVL14.TXT"));
}

// Number 1 is held by something that is no note file: the new note cannot
// be written under that name, so it takes the next free number and the
// entry in the way is left alone.
TEST_F(FicheSave, NewNoteSkipsANumberWhoseNameAnyEntryHolds)
{
    struct Case {
        const char *name;
        QString entry; // the spelling on disk
        std::function<bool(const QString &)> make;
    };
    const auto folder = [](const QString &p) { return QDir().mkdir(p); };
    const auto fifo = [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; };
    const auto dangling = [this](const QString &p) { return QFile::link(path(QStringLiteral("nowhere")), p); };
    const auto toFolder = [this](const QString &p) {
        return QDir().mkdir(path(QStringLiteral("elsewhere"))) && QFile::link(path(QStringLiteral("elsewhere")), p);
    };
    const auto file = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("one\r\n") == 5;
    };
    const std::vector<Case> cases = {
        {"a folder", QStringLiteral("PINVL1.TXT"), folder},
        {"a folder in lower case", QStringLiteral("pinvl1.txt"), folder},
        {"a fifo", QStringLiteral("Pinvl1.Txt"), fifo},
        {"a link that leads nowhere", QStringLiteral("PINVL1.TXT"), dangling},
        {"a link to a folder", QStringLiteral("pinvl1.TXT"), toFolder},
        {"a note file in lower case", QStringLiteral("pinvl1.txt"), file},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only note 3 and the settings file stay from the case before.
        for (const QString &name : QDir(dir()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (name == QLatin1String("PINVL3.TXT") || name == QLatin1String("pinvelo.INI"))
                continue;
            const QFileInfo entry(path(name));
            const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(path(name)).removeRecursively()
                                                                     : QFile::remove(path(name));
            ASSERT_TRUE(removed) << name.toStdString();
        }
        ASSERT_TRUE(c.make(path(c.entry)));
        const QFileInfo before(path(c.entry));
        platform->clearMessages();
        asNew(QStringLiteral("fresh"), true);

        EXPECT_TRUE(saveFicheOnClose(*app, w));

        EXPECT_EQ(w.noteFile().tag(), QStringLiteral("OK"));
        EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("fresh\r\n"));
        EXPECT_EQ(key(QStringLiteral("fiche2")), QStringLiteral("4321"));
        EXPECT_TRUE(platform->messages().isEmpty());
        const QFileInfo after(path(c.entry));
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.size(), before.size());
    }
}

// ---- sequences --------------------------------------------------------------

TEST_F(FicheSave, SaveNowThenCloseUneditedRewritesOnlySettings)
{
    asNew(QStringLiteral("abc"), true);
    saveFicheNow(*app, w);
    ASSERT_EQ(w.noteFile().tag(), QStringLiteral(" 2"));
    ASSERT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("abc\r\n"));
    setOldMtime(QStringLiteral("PINVL2.TXT"));
    const QDateTime before = mtime(QStringLiteral("PINVL2.TXT"));
    w.m_top = 777;

    saveFicheOnClose(*app, w);

    EXPECT_EQ(mtime(QStringLiteral("PINVL2.TXT")), before);
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("abc\r\n"));
    EXPECT_EQ(key(QStringLiteral("fiche2")), QStringLiteral("777"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL4.TXT")));
}

TEST_F(FicheSave, SaveNowThenEditAndCloseRewritesTheSameFile)
{
    asNew(QStringLiteral("abc"), true);
    saveFicheNow(*app, w);
    w.setFicheText(QStringLiteral("abcd"));

    saveFicheOnClose(*app, w);

    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("abcd\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL4.TXT")));
}

TEST_F(FicheSave, SaveNowThenEmptiedAndClosedLeavesNothing)
{
    asNew(QStringLiteral("abc"), true);
    saveFicheNow(*app, w);
    w.setFicheText(QStringLiteral(" "));

    saveFicheOnClose(*app, w);

    EXPECT_FALSE(exists(QStringLiteral("PINVL2.TXT")));
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")), kIni);
}

TEST_F(FicheSave, EmptiedBySaveNowThenRetypedTakesANumberAnew)
{
    asNumbered(QStringLiteral("3"), QString(), true);
    saveFicheNow(*app, w);
    ASSERT_EQ(w.noteFile().tag(), QString());
    ASSERT_EQ(w.caption(), QStringLiteral("pinvelo 2"));

    w.setFicheText(QStringLiteral("again"));
    saveFicheNow(*app, w);

    EXPECT_EQ(w.noteFile().tag(), QStringLiteral(" 2"));
    EXPECT_EQ(w.caption(), QStringLiteral("pinvelo 2 - PINVL2.TXT"));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("again\r\n"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL3.TXT")));
}

// ---- a note file that could not be read is never deleted or overwritten ------

struct UnreadableRow {
    const char *name;
    bool onClose;
    const char *text;
    const char *tagAfter;
    const char *captionAfter;
    bool storedAs2;
    bool unreadableAfter; // a handled window stands for no file, marked or not
};

void PrintTo(const UnreadableRow &row, std::ostream *os) { *os << row.name; }

class FicheSaveUnreadable : public FicheSave, public ::testing::WithParamInterface<UnreadableRow> {};

TEST_P(FicheSaveUnreadable, KeepsTheFileAndItsSection)
{
    const UnreadableRow &r = GetParam();
    asNumbered(QStringLiteral("3"), QLatin1String(r.text), true);
    w.m_file.setUnreadable(true);

    if (r.onClose)
        saveFicheOnClose(*app, w);
    else
        saveFicheNow(*app, w);

    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), kOld);
    EXPECT_EQ(key(QStringLiteral("fiche3")), QStringLiteral("3"));
    EXPECT_EQ(w.noteFile().tag(), QLatin1String(r.tagAfter));
    EXPECT_EQ(w.caption(), QLatin1String(r.captionAfter));
    EXPECT_EQ(w.noteFile().unreadable(), r.unreadableAfter);
    EXPECT_EQ(exists(QStringLiteral("PINVL2.TXT")), r.storedAs2);
    if (r.storedAs2) {
        EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("typed\r\n"));
        EXPECT_EQ(key(QStringLiteral("fiche2")), QStringLiteral("4321"));
        EXPECT_EQ(w.isDirty(), false);
    } else {
        EXPECT_EQ(key(QStringLiteral("fiche2")), kNone);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FicheSaveUnreadable,
    ::testing::Values(
        UnreadableRow{"CloseEmpty", true, "", "OK", "pinvelo 2 - PINVL3.TXT", false, false},
        UnreadableRow{"CloseTyped", true, "typed", "OK", "pinvelo 2 - PINVL3.TXT", true, false},
        UnreadableRow{"NowEmpty", false, "", "3", "pinvelo 2 - PINVL3.TXT", false, true},
        UnreadableRow{"NowTyped", false, "typed", " 2", "pinvelo 2 - PINVL2.TXT", true, false}),
    [](const ::testing::TestParamInfo<UnreadableRow> &info) { return std::string(info.param.name); });

// Once stored under its new number, the window is an ordinary note: emptying
// it erases that note, and only that one.
TEST_F(FicheSave, UnreadableNoteSavedThenEmptiedErasesOnlyItsNewNumber)
{
    asNumbered(QStringLiteral("3"), QStringLiteral("typed"), true);
    w.m_file.setUnreadable(true);
    saveFicheNow(*app, w);
    w.setFicheText(QString());

    saveFicheOnClose(*app, w);

    EXPECT_FALSE(exists(QStringLiteral("PINVL2.TXT")));
    EXPECT_EQ(key(QStringLiteral("fiche2")), kNone);
    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), kOld);
    EXPECT_EQ(key(QStringLiteral("fiche3")), QStringLiteral("3"));
}

// ---- settled only once stored whole ---------------------------------------------

// A window that notes, when its dirty flag goes off (which lets the typing
// journal drop the note's entry), what its section holds at that moment.
class SettleRecordingView : public FakeFicheView {
public:
    void setDirty(bool dirty) override
    {
        if (!dirty && m_dirty && sectionNow)
            topWhenSettled.append(sectionNow());
        FakeFicheView::setDirty(dirty);
    }
    std::function<QString()> sectionNow;
    QStringList topWhenSettled;
};

// The journal entry holds the note's section as well as its text: the edits
// are settled (and the entry dropped) only after both are written.
TEST_F(FicheSave, EditsSettleOnlyOnceTheSectionIsWritten)
{
    struct Row {
        const char *name;
        bool onClose;
        bool numbered;
        const char *section; // the one the store writes
    };
    const std::vector<Row> rows = {
        {"edited note, save now", false, true, "fiche3"},
        {"edited note, close", true, true, "fiche3"},
        {"new note, save now", false, false, "fiche2"},
        {"new note, close", true, false, "fiche2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        writeBytes(QStringLiteral("pinvelo.INI"), kIni);
        QFile::remove(path(QStringLiteral("PINVL2.TXT")));
        SettleRecordingView view;
        view.m_file = r.numbered ? NoteFile::numbered(QStringLiteral("3")) : NoteFile();
        view.setFicheText(QStringLiteral("typed"));
        view.m_top = 4321;
        view.sectionNow = [this, section = QLatin1String(r.section)] { return key(section); };

        if (r.onClose)
            EXPECT_TRUE(saveFicheOnClose(*app, view));
        else
            saveFicheNow(*app, view);

        // Settled once, with the section's top already the window's.
        EXPECT_EQ(view.topWhenSettled.join(QStringLiteral(", ")).toStdString(), "4321");
    }
}

// ---- failures -----------------------------------------------------------------

// A program folder that has gone away (a disk unplugged, say) makes every
// write of a note fail, even as root.
TEST_F(FicheSave, SaveNowThatCannotWriteKeepsTheNoteUnnumbered)
{
    startFrom(ProgramPlace(path(QStringLiteral("gone")), QStringLiteral("pinvelo")));
    asNew(QStringLiteral("abc"), true);

    saveFicheNow(*app, w);

    // The settings file lies in the same missing folder: a settings write
    // for the number not taken would have warned as well.
    ASSERT_EQ(platform->messages().size(), 1);
    EXPECT_EQ(platform->messages().at(0).prompt,
              QStringLiteral("Erreur lors de la tentative de fermeture du fichier ")
                  + path(QStringLiteral("gone/PINVL1.TXT")) + QLatin1Char('.'));
    EXPECT_EQ(w.noteFile().tag(), QString());
    EXPECT_EQ(w.caption(), QStringLiteral("pinvelo 2"));
    EXPECT_EQ(w.isDirty(), true);

    // Once the folder is back the close stores the note there.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("gone")));
    saveFicheOnClose(*app, w);
    EXPECT_EQ(readBytes(QStringLiteral("gone/PINVL1.TXT")), QByteArray("abc\r\n"));
}

// A close whose text cannot be written would lose the note: it answers
// false so the window stays open, and holds no number and no section.
TEST_F(FicheSave, CloseThatCannotWriteKeepsTheNoteForAnotherTry)
{
    startFrom(ProgramPlace(path(QStringLiteral("gone")), QStringLiteral("pinvelo")));
    asNew(QStringLiteral("abc"), true);

    EXPECT_FALSE(saveFicheOnClose(*app, w));

    // One warning, the note file's: no settings are written for a number
    // not taken (the settings file, in the same missing folder, would warn).
    ASSERT_EQ(platform->messages().size(), 1);
    EXPECT_EQ(platform->messages().at(0).style, MsgBox::StyleExclamation);
    EXPECT_TRUE(platform->messages().at(0).prompt.startsWith(
        QStringLiteral("Erreur lors de la tentative de fermeture du fichier ")));
    EXPECT_EQ(w.noteFile().tag(), QString());
    EXPECT_EQ(w.isDirty(), true);
    EXPECT_FALSE(exists(QStringLiteral("gone")));

    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("gone")));
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_EQ(w.noteFile().tag(), QStringLiteral("OK"));
    EXPECT_EQ(readBytes(QStringLiteral("gone/PINVL1.TXT")), QByteArray("abc\r\n"));
}

// A window that records every note file it is given.
class FileRecordingView : public FakeFicheView {
public:
    void setNoteFile(const NoteFile &file) override
    {
        given.append(file);
        FakeFicheView::setNoteFile(file);
    }
    QList<NoteFile> given;
};

// The free number is looked for apart from the window: a store that cannot
// write never lends the window a number, not even while its warning shows.
TEST_F(FicheSave, AFailedStoreNeverGivesTheWindowANumber)
{
    startFrom(ProgramPlace(path(QStringLiteral("gone")), QStringLiteral("pinvelo")));
    for (const bool onClose : {false, true}) {
        for (const bool copy : {false, true}) {
            SCOPED_TRACE(testing::Message() << (onClose ? "close" : "save now") << (copy ? ", copy" : ", new note"));
            FileRecordingView view;
            view.m_file = copy ? NoteFile::copyAt(path(QStringLiteral("PINVL1 (copie).TXT"))) : NoteFile();
            const NoteFile before = view.m_file;
            view.setFicheText(QStringLiteral("abc"));
            platform->clearMessages();

            if (onClose)
                EXPECT_FALSE(saveFicheOnClose(*app, view));
            else
                saveFicheNow(*app, view);

            EXPECT_EQ(platform->messages().size(), 1);
            EXPECT_TRUE(view.given.isEmpty()) << view.given.first().tag().toStdString();
            EXPECT_EQ(view.noteFile(), before);
        }
    }
}

// A read-only note file is refused deletion; the section still goes and the
// failed step puts the pointer back.
TEST_F(FicheSave, FileThatCannotBeDeletedIsSkipped)
{
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("PINVL3.TXT")), QFileDevice::ReadOwner));
    asNumbered(QStringLiteral("3"), QString(), true);
    platform->setBusyPointer();

    saveFicheOnClose(*app, w);

    EXPECT_EQ(readBytes(QStringLiteral("PINVL3.TXT")), kOld);
    EXPECT_EQ(key(QStringLiteral("fiche3")), kNone);
    EXPECT_EQ(w.noteFile().tag(), QStringLiteral("OK"));
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_TRUE(platform->messages().isEmpty());
    QFile::setPermissions(path(QStringLiteral("PINVL3.TXT")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// ---- the caption ----------------------------------------------------------------

TEST(FicheSaveStripCaption, CutsAtTheFirstExactOccurrence)
{
    struct Row {
        const char *tag;
        const char *caption;
        const char *result;
    };
    const std::vector<Row> rows = {
        {"3", "pinvelo 2 - PINVL3.TXT", "pinvelo 2"},
        {" 3", "pinvelo 2 - PINVL3.TXT", "pinvelo 2"},
        {"3", "pinvelo 2 - PINVL3.TXT - PINVL3.TXT", "pinvelo 2"},
        {"3", "pinvelo 2 - PINVL3.TXT (copie)", "pinvelo 2"},
        {"3", "  pinvelo 2 - PINVL3.TXT", "pinvelo 2"},
        {"3", "pinvelo 2", "pinvelo 2"},
        {"3", "pinvelo 2 - pinvl3.txt", "pinvelo 2 - pinvl3.txt"},
        {"3", "pinvelo 2 - PINVL33.TXT", "pinvelo 2 - PINVL33.TXT"},
        {"3", "ab PINVL3.TXT", "a"},
        // The name standing before a fourth character leaves the caption whole.
        {"3", "PINVL3.TXT", "PINVL3.TXT"},
        {"3", "a PINVL3.TXT", "a PINVL3.TXT"},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(stripFileFromCaption(NoteFile::fromTag(QLatin1String(r.tag)), QLatin1String(r.caption)),
                  QLatin1String(r.result))
            << r.tag << " / " << r.caption;
    }
}

} // namespace
