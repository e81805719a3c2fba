// Copies of note files made by synchronising tools and file managers: never
// taken for the note whose number their name begins with.
#include "store/fichefactory.h"
#include "store/fichefiles.h"
#include "store/ficherestore.h"
#include "store/fichesave.h"

#include "fakeficheview.h"
#include "mountsandbox.h"
#include "shell/iniaccess.h"
#include "testsupport.h"

#include <QDir>

#include <memory>
#include <vector>

namespace {

const QString kConflict = QStringLiteral("PINVL1.sync-conflict-20261213-101010-ABCDEFG.TXT");

// A folder with note 1 (and its section) and copies of it; the start-up
// window and the windows made are fake.
class NoteCopies : public AppFixture, public FicheFactory {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        self = std::make_unique<FakeFicheView>();
        self->m_caption = QStringLiteral("pinvelo 1");
        open.append(self.get());
        writeBytes(QStringLiteral("PINVL1.TXT"), "note one\r\n");
        writeBytes(QStringLiteral("pinvelo.INI"), kIni);
    }
    QList<FicheView *> openFiches() const override { return open; }
    FicheView *createFiche() override
    {
        made.push_back(std::make_unique<FakeFicheView>());
        made.back()->setCaption(QStringLiteral("pinvelo %1").arg(counter++));
        open.append(made.back().get());
        return made.back().get();
    }
    FakeFicheView *windowShowing(const QString &text)
    {
        if (self->ficheText() == text)
            return self.get();
        for (auto &w : made)
            if (w->ficheText() == text)
                return w.get();
        return nullptr;
    }
    QString top(const QString &section)
    {
        return readIni(*app, section, QStringLiteral("Fiche_top"), QStringLiteral("<none>"));
    }

    static inline const QByteArray kIni = "[fiche1]\r\nFiche_top=111\r\n";
    std::unique_ptr<FakeFicheView> self;
    QList<FicheView *> open;
    int counter = 2; // the start-up window is "pinvelo 1"
    std::vector<std::unique_ptr<FakeFicheView>> made;
};

TEST_F(NoteCopies, CopiesOpenInWindowsOfTheirOwnAndBecomeNewNotes)
{
    writeBytes(kConflict, "their text\r\n");
    writeBytes(QStringLiteral("PINVL1 (copie).TXT"), "copied text\r\n");
    writeBytes(QStringLiteral("PINVL.TXT"), "no number\r\n");
    restoreFiches(*app, listFicheFiles(*app), *self, *this);

    FakeFicheView *note = windowShowing(QStringLiteral("note one"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->noteFile().tag(), QStringLiteral("1"));
    EXPECT_EQ(note->topTwips(), 111);
    const QStringList copyTexts = {"their text", "copied text", "no number"};
    for (const QString &text : copyTexts) {
        FakeFicheView *copy = windowShowing(text);
        ASSERT_NE(copy, nullptr) << text.toStdString();
        // No number, and not note 1's settings: the defaults.
        EXPECT_EQ(copy->noteFile().tag(), QString());
        EXPECT_EQ(copy->topTwips(), 1890);
        EXPECT_FALSE(copy->noteFile().copyPath().isEmpty());
    }
    // Every file has its window: nothing to reload.
    EXPECT_FALSE(closedFichesToReload(*app, *this));

    // Closing each stores it under a new number and removes the copy; note
    // 1's file and section are untouched.
    for (const QString &text : copyTexts) {
        FakeFicheView *copy = windowShowing(text);
        EXPECT_TRUE(saveFicheOnClose(*app, *copy));
    }
    EXPECT_EQ(readBytes(QStringLiteral("PINVL1.TXT")), QByteArray("note one\r\n"));
    EXPECT_EQ(top(QStringLiteral("fiche1")), QStringLiteral("111"));
    QStringList stored;
    for (const QString &name : {QStringLiteral("PINVL2.TXT"), QStringLiteral("PINVL3.TXT"), QStringLiteral("PINVL4.TXT")}) {
        stored << QString::fromLatin1(readBytes(name));
        EXPECT_EQ(top(QStringLiteral("fiche") + name.mid(5, 1)), QStringLiteral("1890"));
    }
    stored.sort();
    EXPECT_EQ(stored, QStringList({"copied text\r\n", "no number\r\n", "their text\r\n"}));
    QStringList left = QDir(dir()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({"PINVL1.TXT", "PINVL2.TXT", "PINVL3.TXT", "PINVL4.TXT", "pinvelo.INI"}));
}

TEST_F(NoteCopies, SaveNowGivesACopyANumberAndItsCaption)
{
    writeBytes(kConflict, "their text\r\n");
    restoreFiches(*app, listFicheFiles(*app), *self, *this);
    FakeFicheView *copy = windowShowing(QStringLiteral("their text"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->caption(), QStringLiteral("pinvelo 2 - ") + kConflict);
    saveFicheNow(*app, *copy);
    EXPECT_EQ(copy->noteFile().tag(), QStringLiteral(" 2"));
    EXPECT_EQ(copy->caption(), QStringLiteral("pinvelo 2 - PINVL2.TXT"));
    EXPECT_TRUE(copy->noteFile().copyPath().isEmpty());
    EXPECT_FALSE(exists(kConflict));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("their text\r\n"));
}

TEST_F(NoteCopies, ACopyChangedMeanwhileStays)
{
    writeBytes(kConflict, "their text\r\n");
    restoreFiches(*app, listFicheFiles(*app), *self, *this);
    FakeFicheView *copy = windowShowing(QStringLiteral("their text"));
    ASSERT_NE(copy, nullptr);
    writeBytes(kConflict, "their newer text\r\n");
    EXPECT_TRUE(saveFicheOnClose(*app, *copy));
    EXPECT_EQ(readBytes(QStringLiteral("PINVL2.TXT")), QByteArray("their text\r\n"));
    EXPECT_EQ(readBytes(kConflict), QByteArray("their newer text\r\n"));
}

TEST_F(NoteCopies, ACopyIsRemovedOnlyOnceItsNewFileIsWritten)
{
    // On a disk too full for the new note, the copy must stay: it is the
    // only file holding the text.
    enum { Ok = 0, NoSetup = 1, Stored = 2, CopyGone = 3, WrongTag = 4 };
    QString why;
    const int code = MountSandbox::runInTinyTmpfs(dir(), 64 * 1024, [&] {
        const QByteArray big(40 * 1024, 'x');
        QFile f(path(kConflict));
        if (!f.open(QIODevice::WriteOnly) || f.write(big) != big.size())
            return int(NoSetup);
        f.close();
        FakeFicheView copy;
        copy.m_file = NoteFile::copyAt(path(kConflict));
        if (!readFicheText(*app, copy))
            return int(NoSetup);
        // The stored note needs as much room again, and there is none.
        if (saveFicheOnClose(*app, copy))
            return int(Stored);
        if (!QFile::exists(path(kConflict)) || QFileInfo(path(kConflict)).size() != big.size())
            return int(CopyGone);
        if (!copy.noteFile().isCopy() || copy.noteFile().copyPath() != path(kConflict))
            return int(WrongTag);
        return int(Ok);
    }, &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, int(Ok));
}

} // namespace
