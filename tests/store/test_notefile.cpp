#include "store/notefile.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>

namespace {

const QString kFolder = QStringLiteral("/notes/");

enum class Kind { New, Numbered, Copy, Handled, NotANoteFile };

// One spelling: a window's Tag or a name listed in the folder, and all that
// the note file made of it names.
struct SpellingRow {
    const char *label;
    const char *tag;    // the window's Tag, or nullptr
    const char *listed; // a name the folder lists, or nullptr
    // expected
    Kind kind;
    const char *tagBack;  // the Tag the note file gives back
    const char *fileName; // the file's name ("" for none)
    const char *section;  // written by a store
    const char *sectionToErase;
    const char *numberOfName; // listed names only: the number read from the name
};

void PrintTo(const SpellingRow &row, std::ostream *os) { *os << row.label; }

class NoteFileSpelling : public ::testing::TestWithParam<SpellingRow> {};

bool kindIs(const NoteFile &file, Kind kind)
{
    switch (kind) {
    case Kind::New: return file.isNew() && !file.hasNumber() && !file.isCopy() && !file.isHandled();
    case Kind::Numbered: return file.hasNumber() && !file.isNew() && !file.isCopy() && !file.isHandled();
    case Kind::Copy: return file.isCopy() && !file.isNew() && !file.hasNumber() && !file.isHandled();
    case Kind::Handled: return file.isHandled() && !file.isNew() && !file.hasNumber() && !file.isCopy();
    case Kind::NotANoteFile: break;
    }
    return false;
}

TEST_P(NoteFileSpelling, NamesItsFileAndSections)
{
    const SpellingRow &r = GetParam();
    if (r.listed) {
        const QString name = QString::fromUtf8(r.listed);
        EXPECT_EQ(NoteFile::numberOfName(name), QString::fromUtf8(r.numberOfName));
        EXPECT_EQ(NoteFile::isNoteFileName(name), r.kind != Kind::NotANoteFile);
        EXPECT_EQ(NoteFile::isCopyName(name), r.kind == Kind::Copy);
        if (r.kind == Kind::NotANoteFile)
            return; // a listing never gives it
    }
    const NoteFile file = r.tag ? NoteFile::fromTag(QString::fromUtf8(r.tag))
                                : NoteFile::ofListedName(kFolder, QString::fromUtf8(r.listed));
    EXPECT_TRUE(kindIs(file, r.kind));
    EXPECT_EQ(file.tag(), QString::fromUtf8(r.tagBack));
    EXPECT_EQ(file.fileName(), QString::fromUtf8(r.fileName));
    EXPECT_EQ(file.path(kFolder), *r.fileName ? kFolder + QString::fromUtf8(r.fileName) : QString());
    EXPECT_EQ(file.section(), QString::fromUtf8(r.section));
    EXPECT_EQ(file.sectionToErase(), QString::fromUtf8(r.sectionToErase));
    EXPECT_EQ(file.stem(), r.kind == Kind::Numbered ? file.fileName().chopped(4) : QString());
    EXPECT_EQ(file.copyPath(), r.kind == Kind::Copy ? file.path(kFolder) : QString());
    // What the typing journal keeps of it (the Tag and the copy) gives the
    // same note file back.
    EXPECT_EQ(NoteFile::fromTag(file.tag(), file.copyPath()), file);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, NoteFileSpelling,
    ::testing::Values(
        // The Tags a window holds: a new note's number (a space first), a
        // number as a file name spells it, none, and the handled mark.
        SpellingRow{"GivenNumber", " 3", nullptr, Kind::Numbered, " 3", "PINVL3.TXT", "fiche3", "fiche3", nullptr},
        SpellingRow{"ListedNumber", "3", nullptr, Kind::Numbered, "3", "PINVL3.TXT", "fiche3", "fiche3", nullptr},
        SpellingRow{"LeadingZeros", "007", nullptr, Kind::Numbered, "007", "PINVL007.TXT", "fiche7", "fiche007", nullptr},
        SpellingRow{"PastSixteenBits", " 40000", nullptr, Kind::Numbered, " 40000", "PINVL40000.TXT", "fiche40000", "fiche40000", nullptr},
        SpellingRow{"NoNumber", "", nullptr, Kind::New, "", "", "", "", nullptr},
        SpellingRow{"Handled", "OK", nullptr, Kind::Handled, "OK", "", "", "", nullptr},
        // Names the folder lists.
        SpellingRow{"NoteFile", nullptr, "PINVL1.TXT", Kind::Numbered, "1", "PINVL1.TXT", "fiche1", "fiche1", "1"},
        SpellingRow{"LowerCaseOnDisk", nullptr, "pinvl12.txt", Kind::Numbered, "12", "PINVL12.TXT", "fiche12", "fiche12", "12"},
        SpellingRow{"LowerCaseOnDiskShort", nullptr, "pinvl4.txt", Kind::Numbered, "4", "PINVL4.TXT", "fiche4", "fiche4", "4"},
        SpellingRow{"ZerosOnDisk", nullptr, "PINVL007.TXT", Kind::Numbered, "007", "PINVL007.TXT", "fiche7", "fiche007", "007"},
        SpellingRow{"CopyOfAFileManager", nullptr, "PINVL1 (copie).TXT", Kind::Copy, "", "PINVL1 (copie).TXT", "", "", "1 (copie)"},
        SpellingRow{"SecondCopy", nullptr, "PINVL1 (copy 2).TXT", Kind::Copy, "", "PINVL1 (copy 2).TXT", "", "", "1 (copy 2)"},
        SpellingRow{"SyncConflict", nullptr, "PINVL1.sync-conflict-20261213-101010-ABCDEFG.TXT", Kind::Copy, "",
                    "PINVL1.sync-conflict-20261213-101010-ABCDEFG.TXT", "", "", "1"},
        SpellingRow{"NoNumberInTheName", nullptr, "PINVL.TXT", Kind::Copy, "", "PINVL.TXT", "", "", ""},
        SpellingRow{"SpaceBeforeTheNumber", nullptr, "PINVL 1.TXT", Kind::Copy, "", "PINVL 1.TXT", "", "", "1"},
        SpellingRow{"SpacesAroundTheNumber", nullptr, "PINVL 12 .TXT", Kind::Copy, "", "PINVL 12 .TXT", "", "", "12"},
        SpellingRow{"TabBeforeTheNumber", nullptr, "PINVL\t6.TXT", Kind::Copy, "", "PINVL\t6.TXT", "", "", "\t6"},
        SpellingRow{"DoubleSuffix", nullptr, "PINVL1.TXT.TXT", Kind::Copy, "", "PINVL1.TXT.TXT", "", "", "1"},
        SpellingRow{"LetterForNumber", nullptr, "PINVLx.TXT", Kind::Copy, "", "PINVLx.TXT", "", "", "x"},
        SpellingRow{"Brackets", nullptr, "PINVL[3].TXT", Kind::Copy, "", "PINVL[3].TXT", "", "", "[3]"},
        SpellingRow{"Tilde", nullptr, "PINVL1~.TXT", Kind::Copy, "", "PINVL1~.TXT", "", "", "1~"},
        // Names the mask does not take.
        SpellingRow{"OtherSuffix", nullptr, "PINVL5.TXT.BAK", Kind::NotANoteFile, "", "", "", "", "5"},
        SpellingRow{"PrefixAlone", nullptr, "PINVL", Kind::NotANoteFile, "", "", "", "", ""},
        SpellingRow{"OtherPrefix", nullptr, "notes.TXT", Kind::NotANoteFile, "", "", "", "", ""}),
    [](const ::testing::TestParamInfo<SpellingRow> &info) { return std::string(info.param.label); });
// clang-format on

TEST(NoteFile, MaskAndWhatTheWindowKnowsOfItsFile)
{
    EXPECT_EQ(NoteFile::mask(), QStringLiteral("pinvl*.TXT"));
    // A copy keeps its full path, whatever folder the notes are in.
    EXPECT_EQ(NoteFile::copyAt(QStringLiteral("/elsewhere/PINVL.TXT")).path(kFolder),
              QStringLiteral("/elsewhere/PINVL.TXT"));
    // The unreadable mark and the identity travel with the value and make
    // it another one.
    NoteFile file = NoteFile::numbered(QStringLiteral("3"));
    NoteFile marked = file;
    marked.setUnreadable(true);
    EXPECT_TRUE(marked.unreadable());
    EXPECT_FALSE(marked == file);
    FileIdentity identity;
    identity.kind = FileIdentity::Kind::File;
    identity.path = QStringLiteral("/notes/PINVL3.TXT");
    identity.size = 5;
    file.setIdentity(identity);
    EXPECT_EQ(file.identity(), identity);
    EXPECT_EQ(NoteFile().identity(), FileIdentity());
}

} // namespace
