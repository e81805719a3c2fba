/*
 * Checks how a note window's settings pass between one [ficheN] section of pinvelo.INI and the
 * window, and how the section's texts turn into values and back. The load tests write raw bytes to
 * the file, load them into a fake view and read its fields; the save tests go the other way and
 * mostly compare the file's bytes. Two key orders matter: ficheSettingsKeyDefaults gives the read
 * order, which ficheSettingsFromTexts relies on by position, while ficheSettingsToTexts and a
 * fresh section use the write order. The FicheSettingsTexts tests at the end need neither file nor
 * window.
 */
#include "store/fichesettings.h"

#include "fakeficheview.h"
#include "platform/platform.h"
#include "shell/iniaccess.h"
#include "testsupport.h"
#include "writecounter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// Read as a signed 32-bit number this is -2147483640, the text that the saved sections below
// expect for texte_Col_car.
const qint32 kWindowText = qint32(0x80000008u); // system colour 8, the default text colour

// The section as a save writes it, in write order.
QByteArray section(const char *name, const QByteArray &top, const QByteArray &left, const QByteArray &width,
                   const QByteArray &height, const QByteArray &font, const QByteArray &size,
                   const QByteArray &bold, const QByteArray &italic, const QByteArray &back,
                   const QByteArray &fore, const QByteArray &help, const QByteArray &menus,
                   const QByteArray &toolbar)
{
    // The first literal is made a QByteArray because two plain char pointers cannot be added.
    // Tests compare this text byte for byte, so the key order, the spelling of each key and the CR
    // LF ends all count.
    return QByteArray("[") + name + "]\r\n"
           + "Fiche_top=" + top + "\r\n"
           + "Fiche_Left=" + left + "\r\n"
           + "Fiche_width=" + width + "\r\n"
           + "Fiche_Height=" + height + "\r\n"
           + "texte_FontName=" + font + "\r\n"
           + "texte_FontSize=" + size + "\r\n"
           + "texte_FontBold=" + bold + "\r\n"
           + "texte_FontItalic=" + italic + "\r\n"
           + "texte_Col_fond=" + back + "\r\n"
           + "texte_Col_car=" + fore + "\r\n"
           + "Aide_Statut=" + help + "\r\n"
           + "Menus_Visibles=" + menus + "\r\n"
           + "PicBar_Visible=" + toolbar + "\r\n";
}

// Holds two fake windows: target is what load() fills, and self is mostly the window that is
// saved, or one that a load must leave alone.
class FicheSettings : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // A target that differs from the note defaults in everything, so
        // that each default shows when it is applied.
        target.m_top = 10;
        target.m_left = 20;
        target.m_width = 30;
        target.m_height = 40;
        target.m_fontName = QStringLiteral("Arial");
        target.m_fontSize = 20;
        target.m_bold = true;
        target.m_italic = true;
        target.m_back = 1;
        target.m_fore = 2;
        target.m_toolbar = false;
        target.helpItemChecked = false;
        target.toolbarItemChecked = false;
        target.m_helpShown = false;
        target.m_menusShown = false;
    }

    void writeIniFile(const QByteArray &bytes) { writeBytes(QStringLiteral("pinvelo.INI"), bytes); }
    QByteArray iniFile() const { return readBytes(QStringLiteral("pinvelo.INI")); }
    // The default number 3 matches the [fiche3] sections the tests write. The section name is
    // "fiche" followed by the number without its blanks, so " 3" finds [fiche3] too.
    void load(const QString &number = QStringLiteral("3")) { loadFicheSettings(*app, NoteFile::numbered(number), target); }
    // Saves the window as note `number`.
    void save(FakeFicheView &window, const QString &number)
    {
        // This has to come before the save: saveFicheSettings is given no number, so the section
        // follows from the note file the window carries.
        window.setNoteFile(NoteFile::numbered(number));
        saveFicheSettings(*app, window);
    }

    // Untouched, a fake view has left 2490, width 6195 and height 3300, as the saved sections
    // below show. The load defaults are 2220, 6315 and 3990, so a number in a result tells which
    // of the two it came from.
    FakeFicheView self;
    FakeFicheView target;
};

// What a note without stored settings must look like. A failure here is reported at a line of this
// function, so callers with several cases add a SCOPED_TRACE to tell them apart.
void expectDefaults(const FakeFicheView &v)
{
    EXPECT_EQ(v.m_top, 1890);
    EXPECT_EQ(v.m_left, 2220);
    EXPECT_EQ(v.m_width, 6315);
    EXPECT_EQ(v.m_height, 3990);
    EXPECT_EQ(v.m_fontName, QStringLiteral("MS Sans Serif"));
    // 8.25 has an exact binary form, so plain equality works. The same holds for 9.75 and 10.5
    // further down; a size such as 8.1 would need more care.
    EXPECT_EQ(v.m_fontSize, 8.25);
    EXPECT_FALSE(v.m_bold);
    EXPECT_FALSE(v.m_italic);
    EXPECT_EQ(v.m_back, 65535);
    EXPECT_EQ(v.m_fore, kWindowText);
    EXPECT_TRUE(v.m_toolbar);
    EXPECT_TRUE(v.toolbarItemChecked);
    EXPECT_TRUE(v.helpItemChecked);
    EXPECT_EQ(v.m_helpShown, true);
    EXPECT_EQ(v.m_menusShown, true);
}

TEST_F(FicheSettings, NoteWithoutSectionGetsEveryDefault)
{
    {
        SCOPED_TRACE("no settings file");
        load();
        expectDefaults(target);
        // The move onto the screen also happens when the whole frame comes from defaults, and only
        // once per load.
        EXPECT_EQ(target.keepOnScreenCalls, 1);
    }
    {
        SCOPED_TRACE("only another note's section");
        // A fresh view is needed because target already holds the defaults from the block above
        // and would pass even if nothing were applied.
        FakeFicheView other;
        other.m_toolbar = false;
        other.m_helpShown = other.m_menusShown = false;
        // Each of these values differs from its default, so one that leaked from note 1 into note
        // 3 would show.
        writeIniFile(section("fiche1", "1", "2", "3", "4", "Courier New", "12", "-1", "-1", "0", "0", "0",
                             "0", "0"));
        loadFicheSettings(*app, NoteFile::numbered(QStringLiteral("3")), other);
        expectDefaults(other);
    }
    // A missing file or section is an ordinary state for a note and brings up no message box.
    EXPECT_TRUE(platform->messages().isEmpty());
}

// Defaults are applied key by key: a section that holds only some keys still gives those values,
// and the gaps are filled one at a time.
TEST_F(FicheSettings, MissingKeysTakeDefaultsPresentKeysTheirValues)
{
    writeIniFile("[fiche3]\r\n"
                 "Fiche_top=100\r\n"
                 "texte_FontName=Courier New\r\n"
                 "texte_Col_car=255\r\n"
                 "Menus_Visibles=0\r\n");
    load(QStringLiteral(" 3"));
    EXPECT_EQ(target.m_top, 100);
    EXPECT_EQ(target.m_left, 2220);
    EXPECT_EQ(target.m_width, 6315);
    EXPECT_EQ(target.m_height, 3990);
    EXPECT_EQ(target.m_fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(target.m_fontSize, 8.25);
    EXPECT_EQ(target.m_back, 65535);
    EXPECT_EQ(target.m_fore, 255);
    EXPECT_EQ(target.m_menusShown, false);
    EXPECT_EQ(target.m_helpShown, true);
    EXPECT_TRUE(target.m_toolbar);
}

// A key that is present but empty is not the same as a missing one. A missing texte_Col_fond gives
// 65535, an empty one gives 0; a missing Menus_Visibles shows the menus, an empty one hides them.
TEST_F(FicheSettings, EmptyValuesGiveTheirOwnFallbacks)
{
    writeIniFile(section("fiche3", "", "", "", "", "", "", "", "", "", "", "", "", ""));
    load();
    // Geometry falls back to the defaults...
    EXPECT_EQ(target.m_top, 1890);
    EXPECT_EQ(target.m_left, 2220);
    EXPECT_EQ(target.m_width, 6315);
    EXPECT_EQ(target.m_height, 3990);
    // ...the font is refused and falls back...
    EXPECT_EQ(target.m_fontName, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(target.m_fontSize, 8.25);
    // ...everything else reads as 0.
    EXPECT_FALSE(target.m_toolbar);
    EXPECT_FALSE(target.toolbarItemChecked);
    EXPECT_FALSE(target.helpItemChecked);
    EXPECT_EQ(target.m_helpShown, false);
    EXPECT_EQ(target.m_menusShown, false);
    EXPECT_FALSE(target.m_bold);
    EXPECT_FALSE(target.m_italic);
    EXPECT_EQ(target.m_back, 0);
    EXPECT_EQ(target.m_fore, 0);
}

// One stored text with the number it becomes and the state shown. The state follows the rounded
// number, not the text: 0.4 rounds to 0 and is therefore off.
struct ModeCase {
    const char *text;
    int mode; // the mode shown, as read
    bool on;
};

TEST_F(FicheSettings, ModeValuesRoundHalfToEvenAndAnyNonZeroIsOn)
{
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2 and 0.5 gives 0. Point and comma
    // both work as the decimal sign, and text that is no number reads as 0. The low 16 bits of
    // 65536 are all zero, so cutting it down would switch the mode off; it is held at 32767
    // instead.
    const std::vector<ModeCase> cases = {
        {"-1", -1, true}, {"1", 1, true},    {"0", 0, false},      {"0.4", 0, false},
        {"1.5", 2, true}, {"2.5", 2, true},  {"0.5", 0, false},    {"-0.5", 0, false},
        {"0,4", 0, false}, {"1,5", 2, true}, {"abc", 0, false},    {"True", 0, false},
        // Past 16 bits: still on, never wrapped to 0.
        {"65536", 32767, true}, {"1e12", 32767, true}, {"-1e12", -32768, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray v(c.text);

        writeIniFile("[fiche3]\r\nPicBar_Visible=" + v + "\r\n");
        // Set to the opposite of the expected state, so a load that leaves the field or its check
        // mark alone fails.
        target.m_toolbar = !c.on;
        target.toolbarItemChecked = !c.on;
        load();
        EXPECT_EQ(target.shownSettings.toolbarMode, c.mode);
        EXPECT_EQ(target.m_toolbar, c.on);
        EXPECT_EQ(target.toolbarItemChecked, c.on);

        writeIniFile("[fiche3]\r\nAide_Statut=" + v + "\r\n");
        target.helpItemChecked = !c.on;
        target.m_helpShown = !c.on;
        load();
        EXPECT_EQ(target.shownSettings.helpMode, c.mode);
        EXPECT_EQ(target.helpItemChecked, c.on);
        EXPECT_EQ(target.m_helpShown, c.on);

        writeIniFile("[fiche3]\r\nMenus_Visibles=" + v + "\r\n");
        target.m_menusShown = !c.on;
        load();
        EXPECT_EQ(target.shownSettings.menusMode, c.mode);
        EXPECT_EQ(target.m_menusShown, c.on);
    }
}

// One expected number serves all four geometry keys, except for the empty text, where it is the
// default of Fiche_top only.
struct GeometryCase {
    const char *text;
    int expected;
};

TEST_F(FicheSettings, GeometryValues)
{
    // Blanks inside a number are skipped, so " 1 2" is 12. Halves go to even: 100.5 gives 100 and
    // 101,5 gives 102. Numbers beyond an int stop at its limits, even 1e400, which is too large
    // for a double. Text such as "abc" counts as 0 and not as missing, so it does not bring the
    // default.
    const std::vector<GeometryCase> cases = {
        {"", 1890},          {"abc", 0},     {"-300", -300},     {" 1 2", 12},
        {"100.5", 100},      {"101,5", 102}, {"1e3", 1000},      {"1e12", INT_MAX},
        {"-1e12", INT_MIN},  {"1e400", INT_MAX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray v(c.text);
        writeIniFile("[fiche3]\r\nFiche_top=" + v + "\r\nFiche_Left=" + v + "\r\nFiche_width=" + v
                     + "\r\nFiche_Height=" + v + "\r\n");
        load();
        EXPECT_EQ(target.m_top, c.expected);
        // An empty text sends each key to its own default, so the shared expected value cannot be
        // used for the other three.
        if (c.text[0] != '\0') {
            EXPECT_EQ(target.m_left, c.expected);
            EXPECT_EQ(target.m_width, c.expected);
            EXPECT_EQ(target.m_height, c.expected);
        } else {
            EXPECT_EQ(target.m_left, 2220);
            EXPECT_EQ(target.m_width, 6315);
            EXPECT_EQ(target.m_height, 3990);
        }
    }
}

// A window that records the order of the settings shown and the move onto
// the screen, with the frame it has at that move.
class OrderRecordingView : public FakeFicheView {
public:
    void showFicheSettings(const FicheSettingsValues &v) override
    {
        calls << QStringLiteral("settings");
        FakeFicheView::showFicheSettings(v);
    }
    void keepOnScreen() override
    {
        // Recorded before the base class runs, so the text shows the frame exactly as the loader
        // left it. The order is top, left, width, height.
        calls << QStringLiteral("keep %1 %2 %3 %4").arg(m_top).arg(m_left).arg(m_width).arg(m_height);
        FakeFicheView::keepOnScreen();
    }
    QStringList calls;
};

// The frame can only be judged against the screen when all four numbers are in place, so
// keepOnScreen has to follow showFicheSettings. The far-off -9000 and 70000 must reach the view
// unchanged; bringing them back is the view's task.
TEST_F(FicheSettings, KeptOnScreenOnceTheWholeGeometryIsSet)
{
    writeIniFile("[fiche3]\r\nFiche_top=-9000\r\nFiche_Left=70000\r\nFiche_width=100\r\nFiche_Height=200\r\n");
    OrderRecordingView view;
    loadFicheSettings(*app, NoteFile::numbered(QStringLiteral("3")), view);
    // Comparing the whole list checks the count as well as the order: a second call of either
    // method would add an entry and fail.
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("settings"), QStringLiteral("keep -9000 70000 100 200")}));
}

// Both expected fields are needed because the name and the size do not fall back alike.
struct FontCase {
    const char *name;
    const char *size;
    const char *expectedName;
    double expectedSize;
};

TEST_F(FicheSettings, RefusedFontNameOrSizeFallsBack)
{
    // A refused size leaves the name alone, while a refused name discards even a good size: an
    // empty name with 12 gives MS Sans Serif at 8.25, not at 12. Sizes must be above 0 and at most
    // 1000; 1000 passes and 1001 is refused.
    const std::vector<FontCase> cases = {
        {"Courier New", "12", "Courier New", 12},
        {"Courier New", "9,75", "Courier New", 9.75},
        {"", "12", "MS Sans Serif", 8.25},        // a refused name takes the default size too
        {"\"\"", "12", "MS Sans Serif", 8.25},    // quotes removed: empty
        {"Courier New", "0", "Courier New", 8.25},
        {"Courier New", "", "Courier New", 8.25},
        {"Courier New", "-5", "Courier New", 8.25},
        {"Courier New", "1000", "Courier New", 1000},
        {"Courier New", "1001", "Courier New", 8.25},
        {"Courier New", "1e400", "Courier New", 8.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "name " << c.name << " size " << c.size);
        writeIniFile(QByteArray("[fiche3]\r\ntexte_FontName=") + c.name + "\r\ntexte_FontSize=" + c.size + "\r\n");
        // Reset to values that no case expects, so a result left over from the case before cannot
        // pass.
        target.m_fontName = QStringLiteral("Arial");
        target.m_fontSize = 20;
        load();
        EXPECT_EQ(target.m_fontName, QString::fromLatin1(c.expectedName));
        EXPECT_EQ(target.m_fontSize, c.expectedSize);
    }
}

// Two expected values per text, because a number that is refused falls back to a different default
// for each key.
struct ColorCase {
    const char *text;
    qint32 back; // texte_Col_fond, default 65535
    qint32 fore; // texte_Col_car, default the window-text colour
};

TEST_F(FicheSettings, ColoursKeptAsStoredWithinThirtyTwoBits)
{
    // Out-of-range colours are refused, where geometry would be held at the limit: 2147483647 is
    // kept, but one more gives the default. Cut to 32 bits, 4294967295 would be -1, which is not
    // accepted either. Fractions are rounded, so 255.5 gives 256, and an empty text is 0, not the
    // default.
    const std::vector<ColorCase> cases = {
        {"12632256", 12632256, 12632256},
        {"-2147483633", qint32(0x8000000Fu), qint32(0x8000000Fu)}, // system colour 15 stays one
        {"-2147483648", INT_MIN, INT_MIN},
        {"2147483647", INT_MAX, INT_MAX},
        {"255.5", 256, 256},
        {"", 0, 0},
        {"abc", 0, 0},
        {"2147483648", 65535, kWindowText},  // no colour holds these: the default
        {"4294967295", 65535, kWindowText},
        {"-2147483649", 65535, kWindowText},
        {"1e20", 65535, kWindowText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        writeIniFile(QByteArray("[fiche3]\r\ntexte_Col_fond=") + c.text + "\r\ntexte_Col_car=" + c.text + "\r\n");
        load();
        EXPECT_EQ(target.m_back, c.back);
        EXPECT_EQ(target.m_fore, c.fore);
    }
}

// Unlike the modes, these two are not rounded before the test for zero: 0.4 turns bold on here,
// although the same text leaves a mode off.
TEST_F(FicheSettings, BoldAndItalicOnForAnyNonZeroNumber)
{
    const std::vector<std::pair<const char *, bool>> cases = {
        {"-1", true}, {"1", true}, {"0.4", true}, {"0", false}, {"abc", false}, {"0,0", false},
    };
    for (const auto &[text, on] : cases) {
        SCOPED_TRACE(text);
        writeIniFile(QByteArray("[fiche3]\r\ntexte_FontBold=") + text + "\r\ntexte_FontItalic=" + text + "\r\n");
        target.m_bold = target.m_italic = !on;
        load();
        EXPECT_EQ(target.m_bold, on);
        EXPECT_EQ(target.m_italic, on);
    }
}

TEST_F(FicheSettings, ModesShowInTheTargetWithTheirCheckMarks)
{
    writeIniFile("[fiche3]\r\nPicBar_Visible=0\r\nAide_Statut=-1\r\nMenus_Visibles=0\r\n");
    // Each state of self is the opposite of what the section asks for, so any effect of the load
    // on this window would be seen.
    self.m_helpShown = false;
    self.m_menusShown = true;
    self.m_toolbar = true;
    target.m_helpShown = false;
    target.m_menusShown = true;
    target.m_toolbar = true;
    load();

    EXPECT_EQ(target.m_helpShown, true);
    EXPECT_EQ(target.m_menusShown, false);
    EXPECT_FALSE(target.m_toolbar);
    EXPECT_TRUE(target.helpItemChecked);
    EXPECT_FALSE(target.toolbarItemChecked);
    // No other window takes any part in it.
    EXPECT_EQ(self.showSettingsCalls, 0);
    EXPECT_EQ(self.m_helpShown, false);
    EXPECT_EQ(self.m_menusShown, true);
    EXPECT_TRUE(self.m_toolbar);
}

// An untouched fake view has all three modes on, as the saved sections show, so the zeros must
// really be applied for this to pass.
TEST_F(FicheSettings, StartUpWindowAppliesItsOwnSection)
{
    writeIniFile("[fiche3]\r\nPicBar_Visible=0\r\nAide_Statut=0\r\nMenus_Visibles=0\r\nFiche_top=77\r\n");
    loadFicheSettings(*app, NoteFile::numbered(QStringLiteral("3")), self);
    EXPECT_FALSE(self.m_toolbar);
    EXPECT_EQ(self.m_helpShown, false);
    EXPECT_EQ(self.m_menusShown, false);
    EXPECT_EQ(self.m_top, 77);
}

TEST_F(FicheSettings, FreshSectionBytes)
{
    // Design values of a window, placed where a note without settings opens.
    self.m_top = 1890;
    self.m_left = 2220;
    self.m_width = 6315;
    self.m_height = 3990;
    // The blanks around the number must not reach the section name, which is expected to be plain
    // fiche3.
    save(self, QStringLiteral(" 3 "));
    // Fixes the written forms: a decimal comma in the font size, -1 for on and 0 for off, and
    // colours as signed decimal numbers.
    EXPECT_EQ(iniFile(), section("fiche3", "1890", "2220", "6315", "3990", "MS Sans Serif", "8,25", "0", "0",
                                 "65535", "-2147483640", "-1", "-1", "-1"));
    EXPECT_TRUE(platform->messages().isEmpty());
}

// The comment, the other note and the blank line must all survive, and the new section follows
// straight after them with no separator of its own.
TEST_F(FicheSettings, SectionAppendedAfterOtherNotesKeptByteForByte)
{
    const QByteArray before = "; notes\r\n[fiche1]\r\nFiche_top=5\r\n\r\n";
    writeIniFile(before);
    self.m_top = -300;
    self.m_fontSize = 9.75;
    self.m_bold = true;
    self.m_back = 0;
    self.m_helpShown = false;
    self.m_toolbar = false;
    save(self, QStringLiteral("12"));
    EXPECT_EQ(iniFile(), before + section("fiche12", "-300", "2490", "6195", "3300", "MS Sans Serif", "9,75", "-1",
                                          "0", "0", "-2147483640", "0", "-1", "0"));
}

TEST_F(FicheSettings, SavedSectionRewrittenInPlace)
{
    // A section in read order stays in read order: keys are replaced where they stand.
    writeIniFile("[FICHE3]\r\nPicBar_Visible=0\r\nFiche_top=1\r\n[fiche4]\r\nFiche_top=2\r\n");
    self.m_top = 1890;
    save(self, QStringLiteral("3"));
    // The section is found whatever its letter case, and its heading keeps its spelling. The two
    // keys already there keep their places with new values; the other eleven are added in write
    // order at the end of this section, ahead of [fiche4].
    EXPECT_EQ(iniFile(), QByteArray("[FICHE3]\r\nPicBar_Visible=-1\r\nFiche_top=1890\r\n"
                                    "Fiche_Left=2490\r\nFiche_width=6195\r\nFiche_Height=3300\r\n"
                                    "texte_FontName=MS Sans Serif\r\ntexte_FontSize=8,25\r\n"
                                    "texte_FontBold=0\r\ntexte_FontItalic=0\r\n"
                                    "texte_Col_fond=65535\r\ntexte_Col_car=-2147483640\r\n"
                                    "Aide_Statut=-1\r\nMenus_Visibles=-1\r\n"
                                    "[fiche4]\r\nFiche_top=2\r\n"));
}

TEST_F(FicheSettings, EveryKeyRoundTrips)
{
    FakeFicheView saved;
    saved.m_top = -300;
    saved.m_left = 45000;
    saved.m_width = 7200;
    saved.m_height = 2100;
    saved.m_fontName = QStringLiteral("Courier New");
    saved.m_fontSize = 9.75;
    saved.m_bold = true;
    saved.m_italic = true;
    saved.m_back = 12632256;
    saved.m_fore = qint32(0x8000000Fu);
    saved.m_toolbar = false;
    saved.m_helpShown = false;
    saved.m_menusShown = false;
    save(saved, QStringLiteral("7"));

    // The target starts opposite in every mode, so each has to be applied.
    target.m_toolbar = true;
    target.toolbarItemChecked = true;
    target.helpItemChecked = true;
    target.m_helpShown = target.m_menusShown = true;
    // Saved as "7" and loaded as " 7": both have to name the same section.
    load(QStringLiteral(" 7"));
    EXPECT_EQ(target.m_top, -300);
    EXPECT_EQ(target.m_left, 45000);
    EXPECT_EQ(target.m_width, 7200);
    EXPECT_EQ(target.m_height, 2100);
    EXPECT_EQ(target.m_fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(target.m_fontSize, 9.75);
    EXPECT_TRUE(target.m_bold);
    EXPECT_TRUE(target.m_italic);
    EXPECT_EQ(target.m_back, 12632256);
    EXPECT_EQ(target.m_fore, qint32(0x8000000Fu));
    EXPECT_FALSE(target.m_toolbar);
    EXPECT_FALSE(target.toolbarItemChecked);
    EXPECT_FALSE(target.helpItemChecked);
    EXPECT_EQ(target.m_helpShown, false);
    EXPECT_EQ(target.m_menusShown, false);
}

// The section is in write order and uses the forms a save writes, such as 10,5 and -1, so equal
// bytes mean equal values. It also needs the fake's keepOnScreen to leave the frame as loaded, or
// -150 would not come back.
TEST_F(FicheSettings, LoadedSectionWrittenBackUnchanged)
{
    // System colours (top bit set) and every other value go back as they came.
    const QByteArray stored = section("fiche5", "-150", "30000", "5000", "2500", "Courier New", "10,5", "-1", "0",
                                      "-2147483633", "-2147483640", "0", "-1", "0");
    writeIniFile(stored);
    load(QStringLiteral("5"));
    save(target, QStringLiteral("5"));
    EXPECT_EQ(iniFile(), stored);
}

struct SaveModeCase {
    bool shown;
    const char *written;
};

TEST_F(FicheSettings, SaveWritesTheShownModes)
{
    const std::vector<SaveModeCase> cases = {{true, "-1"}, {false, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // Removing the file makes each pass write a fresh section, so nothing from the pass before
        // can satisfy the checks.
        QFile::remove(path(QStringLiteral("pinvelo.INI")));
        self.m_helpShown = self.m_menusShown = c.shown;
        save(self, QStringLiteral("3"));
        // The fallback "?" is never a written mode, so a missing key fails here and cannot be
        // mistaken for a stored value.
        EXPECT_EQ(readIni(*app, QStringLiteral("fiche3"), QStringLiteral("Aide_Statut"), QStringLiteral("?")),
                  QString::fromLatin1(c.written));
        EXPECT_EQ(readIni(*app, QStringLiteral("fiche3"), QStringLiteral("Menus_Visibles"), QStringLiteral("?")),
                  QString::fromLatin1(c.written));
    }
    // The file stays in place this time, so these saves rewrite PicBar_Visible inside a section
    // that already exists.
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        self.m_toolbar = visible;
        save(self, QStringLiteral("3"));
        EXPECT_EQ(readIni(*app, QStringLiteral("fiche3"), QStringLiteral("PicBar_Visible"), QStringLiteral("?")),
                  visible ? QStringLiteral("-1") : QStringLiteral("0"));
    }
}

TEST_F(FicheSettings, WholeSectionWrittenInOneReplace)
{
    writeIniFile("[fiche1]\r\nFiche_top=5\r\n");
    // Created after the file is set up, so that first write is not counted.
    WriteCounter counter(dir(), QStringLiteral("pinvelo.INI"));
    if (!counter.valid())
        GTEST_SKIP() << "inotify is not available here";

    // The counter sees every write: two single writes are two.
    writeIni(*app, QStringLiteral("fiche1"), QStringLiteral("Fiche_top"), QStringLiteral("6"));
    writeIni(*app, QStringLiteral("fiche1"), QStringLiteral("Fiche_Left"), QStringLiteral("7"));
    // Shows that the counter keeps two writes apart; without that, the single count below would
    // prove nothing, hence ASSERT. The next take() expects 1 and not 3, so taking the count also
    // clears it.
    ASSERT_EQ(counter.take(), 2);

    save(self, QStringLiteral("3"));
    EXPECT_EQ(counter.take(), 1);
    EXPECT_TRUE(iniFile().contains("PicBar_Visible=-1\r\n"));
}

TEST_F(FicheSettings, WholeSectionReadInOneOpen)
{
    writeIniFile("[fiche3]\r\nFiche_top=5\r\nFiche_Left=7\r\n");
    // Watches for opens in place of writes. It has to come after writeIniFile, because writing the
    // file opens it too.
    WriteCounter opens(dir(), QStringLiteral("pinvelo.INI"), IN_OPEN);
    if (!opens.valid())
        GTEST_SKIP() << "inotify is not available here";

    // The counter sees every open: two single reads are two.
    readIni(*app, QStringLiteral("fiche3"), QStringLiteral("Fiche_top"), QString());
    readIni(*app, QStringLiteral("fiche3"), QStringLiteral("Fiche_Left"), QString());
    ASSERT_EQ(opens.take(), 2);

    load();
    // All 13 keys must come from a single open; reading them one by one with readIni would give
    // 13.
    EXPECT_EQ(opens.take(), 1);
    EXPECT_EQ(target.topTwips(), 5);
    EXPECT_EQ(target.leftTwips(), 7);
}

TEST_F(FicheSettings, FailedSaveWarnsOncePerKey)
{
    // The program's folder is moved to one that does not exist, so no write of the INI file can
    // succeed.
    startFrom(ProgramPlace(path(QStringLiteral("missing")), QStringLiteral("pinvelo")));
    save(self, QStringLiteral("3"));
    // One message for each of the 13 keys, even though a save that works is a single write.
    ASSERT_EQ(platform->messages().size(), 13);
    for (const auto &m : platform->messages()) {
        EXPECT_EQ(m.prompt, QStringLiteral("Erreur pendant l'écriture du fichier INI"));
        EXPECT_EQ(m.style, MsgBox::StyleExclamation);
        EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
    }
    // A failed save must not create the missing folder.
    EXPECT_FALSE(exists(QStringLiteral("missing")));
}

} // namespace

// ---- the section's texts and the values they stand for, without a window

namespace {

// The texts of a section in read order, every key at its default but one.
QStringList defaultTextsWith(const QString &key, const QString &text)
{
    // Keeps one text per key in the order of ficheSettingsKeyDefaults, since
    // ficheSettingsFromTexts gets bare texts and can tell them apart only by position. A key name
    // that matches nothing gives a list of pure defaults.
    QStringList texts;
    for (const auto &[name, defaultText] : ficheSettingsKeyDefaults())
        texts.append(name == key ? text : defaultText);
    return texts;
}

// The written texts put back in read order, as a later read finds them.
QStringList readOrder(const QList<QPair<QString, QString>> &written)
{
    // The outer loop sets the order and the inner one looks up the text by name. Each key must
    // occur exactly once in the written list: a missing or doubled key would shift all later texts
    // to the wrong place.
    QStringList texts;
    for (const auto &key : ficheSettingsKeyDefaults()) {
        for (const auto &[name, text] : written)
            if (name == key.first)
                texts.append(text);
    }
    return texts;
}

} // namespace

// The defaults exist twice, as texts in the key list and as the initial values of
// FicheSettingsValues. This keeps the two in step when either is changed.
TEST(FicheSettingsTexts, DefaultTextsGiveDefaultValues)
{
    QStringList texts;
    for (const auto &key : ficheSettingsKeyDefaults())
        texts.append(key.second);
    EXPECT_EQ(ficheSettingsFromTexts(texts), FicheSettingsValues{});
}

TEST(FicheSettingsTexts, EachKeyReadIntoItsValue)
{
    // Each case carries a test function and not an expected value, because the fields have
    // different types.
    struct Case {
        const char *key;
        const char *text;
        std::function<bool(const FicheSettingsValues &)> holds;
    };
    // Worked examples of the rules above, without a file: "12abc" is read up to the first letter
    // and gives 12, 99999999999 stops at INT_MAX as a width, but 4294967296 as a colour is refused
    // and gives 65535.
    const std::vector<Case> cases = {
        {"PicBar_Visible", "0", [](const auto &v) { return v.toolbarMode == 0; }},
        {"PicBar_Visible", "2,5", [](const auto &v) { return v.toolbarMode == 2; }}, // half to even
        {"Aide_Statut", "70000", [](const auto &v) { return v.helpMode == 32767; }}, // still on
        {"Menus_Visibles", "-70000", [](const auto &v) { return v.menusMode == -32768; }},
        {"Menus_Visibles", "0,4", [](const auto &v) { return v.menusMode == 0; }},
        {"Fiche_top", "-300", [](const auto &v) { return v.top == -300; }},
        {"Fiche_Left", "", [](const auto &v) { return v.left == 2220; }},
        {"Fiche_width", "12abc", [](const auto &v) { return v.width == 12; }},
        {"Fiche_Height", "99999999999", [](const auto &v) { return v.height == INT_MAX; }},
        {"texte_FontName", "Courier New", [](const auto &v) { return v.fontName == "Courier New"; }},
        {"texte_FontSize", "10,5", [](const auto &v) { return v.fontSize == 10.5; }},
        {"texte_FontBold", "7", [](const auto &v) { return v.fontBold; }},
        {"texte_FontItalic", "-1", [](const auto &v) { return v.fontItalic; }},
        {"texte_Col_fond", "-2147483643", [](const auto &v) { return v.backColor == qint32(0x80000005u); }},
        {"texte_Col_fond", "4294967296", [](const auto &v) { return v.backColor == 65535; }},
        {"texte_Col_car", "255", [](const auto &v) { return v.foreColor == 255; }},
    };
    for (const Case &c : cases) {
        // With all other texts at their defaults, only the key under test can decide the outcome.
        const FicheSettingsValues v = ficheSettingsFromTexts(defaultTextsWith(QLatin1String(c.key), QLatin1String(c.text)));
        EXPECT_TRUE(c.holds(v)) << c.key << "=" << c.text;
    }
}

TEST(FicheSettingsTexts, WrittenInTheirOrderAndReadBackTheSame)
{
    // The modes are 0 or -1 because only these come back equal after a write. A helpMode of 5
    // would be written as -1, and the comparison at the end would fail.
    FicheSettingsValues v;
    v.toolbarMode = 0;
    v.helpMode = -1;
    v.menusMode = 0;
    v.top = -45;
    v.left = 15000;
    v.width = 6195;
    v.height = 3300;
    v.fontName = QStringLiteral("Liberation Serif");
    v.fontSize = 10.5;
    v.fontBold = true;
    v.fontItalic = false;
    v.backColor = qint32(0x80000005u);
    v.foreColor = 0x00FF00;

    const auto written = ficheSettingsToTexts(v);
    QStringList names;
    for (const auto &kv : written)
        names.append(kv.first);
    EXPECT_EQ(names, QStringList({"Fiche_top", "Fiche_Left", "Fiche_width", "Fiche_Height", "texte_FontName",
                                  "texte_FontSize", "texte_FontBold", "texte_FontItalic", "texte_Col_fond",
                                  "texte_Col_car", "Aide_Statut", "Menus_Visibles", "PicBar_Visible"}));
    // The positions follow the list of names just checked: 0 is Fiche_top, 5 texte_FontSize, 8
    // texte_Col_fond and 12 PicBar_Visible. The colour 0x80000005 is -2147483643 as a signed
    // number.
    EXPECT_EQ(written.at(0).second, QStringLiteral("-45"));
    EXPECT_EQ(written.at(5).second, QStringLiteral("10,5"));
    EXPECT_EQ(written.at(8).second, QStringLiteral("-2147483643"));
    EXPECT_EQ(written.at(12).second, QStringLiteral("0"));
    // The texts must go through readOrder first. Handed over in write order, the text of Fiche_top
    // would land in the place of a different key.
    EXPECT_EQ(ficheSettingsFromTexts(readOrder(written)), v);
}

TEST(FicheSettingsTexts, AnyModeThatIsOnIsWrittenAsTrue)
{
    FicheSettingsValues v;
    v.helpMode = 5;
    v.menusMode = 0;
    v.toolbarMode = -32768;
    const auto written = ficheSettingsToTexts(v);
    // Positions 10, 11 and 12 are Aide_Statut, Menus_Visibles and PicBar_Visible. Only on or off
    // is stored, so 5 and -32768 both become -1 and the number itself is lost.
    EXPECT_EQ(written.at(10).second, QStringLiteral("-1"));
    EXPECT_EQ(written.at(11).second, QStringLiteral("0"));
    EXPECT_EQ(written.at(12).second, QStringLiteral("-1"));
}
