#include "store/fichesave.h"

#include "fakeficheview.h"
#include "mountsandbox.h"
#include "platform/trash.h"
#include "shell/iniaccess.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QDateTime kWhen(QDate(2026, 3, 7), QTime(9, 5, 4));

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A notes folder holding note 1 and its section, a window showing it, and a
// data folder of the test's own whose Trash the platform uses.
class FicheTrash : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        writeBytes(QStringLiteral("PINVL1.TXT"), "premier texte\r\n");
        writeBytes(QStringLiteral("pinvelo.INI"), "[fiche1]\r\nFiche_top=1\r\n[fiche2]\r\nFiche_top=2\r\n");
        platform->setNow(kWhen);
        w.m_file = NoteFile::numbered(QStringLiteral("1"));
        w.m_caption = QStringLiteral("pinvelo 1 - PINVL1.TXT");
        w.m_text = QString();
        w.m_dirty = true;
    }
    QString dataHome() const { return path(QStringLiteral(".data")); }
    QString trash() const { return dataHome() + QStringLiteral("/Trash"); }
    QByteArray infoFor(const QString &name) const
    {
        return "[Trash Info]\nPath=" + QFile::encodeName(path(name)) + "\nDeletionDate=2026-03-07T09:05:04\n";
    }

    FakeFicheView w;
};

// Destroying a note (its text emptied, then closed), the same by "save now"
// on an emptied note, and a note the user emptied and closed all take its
// file the one way: into the Trash, whole, with the path that restores it.
struct EraseRow {
    const char *name;
    bool onClose;
};
class FicheTrashErase : public FicheTrash, public ::testing::WithParamInterface<EraseRow> {};

TEST_P(FicheTrashErase, TheFileGoesToTheTrashWithItsInfo)
{
    platform->setTrashDataHome(dataHome());
    if (GetParam().onClose)
        EXPECT_TRUE(saveFicheOnClose(*app, w));
    else
        saveFicheNow(*app, w);
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT")));
    EXPECT_EQ(fileBytes(trash() + QStringLiteral("/files/PINVL1.TXT")), QByteArray("premier texte\r\n"));
    EXPECT_EQ(fileBytes(trash() + QStringLiteral("/info/PINVL1.TXT.trashinfo")), infoFor(QStringLiteral("PINVL1.TXT")));
    EXPECT_EQ(platform->trashCalls, QStringList{path(QStringLiteral("PINVL1.TXT"))});
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")), QByteArray("[fiche2]\r\nFiche_top=2\r\n"))
        << "the section goes as before";
    EXPECT_TRUE(platform->messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Both, FicheTrashErase,
                         ::testing::Values(EraseRow{"closed", true}, EraseRow{"saved_now", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The note file is found without regard to case, as every file of a note
// is, and the trash holds it under the name it had on the disk.
TEST_F(FicheTrash, TheFileOnDiskIsTrashedUnderItsOwnName)
{
    platform->setTrashDataHome(dataHome());
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("PINVL1.TXT")), path(QStringLiteral("pinvl1.txt"))));
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_EQ(entriesOf(dir()), QStringList{QStringLiteral("pinvelo.INI")});
    EXPECT_EQ(fileBytes(trash() + QStringLiteral("/info/pinvl1.txt.trashinfo")), infoFor(QStringLiteral("pinvl1.txt")));
}

// A note destroyed twice under one number (destroyed, written again,
// destroyed again) keeps both in the trash: the second never replaces the
// first, and each file has its own info.
TEST_F(FicheTrash, ASecondFileOfTheSameNameKeepsTheFirst)
{
    platform->setTrashDataHome(dataHome());
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    writeBytes(QStringLiteral("PINVL1.TXT"), "second texte\r\n");
    FakeFicheView again;
    again.m_file = NoteFile::numbered(QStringLiteral("1"));
    EXPECT_TRUE(saveFicheOnClose(*app, again));
    EXPECT_EQ(fileBytes(trash() + QStringLiteral("/files/PINVL1.TXT")), QByteArray("premier texte\r\n"));
    EXPECT_EQ(fileBytes(trash() + QStringLiteral("/files/PINVL1.2.TXT")), QByteArray("second texte\r\n"));
    EXPECT_EQ(entriesOf(trash() + QStringLiteral("/info")),
              (QStringList{QStringLiteral("PINVL1.2.TXT.trashinfo"), QStringLiteral("PINVL1.TXT.trashinfo")}));
    EXPECT_EQ(fileBytes(trash() + QStringLiteral("/info/PINVL1.2.TXT.trashinfo")), infoFor(QStringLiteral("PINVL1.TXT")));
}

// No trash will take the file (here the platform's, which refuses every
// one): it is deleted as it always was, and the section goes.
TEST_F(FicheTrash, ATrashThatRefusesLeavesTheFileToBeDeleted)
{
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_EQ(platform->trashCalls, QStringList{path(QStringLiteral("PINVL1.TXT"))});
    EXPECT_EQ(entriesOf(dir()), QStringList{QStringLiteral("pinvelo.INI")});
    EXPECT_EQ(readBytes(QStringLiteral("pinvelo.INI")), QByteArray("[fiche2]\r\nFiche_top=2\r\n"));
}

// A read-only note is protected from deletion, and so from the trash.
TEST_F(FicheTrash, AReadOnlyNoteIsNotTrashed)
{
    platform->setTrashDataHome(dataHome());
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("PINVL1.TXT"))).constData(), 0444), 0);
    EXPECT_TRUE(saveFicheOnClose(*app, w));
    EXPECT_TRUE(platform->trashCalls.isEmpty());
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("premier texte\r\n"));
}

// ---- the Trash itself ---------------------------------------------------------

// The original path is written as the file system's bytes escaped as in
// URLs, so that a folder named with a space, a "%" or an accent restores to
// itself; the date is the local time to the second.
struct InfoRow {
    const char *name;
    const char *path;
    const char *written;
};
class TrashInfo : public ::testing::TestWithParam<InfoRow> {};

TEST_P(TrashInfo, PathEscapedAsInUrls)
{
    EXPECT_EQ(Trash::infoFor(QString::fromUtf8(GetParam().path), kWhen),
              QByteArray("[Trash Info]\nPath=") + GetParam().written + "\nDeletionDate=2026-03-07T09:05:04\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TrashInfo,
    ::testing::Values(InfoRow{"plain", "/home/anne/.local/share/pinvelo/PINVL1.TXT",
                              "/home/anne/.local/share/pinvelo/PINVL1.TXT"},
                      InfoRow{"space_percent", "/home/anne/Mes notes 100%/PINVL2.TXT",
                              "/home/anne/Mes%20notes%20100%25/PINVL2.TXT"},
                      InfoRow{"accent", "/home/anne/Fiches d\xc3\xa9j\xc3\xa0/PINVL3.TXT",
                              "/home/anne/Fiches%20d%C3%A9j%C3%A0/PINVL3.TXT"}),
    [](const auto &info) { return std::string(info.param.name); });

// A file on another file system than the data folder goes to that file
// system's own trash, $topdir/.Trash-<uid>: it is renamed there, never
// copied across, and restores from there.
TEST_F(FicheTrash, AFileOnAnotherFileSystemGoesToItsOwnTrash)
{
    const QString other = path(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString data = dataHome();
    QString why;
    const int code = MountSandbox::runInTinyTmpfs(
        other, 1 << 20,
        [&]() {
            const QString note = other + QStringLiteral("/PINVL4.TXT");
            QFile f(note);
            if (!f.open(QIODevice::WriteOnly) || f.write("autre disque\r\n") != 14)
                return 10;
            f.close();
            if (!Trash(data).take(note, kWhen))
                return 11;
            const QString own = other + QStringLiteral("/.Trash-") + QString::number(::geteuid());
            if (fileBytes(own + QStringLiteral("/files/PINVL4.TXT")) != "autre disque\r\n")
                return 12;
            if (!fileBytes(own + QStringLiteral("/info/PINVL4.TXT.trashinfo")).contains("Path=" + QFile::encodeName(note) + "\n"))
                return 13;
            if (QFileInfo::exists(note) || QFileInfo::exists(data + QStringLiteral("/Trash/files/PINVL4.TXT")))
                return 14;
            return 0;
        },
        &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, 0);
}

// A full disk: the info cannot be written, so nothing moves and no half info
// is left; the store then deletes the file as it always did.
TEST_F(FicheTrash, AFullDiskFallsBackToDeletion)
{
    const QString disk = path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    QString why;
    const int code = MountSandbox::runInTinyTmpfs(
        disk, 64 << 10,
        [&]() {
            platform->setDir(disk);
            startAgain();
            platform->setTrashDataHome(disk + QStringLiteral("/.data"));
            QFile note(disk + QStringLiteral("/PINVL1.TXT"));
            if (!note.open(QIODevice::WriteOnly) || note.write("plein\r\n") != 7)
                return 10;
            note.close();
            // Every block taken.
            QFile filler(disk + QStringLiteral("/filler"));
            if (!filler.open(QIODevice::WriteOnly))
                return 11;
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            if (!saveFicheOnClose(*app, w))
                return 12;
            if (platform->trashCalls.size() != 1 || QFileInfo::exists(note.fileName()))
                return 13;
            const QString info = disk + QStringLiteral("/.data/Trash/info");
            if (!entriesOf(info).isEmpty() || !entriesOf(disk + QStringLiteral("/.data/Trash/files")).isEmpty())
                return 14;
            return 0;
        },
        &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, 0);
}

} // namespace
