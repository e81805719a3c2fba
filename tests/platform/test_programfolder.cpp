#include "platform/userfolders.h"

#include <gtest/gtest.h>

#include <ostream>

// Where the notes go: the packaged program in its shared system folder keeps
// them in the user's own folder, every other copy beside itself.
namespace {

struct ProgramFolderRow {
    const char *name;
    const char *exeDir;
    const char *systemDir;
    const char *home;
    const char *folder;
};

void PrintTo(const ProgramFolderRow &row, std::ostream *os) { *os << row.name; }

class ProgramFolder : public ::testing::TestWithParam<ProgramFolderRow> {};

TEST_P(ProgramFolder, IsTheUsersOnlyForThePackagedProgram)
{
    const ProgramFolderRow &row = GetParam();
    EXPECT_EQ(UserFolders::programFolder(QString::fromUtf8(row.exeDir), QString::fromUtf8(row.systemDir),
                                         QString::fromUtf8(row.home)),
              QString::fromUtf8(row.folder));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramFolder,
    ::testing::Values(
        ProgramFolderRow{"PackagedProgram", "/usr/lib/pinvelo", "/usr/lib/pinvelo", "/home/u",
                         "/home/u/.local/share/pinvelo"},
        ProgramFolderRow{"HomeWithSpaces", "/usr/lib/pinvelo", "/usr/lib/pinvelo", "/home/Jean Dupont",
                         "/home/Jean Dupont/.local/share/pinvelo"},
        ProgramFolderRow{"HomeTrailingSlash", "/usr/lib/pinvelo", "/usr/lib/pinvelo/", "/home/u/",
                         "/home/u/.local/share/pinvelo"},
        // A source install, a copy in any folder: the notes stay beside it.
        ProgramFolderRow{"SourceInstall", "/home/u/.local/share/pinvelo", "/usr/lib/pinvelo", "/home/u",
                         "/home/u/.local/share/pinvelo"},
        ProgramFolderRow{"CopyElsewhere", "/home/u/notes-travail", "/usr/lib/pinvelo", "/home/u",
                         "/home/u/notes-travail"},
        ProgramFolderRow{"FolderNamedLikeTheSystemOne", "/usr/lib/pinvelo2", "/usr/lib/pinvelo", "/home/u",
                         "/usr/lib/pinvelo2"},
        ProgramFolderRow{"SubfolderOfTheSystemOne", "/usr/lib/pinvelo/old", "/usr/lib/pinvelo", "/home/u",
                         "/usr/lib/pinvelo/old"},
        // Every build but the package's names no system folder.
        ProgramFolderRow{"NotThePackagesBuild", "/usr/lib/pinvelo", "", "/home/u", "/usr/lib/pinvelo"},
        ProgramFolderRow{"NoHome", "/usr/lib/pinvelo", "/usr/lib/pinvelo", "", "/usr/lib/pinvelo"}),
    [](const ::testing::TestParamInfo<ProgramFolderRow> &info) { return std::string(info.param.name); });

} // namespace
