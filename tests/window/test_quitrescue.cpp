#include "windowsupport.h"

#include "store/rescue.h"
#include "window/app/shutdownsignals.h"
#include "window/commands/notecontrols.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QPlainTextEdit>

#include <csignal>
#include <ostream>
#include <unistd.h>

namespace {

const QDateTime kWhen(QDate(2026, 12, 13), QTime(18, 45, 1));

enum class Ending { QuitAll, Unattended };

// Three notes restored from their files and edited since; one of them
// cannot be stored (a folder has taken its file's place, which stops even
// root), and the user's rescue folders are the test's own.
class QuitRescue : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_state = path(QStringLiteral("state/pinvelo"));
        m_temp = path(QStringLiteral("tmp/pinvelo-rescue"));
        platform->setRescueFolders({m_state, m_temp});
        platform->setNow(kWhen);
        for (int n = 1; n <= 3; ++n)
            writeBytes(QStringLiteral("PINVL%1.TXT").arg(n), QStringLiteral("note %1\r\n").arg(n).toLatin1());
        first = loadNote();
        ASSERT_EQ(notes->windows().count(), 3);
        for (int i = 0; i < 3; ++i) {
            auto *note = dynamic_cast<Feuille1 *>(notes->windows().at(i));
            ASSERT_NE(note, nullptr);
            controlsOf(*note).Texte1->setPlainText(QStringLiteral("édité %1\nligne 2").arg(note->noteFile().tag()));
        }
    }

    // A folder in the way of note n's file. Its window is made to have never
    // read that file: a file another program replaced after the window read
    // it is no note that cannot be stored (its text goes to a new note).
    void blockNote(int n)
    {
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("PINVL%1.TXT").arg(n))));
        ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("PINVL%1.TXT").arg(n)));
        for (Feuille1 *note : notes->notes())
            if (note->noteFile().tag().trimmed() == QString::number(n)) {
                NoteFile unread = note->noteFile();
                unread.setIdentity(FileIdentity());
                note->setNoteFile(unread);
            }
    }
    void blockRescueFolders()
    {
        for (const QString &place : {m_state, m_temp}) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(place).absolutePath()));
            QFile f(place);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    static QByteArray stored(int n) { return QStringLiteral("édité %1\r\nligne 2\r\n").arg(n).toUtf8(); }
    QByteArray noteFile(int n) const
    {
        // Note files are Windows-1252: the é is one byte there.
        const QByteArray bytes = readBytes(QStringLiteral("PINVL%1.TXT").arg(n));
        return QString::fromLatin1(bytes).toUtf8();
    }
    QStringList rescueFiles() const { return QDir(m_state).entryList(QDir::Files, QDir::Name); }
    QByteArray rescueBytes(const QString &name) const
    {
        QFile f(m_state + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    int waitedMessages() const
    {
        int waited = 0;
        for (const auto &m : platform->messages())
            waited += m.waited ? 1 : 0;
        return waited;
    }

    QString m_state;
    QString m_temp;
    Feuille1 *first = nullptr;
};

struct QuitRow {
    const char *name;
    Ending ending;
    int blocked;          // the note that cannot be stored, 0 for none
    bool rescueBlocked;   // no rescue folder can be written either
    // expected
    bool ends;
    int waited;           // message boxes that waited for the user
    const char *rescue;   // the rescue file, "" for none
};

void PrintTo(const QuitRow &row, std::ostream *os) { *os << row.name; }

class QuitRescueCases : public QuitRescue, public ::testing::WithParamInterface<QuitRow> {};

TEST_P(QuitRescueCases, EndsWithEveryTextStoredOrRescued)
{
    const QuitRow &row = GetParam();
    if (row.blocked)
        blockNote(row.blocked);
    if (row.rescueBlocked)
        blockRescueFolders();

    if (row.ending == Ending::QuitAll)
        notes->quitAll(*first);
    else
        notes->storeEverythingAndEnd(true);

    EXPECT_EQ(platform->programEnded(), row.ends);
    EXPECT_EQ(waitedMessages(), row.waited);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        if (n != row.blocked) {
            EXPECT_EQ(noteFile(n), stored(n)) << "the notes that can be stored are";
        }
    }
    if (*row.rescue) {
        EXPECT_EQ(rescueFiles(), QStringList{QString::fromUtf8(row.rescue)});
        EXPECT_EQ(rescueBytes(QString::fromUtf8(row.rescue)), stored(row.blocked));
    } else {
        EXPECT_TRUE(rescueFiles().isEmpty());
    }
    if (!row.ends) {
        // The window is the last copy of the text: it stays, text and all.
        ASSERT_EQ(notes->windows().count(), 1);
        auto *kept = dynamic_cast<Feuille1 *>(notes->windows().at(0));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->noteFile().tag(), QString::number(row.blocked));
        EXPECT_EQ(kept->ficheText(), QStringLiteral("édité %1\r\nligne 2").arg(row.blocked));
        EXPECT_EQ(platform->messages().last().prompt,
                  QStringLiteral("Le texte de la fiche « %1 » n'a pu être enregistré ni mis à l'abri dans un "
                                 "fichier de secours.\r\nSa fenêtre reste ouverte : copiez son texte ailleurs "
                                 "avant de quitter.")
                      .arg(kept->caption()));
        EXPECT_EQ(platform->messages().last().style, MsgBox::StyleExclamation);
    }
    EXPECT_FALSE(platform->busyPointerShown());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QuitRescueCases,
    ::testing::Values(
        QuitRow{"QuitAllEverythingStored", Ending::QuitAll, 0, false, true, 0, ""},
        QuitRow{"QuitAllAnotherNoteBlocked", Ending::QuitAll, 2, false, true, 1, "PINVL2.TXT-20261213-184501.txt"},
        QuitRow{"QuitAllOwnNoteBlocked", Ending::QuitAll, 1, false, true, 1, "PINVL1.TXT-20261213-184501.txt"},
        QuitRow{"QuitAllNothingWritable", Ending::QuitAll, 3, true, false, 2, ""},
        QuitRow{"UnattendedEverythingStored", Ending::Unattended, 0, false, true, 0, ""},
        QuitRow{"UnattendedNoteBlocked", Ending::Unattended, 2, false, true, 0, "PINVL2.TXT-20261213-184501.txt"},
        QuitRow{"UnattendedNothingWritable", Ending::Unattended, 3, true, true, 0, ""}),
    [](const ::testing::TestParamInfo<QuitRow> &info) { return std::string(info.param.name); });

// A new note that cannot be stored has no file name yet: it is rescued
// under its window's name.
TEST_F(QuitRescue, ANewNoteIsRescuedUnderItsWindowsName)
{
    notes->newFiche(*first);
    auto *fresh = dynamic_cast<Feuille1 *>(notes->windows().at(3));
    ASSERT_NE(fresh, nullptr);
    controlsOf(*fresh).Texte1->setPlainText(QStringLiteral("nouvelle"));
    // No note file can be written any more (the program's folder is gone);
    // the restored notes have nothing new to write, so only the new one is
    // left without a place.
    for (int i = 0; i < 3; ++i)
        dynamic_cast<Feuille1 *>(notes->windows().at(i))->setDirty(false);
    // The program's folder goes away (a disk unplugged); the rescue folders
    // are on another disk.
    QTemporaryDir otherDisk;
    ASSERT_TRUE(otherDisk.isValid());
    m_state = otherDisk.path() + QStringLiteral("/state/pinvelo");
    m_temp = otherDisk.path() + QStringLiteral("/tmp/pinvelo-rescue");
    platform->setRescueFolders({m_state, m_temp});
    const QString unplugged = dir() + QStringLiteral("-unplugged");
    ASSERT_TRUE(QDir().rename(dir(), unplugged));

    notes->quitAll(*first);
    ASSERT_TRUE(QDir().rename(unplugged, dir()));

    EXPECT_TRUE(platform->programEnded());
    const QString name = fresh->caption() + QStringLiteral("-20261213-184501.txt");
    EXPECT_EQ(name, QStringLiteral("pinvelo 4-20261213-184501.txt"));
    EXPECT_EQ(rescueFiles(), QStringList{name});
    EXPECT_EQ(rescueBytes(name), QByteArray("nouvelle\r\n"));
}

// A stop signal goes through the event loop to the same end, with no box
// waiting for an answer.
TEST_F(QuitRescue, AStopSignalRescuesWithoutWaitingAndEnds)
{
    blockNote(2);
    struct sigaction before[3] {};
    const int stopSignals[3] = {SIGTERM, SIGHUP, SIGINT};
    for (int i = 0; i < 3; ++i)
        sigaction(stopSignals[i], nullptr, &before[i]);
    {
        QObject owner;
        installShutdownHandling(*notes, &owner);
        std::raise(SIGTERM);
        // Short of the deadline the signal set, which would end this test
        // process; that deadline is then called off.
        QDeadlineTimer deadline((kSecondsToEndAfterSignal - 1) * 1000);
        while (!platform->programEnded() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ::alarm(0);
    }
    for (int i = 0; i < 3; ++i)
        sigaction(stopSignals[i], &before[i], nullptr);

    EXPECT_TRUE(platform->programEnded());
    EXPECT_EQ(waitedMessages(), 0);
    ASSERT_FALSE(platform->messages().isEmpty()) << "the warning still goes to the log";
    EXPECT_EQ(rescueFiles(), QStringList{QStringLiteral("PINVL2.TXT-20261213-184501.txt")});
    EXPECT_EQ(rescueBytes(QStringLiteral("PINVL2.TXT-20261213-184501.txt")), stored(2));
    EXPECT_EQ(noteFile(1), stored(1));
    EXPECT_EQ(noteFile(3), stored(3));
}

// ---- the next start ------------------------------------------------------------

class RescueAtStart : public WindowFixture {};

// The start tells of the rescued texts once its notes are on screen, in one
// message however many windows the restore made.
TEST_F(RescueAtStart, TellsOnceTheNotesAreShown)
{
    const QString folder = platform->rescueFolders().first();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile rescued(folder + QStringLiteral("/PINVL2.TXT-20261213-184501.txt"));
    ASSERT_TRUE(rescued.open(QIODevice::WriteOnly));
    rescued.close();
    writeBytes(QStringLiteral("PINVL1.TXT"), "un\r\n");
    writeBytes(QStringLiteral("PINVL3.TXT"), "trois\r\n");

    Feuille1 *w = loadNote();

    ASSERT_EQ(platform->messages().size(), 1);
    const auto &message = platform->messages().first();
    EXPECT_EQ(message.style, MsgBox::StyleInformation);
    EXPECT_TRUE(message.prompt.contains(folder + QStringLiteral(" :\r\n    PINVL2.TXT-20261213-184501.txt")));
    EXPECT_TRUE(message.waited);
    EXPECT_FALSE(message.pointerWasBusy);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(notes->windows().count(), 2);
    EXPECT_FALSE(platform->programEnded());
}

} // namespace
