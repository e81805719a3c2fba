#include "store/rescue.h"

#include "fakeficheview.h"
#include "platform/userfolders.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ostream>

#include <sys/stat.h>

namespace {

const QDateTime kWhen(QDate(2026, 12, 13), QTime(18, 45, 1));

// The permission bits a file or folder gives its group and the others.
int openToOthers(const QString &place)
{
    struct stat st {};
    if (::stat(QFile::encodeName(place).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 077);
}

// Two rescue folders of the test's own, neither made yet, and a note
// window whose text could not be stored.
class Rescue : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_state = path(QStringLiteral("home/.local/state/pinvelo"));
        m_temp = path(QStringLiteral("tmp/pinvelo-1000"));
        platform->setRescueFolders({m_state, m_temp});
        platform->setNow(kWhen);
        w.m_file = NoteFile::numbered(QStringLiteral("3"));
        w.m_caption = QStringLiteral("pinvelo 2 - PINVL3.TXT");
    }

    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Makes a place unusable as a folder, even for root: a file stands there.
    void blockWithFile(const QString &place) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(place).absolutePath()));
        QFile f(place);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QString m_state;
    QString m_temp;
    FakeFicheView w;
};

// ---- the file's name ---------------------------------------------------------

struct StemRow {
    const char *name;
    const char *tag;
    const char *caption;
    const char *stem;
};

void PrintTo(const StemRow &row, std::ostream *os) { *os << row.name; }

class RescueStem : public ::testing::TestWithParam<StemRow> {};

TEST_P(RescueStem, NamesTheNoteThenTheTime)
{
    FakeFicheView view;
    view.m_file = NoteFile::fromTag(QString::fromUtf8(GetParam().tag));
    view.m_caption = QString::fromUtf8(GetParam().caption);
    EXPECT_EQ(rescueStem(view, kWhen), QString::fromUtf8(GetParam().stem));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RescueStem,
    ::testing::Values(
        StemRow{"NumberedNote", "3", "pinvelo 2 - PINVL3.TXT", "PINVL3.TXT-20261213-184501"},
        StemRow{"NumberGivenByASave", " 12", "pinvelo 5 - PINVL12.TXT", "PINVL12.TXT-20261213-184501"},
        StemRow{"LeadingZerosKept", "007", "pinvelo 2 - PINVL007.TXT", "PINVL007.TXT-20261213-184501"},
        StemRow{"NewNoteByItsCaption", "", "pinvelo 4", "pinvelo 4-20261213-184501"},
        StemRow{"NoSlashInAName", "", "notes/bis 4", "notes_bis 4-20261213-184501"},
        StemRow{"NoNameAtAll", "", "", "fiche-20261213-184501"}),
    [](const ::testing::TestParamInfo<StemRow> &info) { return std::string(info.param.name); });

// ---- writing -------------------------------------------------------------------

// The note's text exactly, as its note file would hold it but in UTF-8
// whatever it holds, in a folder made for the user alone.
TEST_F(Rescue, WritesTheTextInUtf8InAPrivateFolder)
{
    w.m_text = QStringLiteral("Été\r\n€ 漢字 \U0001F600\r\n\r\nfin  ");

    const QString file = rescueNoteText(*app, w);

    EXPECT_EQ(file, m_state + QStringLiteral("/PINVL3.TXT-20261213-184501.txt"));
    EXPECT_EQ(bytesOf(file), QByteArray("\xc3\x89t\xc3\xa9\r\n\xe2\x82\xac \xe6\xbc\xa2\xe5\xad\x97 "
                                        "\xf0\x9f\x98\x80\r\n\r\nfin  \r\n"));
    EXPECT_EQ(openToOthers(m_state), 0) << "others may not read a rescued note";
    EXPECT_EQ(openToOthers(path(QStringLiteral("home/.local"))), 0);
    EXPECT_EQ(openToOthers(file), 0);
    EXPECT_TRUE(platform->messages().isEmpty()) << "a rescue never asks anything";
}

// A second rescue in the same second, and a file of that name already there:
// each rescue gets a file of its own, and no earlier file changes.
TEST_F(Rescue, NeverReplacesAnEarlierFile)
{
    ASSERT_TRUE(QDir().mkpath(m_state));
    QFile earlier(m_state + QStringLiteral("/PINVL3.TXT-20261213-184501.txt"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier\r\n");
    earlier.close();

    w.m_text = QStringLiteral("second");
    const QString second = rescueNoteText(*app, w);
    w.m_text = QStringLiteral("third");
    const QString third = rescueNoteText(*app, w);

    EXPECT_EQ(second, m_state + QStringLiteral("/PINVL3.TXT-20261213-184501-2.txt"));
    EXPECT_EQ(third, m_state + QStringLiteral("/PINVL3.TXT-20261213-184501-3.txt"));
    EXPECT_EQ(bytesOf(earlier.fileName()), QByteArray("earlier\r\n"));
    EXPECT_EQ(bytesOf(second), QByteArray("second\r\n"));
    EXPECT_EQ(bytesOf(third), QByteArray("third\r\n"));
}

enum class Block { Nothing, StateFolder, StateParent, BothFolders };

struct FallbackRow {
    const char *name;
    Block block;
    bool inTemp;   // the file lands in the second folder
    bool nowhere;  // no folder takes it
};

void PrintTo(const FallbackRow &row, std::ostream *os) { *os << row.name; }

class RescueFallback : public Rescue, public ::testing::WithParamInterface<FallbackRow> {};

// A state folder that cannot be made or written sends the text to the next
// folder; with none left the answer says so, and nothing is asked.
TEST_P(RescueFallback, TakesTheFirstFolderThatWorks)
{
    const FallbackRow &row = GetParam();
    switch (row.block) {
    case Block::Nothing:
        break;
    case Block::StateFolder:
        blockWithFile(m_state);
        break;
    case Block::StateParent:
        blockWithFile(path(QStringLiteral("home/.local/state")));
        break;
    case Block::BothFolders:
        blockWithFile(m_state);
        blockWithFile(m_temp);
        break;
    }
    w.m_text = QStringLiteral("abc");

    const QString file = rescueNoteText(*app, w);

    if (row.nowhere) {
        EXPECT_EQ(file, QString());
    } else {
        const QString folder = row.inTemp ? m_temp : m_state;
        EXPECT_EQ(file, folder + QStringLiteral("/PINVL3.TXT-20261213-184501.txt"));
        EXPECT_EQ(bytesOf(file), QByteArray("abc\r\n"));
    }
    EXPECT_TRUE(platform->messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, RescueFallback,
                         ::testing::Values(FallbackRow{"StateFolderWorks", Block::Nothing, false, false},
                                           FallbackRow{"StateFolderIsAFile", Block::StateFolder, true, false},
                                           FallbackRow{"StateParentIsAFile", Block::StateParent, true, false},
                                           FallbackRow{"NoFolderAtAll", Block::BothFolders, false, true}),
                         [](const ::testing::TestParamInfo<FallbackRow> &info) { return std::string(info.param.name); });

// In a shared place a link standing where our folder should be could lead
// anywhere someone else chose: the text does not follow it.
TEST_F(Rescue, DoesNotFollowALinkPlantedInPlaceOfItsFolder)
{
    blockWithFile(m_state);
    const QString elsewhere = path(QStringLiteral("someone-elses"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_temp).absolutePath()));
    ASSERT_TRUE(QFile::link(elsewhere, m_temp));
    w.m_text = QStringLiteral("secret");

    EXPECT_EQ(rescueNoteText(*app, w), QString());
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// ---- telling the user at the next start ----------------------------------------

class RescueAnnounce : public Rescue {
protected:
    void rescueFile(const QString &folder, const QString &name)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("texte\r\n");
    }
};

TEST_F(RescueAnnounce, NothingWaitingShowsNothing)
{
    announceRescuedTexts(*app);
    ASSERT_TRUE(QDir().mkpath(m_state));
    announceRescuedTexts(*app);
    EXPECT_TRUE(platform->messages().isEmpty());
}

// One message names every file waiting and its folder; the next start says
// nothing of them again, and later only of the new ones.
TEST_F(RescueAnnounce, TellsOfEachFileOnce)
{
    rescueFile(m_state, QStringLiteral("PINVL3.TXT-20261213-184501.txt"));
    rescueFile(m_state, QStringLiteral("pinvelo 4-20261213-184501.txt"));
    rescueFile(m_temp, QStringLiteral("PINVL1.TXT-20261213-184502.txt"));

    announceRescuedTexts(*app);

    ASSERT_EQ(platform->messages().size(), 1);
    const ScriptedPlatform::Message first = platform->messages().at(0);
    EXPECT_EQ(first.style, MsgBox::StyleInformation);
    EXPECT_EQ(first.title, QStringLiteral("pinvelo"));
    EXPECT_EQ(first.prompt,
              QStringLiteral("Des fiches qui n'avaient pas pu être enregistrées ont été mises à l'abri dans 3 fichiers "
                             "de secours.\r\n\r\nDans le dossier ")
                  + m_state
                  + QStringLiteral(" :\r\n    PINVL3.TXT-20261213-184501.txt\r\n    pinvelo 4-20261213-184501.txt"
                                   "\r\n\r\nDans le dossier ")
                  + m_temp
                  + QStringLiteral(" :\r\n    PINVL1.TXT-20261213-184502.txt\r\n\r\n"
                                   "Ouvrez-les pour en reprendre le texte."));

    platform->clearMessages();
    announceRescuedTexts(*app);
    EXPECT_TRUE(platform->messages().isEmpty()) << "told once is enough";

    rescueFile(m_state, QStringLiteral("PINVL3.TXT-20261214-090000.txt"));
    announceRescuedTexts(*app);
    ASSERT_EQ(platform->messages().size(), 1);
    EXPECT_EQ(platform->messages().at(0).prompt,
              QStringLiteral("Une fiche qui n'avait pas pu être enregistrée a été mise à l'abri dans un fichier de "
                             "secours.\r\n\r\nDans le dossier ")
                  + m_state
                  + QStringLiteral(" :\r\n    PINVL3.TXT-20261214-090000.txt\r\n\r\n"
                                   "Ouvrez-les pour en reprendre le texte."));
}

// A file the user took away and one rescued again under the same name (a
// later day's clock) is news again; the list keeps only what is there.
TEST_F(RescueAnnounce, AFileRemovedThenBackIsToldAgain)
{
    const QString name = QStringLiteral("PINVL3.TXT-20261213-184501.txt");
    rescueFile(m_state, name);
    announceRescuedTexts(*app);
    ASSERT_TRUE(QFile::remove(m_state + QLatin1Char('/') + name));
    rescueFile(m_state, QStringLiteral("PINVL4.TXT-20261213-184501.txt"));
    announceRescuedTexts(*app);
    EXPECT_EQ(bytesOf(m_state + QLatin1Char('/') + rescueToldListName()),
              QByteArray("PINVL4.TXT-20261213-184501.txt\n"));

    platform->clearMessages();
    rescueFile(m_state, name);
    announceRescuedTexts(*app);
    ASSERT_EQ(platform->messages().size(), 1);
    EXPECT_TRUE(platform->messages().at(0).prompt.contains(name));
    EXPECT_FALSE(platform->messages().at(0).prompt.contains(QStringLiteral("PINVL4")));
}

// Many files: the box names the first ones and counts the rest, so that it
// never grows past the screen and hides its own button.
TEST_F(RescueAnnounce, ManyFilesAreCountedPastTheFirstTwenty)
{
    for (int i = 1; i <= 23; ++i)
        rescueFile(m_state, QStringLiteral("PINVL%1.TXT-20261213-184501.txt").arg(i, 2, 10, QLatin1Char('0')));

    announceRescuedTexts(*app);

    ASSERT_EQ(platform->messages().size(), 1);
    const QString prompt = platform->messages().at(0).prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("dans 23 fichiers de secours")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("    PINVL20.TXT-20261213-184501.txt\r\n    et 3 autres.")));
    EXPECT_FALSE(prompt.contains(QStringLiteral("PINVL21")));
}

// ---- where the folders are -----------------------------------------------------

struct FoldersRow {
    const char *name;
    const char *xdgStateHome;
    const char *home;
    const char *temp;
    QStringList folders;
};

void PrintTo(const FoldersRow &row, std::ostream *os) { *os << row.name; }

class RescueFolders : public ::testing::TestWithParam<FoldersRow> {};

TEST_P(RescueFolders, FollowTheDesktopsRules)
{
    const FoldersRow &row = GetParam();
    EXPECT_EQ(UserFolders::rescueFolders(QString::fromUtf8(row.xdgStateHome), QString::fromUtf8(row.home),
                                         QString::fromUtf8(row.temp), 1000),
              row.folders);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RescueFolders,
    ::testing::Values(
        FoldersRow{"StateHomeSet", "/data/state", "/home/u", "/tmp", {"/data/state/pinvelo", "/tmp/pinvelo-1000"}},
        FoldersRow{"StateHomeTrailingSlash", "/data/state/", "/home/u", "/tmp",
                   {"/data/state/pinvelo", "/tmp/pinvelo-1000"}},
        FoldersRow{"StateHomeUnset", "", "/home/u", "/tmp", {"/home/u/.local/state/pinvelo", "/tmp/pinvelo-1000"}},
        FoldersRow{"StateHomeRelativeIsIgnored", "state", "/home/u", "/var/tmp",
                   {"/home/u/.local/state/pinvelo", "/var/tmp/pinvelo-1000"}},
        FoldersRow{"NoHome", "", "", "/tmp", {"/tmp/pinvelo-1000"}}),
    [](const ::testing::TestParamInfo<FoldersRow> &info) { return std::string(info.param.name); });

} // namespace
