#include "testsupport.h"

#include "shell/programplace.h"

#include <vector>

namespace {

// Every note path and the settings file are spelt by appending a name to
// the folder: a folder without its final "/" would put them beside it.
TEST(ProgramPlaceTest, TheFolderEndsInASlashAndTheSettingsFileIsNamedAfterTheProgram)
{
    struct Case {
        const char *folder;
        const char *baseName;
        const char *expectedFolder;
        const char *expectedSettings;
    };
    const std::vector<Case> cases = {
        {"/home/ann/notes", "pinvelo", "/home/ann/notes/", "/home/ann/notes/pinvelo.INI"},
        {"/home/ann/notes/", "pinvelo", "/home/ann/notes/", "/home/ann/notes/pinvelo.INI"},
        {"/", "pinvelo", "/", "/pinvelo.INI"},
        {"", "pinvelo", "/", "/pinvelo.INI"},
        {"/opt/mes notes", "Pinvelo2", "/opt/mes notes/", "/opt/mes notes/Pinvelo2.INI"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        const ProgramPlace place(QString::fromUtf8(c.folder), QString::fromUtf8(c.baseName));
        EXPECT_EQ(place.folder(), QString::fromUtf8(c.expectedFolder));
        EXPECT_EQ(place.baseName(), QString::fromUtf8(c.baseName));
        EXPECT_EQ(place.settingsPath(), QString::fromUtf8(c.expectedSettings));
        EXPECT_EQ(place.helpFile(), QString());
    }
}

class LocateProgramTest : public AppFixture {};

// The help file is the base name's, with ".HLP", and only when it is there.
TEST_F(LocateProgramTest, FindsTheHelpFileOnlyWhenItLiesBesideTheProgram)
{
    EXPECT_EQ(locateProgram(*platform).helpFile(), QString());
    writeBytes(QStringLiteral("other.HLP"), "<html></html>");
    EXPECT_EQ(locateProgram(*platform).helpFile(), QString());
    writeBytes(QStringLiteral("pinvelo.HLP"), "<html></html>");
    const ProgramPlace place = locateProgram(*platform);
    EXPECT_EQ(place.folder(), dir() + QLatin1Char('/'));
    EXPECT_EQ(place.settingsPath(), path(QStringLiteral("pinvelo.INI")));
    EXPECT_EQ(place.helpFile(), path(QStringLiteral("pinvelo.HLP")));
}

} // namespace
