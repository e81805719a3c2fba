/*
 * Prints notes on a recording printer and compares what it took down (text, rules, settings, end
 * of document) with the expected page, along with the messages shown and the pointer's state. One
 * fixture starts from real note windows, whose values notePageOf() gathers into a NotePage; the
 * other fills a NotePage by hand and calls printNotePage() with no window at all. Both hook the
 * printer's opening, so a test puts its page width, refusals or failures in setup before it
 * prints, and reads printer() afterwards. Messages pile up on the shared platform, which is why
 * the loops that count them clear them before each print.
 */
#include "pagesupport.h"
#include "windowsupport.h"

#include "platform/recordingprinter.h"
#include "window/commands/notecommands.h"
#include "window/note/printing.h"

#include <QDir>

#include <functional>
#include <vector>

namespace {

using Op = RecordingPrinter::Op;
using Setting = RecordingPrinter::Setting;
using namespace pagesupport;

} // namespace

// ---------------------------------------------------------------------------
// The page, through the recording printer and real note windows.

class PrintFicheTest : public WindowFixture {
protected:
    // The base fixture is set up first because the window and the platform are used right after.
    // The hook installed here stays for the whole test and reads setup anew at each print, so a
    // test may change setup between two prints.
    void SetUp() override
    {
        WindowFixture::SetUp();
        window = bareWindow();
        window->setCaption(QStringLiteral("pinvelo 4 - PINVL3.TXT"));
        // The number goes in with its leading space and comes back that way from tag(), while the
        // PDF's name drops it: " 3" gives PINVL3.pdf.
        window->setNoteFile(NoteFile::numbered(QStringLiteral(" 3")));
        // The scripted clock reads Wednesday 17 January 2001.
        platform->setPrinterSetup([this](RecordingPrinter &p) {
            // The pointer has to be sampled here, while the printer is being opened: once printing
            // returns it is back to normal, and a look at it then could not tell whether it had
            // ever been busy.
            busyWhenOpened = platform->busyPointerShown();
            // A test that leaves setup empty prints with the printer as it comes; calling an empty
            // std::function would throw.
            if (setup)
                setup(p);
        });
    }

    // Has a value to give once something has been printed, so call it after the print, and again
    // after the next one to look at that page.
    RecordingPrinter &printer() { return *platform->lastPrinter(); }

    Feuille1 *window = nullptr;
    // Stays in place until a test replaces it, so it also applies to later prints in the same
    // test.
    std::function<void(RecordingPrinter &)> setup;
    // Written by the hook at each opening, so it tells about the latest print.
    bool busyWhenOpened = false;
};

// Each case must give its exact page and also a quiet run: no message, no end of the program, and
// a pointer that was busy at the opening and is normal again at the end.
TEST_F(PrintFicheTest, PageLayoutAsPositions)
{
    // Kept in a local that outlives the loop, because setup holds a reference to the current case.
    const std::vector<PageCase> cases = pageCases();
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The case is captured by reference, which holds because the print that runs this lambda
        // happens in the same pass and the next pass replaces it.
        setup = [&c](RecordingPrinter &p) {
            p.setPrintableWidth(c.width);
            p.setCharWidth(c.charWidth);
        };
        window->setCaption(c.caption);
        window->setFicheText(c.text);
        platform->clearMessages();

        printFiche(*app, *window);

        EXPECT_EQ(joined(pageOf(printer())), joined(c.page));
        EXPECT_EQ(printer().scaleMode(), 2);
        EXPECT_TRUE(busyWhenOpened);
        EXPECT_FALSE(platform->busyPointerShown());
        EXPECT_TRUE(platform->messages().isEmpty());
        EXPECT_FALSE(platform->programEnded());
    }
}

// The note's look must reach the printer before anything is printed: every text and rule recorded
// carries the font or colour in force at that moment, so a setting made too late would show on the
// first of them.
TEST_F(PrintFicheTest, FontAndColourFollowTheNoteText)
{
    window->setFicheText(QStringLiteral("texte"));
    ASSERT_TRUE(window->look().setFontName(QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(window->look().setFontSize(14));
    window->look().setFontBold(true);
    window->look().setFontItalic(true);
    window->look().setForeColor(0x0000FF); // 00BBGGRR: red

    printFiche(*app, *window);

    // The order counts as well as the values, since the whole list is compared. The colour
    // 0x0000FF has its low byte full, which is red, and so comes out as #ff0000.
    EXPECT_EQ(settingsOf(printer()),
              (QStringList{"scale=2", "name=DejaVu Serif", "size=14", "bold=true", "italic=true", "colour=#ff0000"}));
    for (const Op &op : printer().printed()) {
        EXPECT_EQ(op.fontName, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(op.color, QColor(Qt::red));
    }
    // The count is asserted first, as the loop below would pass without checking anything if no
    // rule had been drawn.
    ASSERT_EQ(printer().lines().size(), 3);
    for (const Op &op : printer().lines())
        EXPECT_EQ(op.color, QColor(Qt::red));
}

TEST_F(PrintFicheTest, SystemColourOfTheTextIsResolved)
{
    window->setFicheText(QStringLiteral("texte"));
    // As a qint32 this is the negative number -2147483640. Taken as plain blue, green and red
    // bytes it would give a nearly black red of 8; the palette's text colour is expected instead.
    window->look().setForeColor(qint32(0x80000008u)); // the window-text colour
    printFiche(*app, *window);
    EXPECT_EQ(printer().foreColor(), QApplication::palette().color(QPalette::Text));
}

// One setting is refused per case and the five others must still be made, in the same order,
// followed by a whole page and no message.
TEST_F(PrintFicheTest, RefusedSettingKeepsThePrinterValueAndTheRestFollow)
{
    window->setFicheText(QStringLiteral("texte"));
    ASSERT_TRUE(window->look().setFontName(QStringLiteral("Police Inconnue")));
    ASSERT_TRUE(window->look().setFontSize(14));
    window->look().setFontBold(true);
    window->look().setFontItalic(true);
    window->look().setForeColor(0x0000FF);

    // The strings in settings also drive the checks below: index 1 is the font name, 2 the size, 3
    // bold and 5 the colour, so an entry added to the list or moved in it shifts those checks.
    struct Case {
        const char *name;
        std::function<void(RecordingPrinter &)> refuse;
        QStringList settings;
    };
    const std::vector<Case> cases = {
        {"font name", [](RecordingPrinter &p) { p.refuseFontName(QStringLiteral("Police Inconnue")); },
         {"scale=2", "name=Police Inconnue refused", "size=14", "bold=true", "italic=true", "colour=#ff0000"}},
        {"font size", [](RecordingPrinter &p) { p.refuse(Setting::FontSize); },
         {"scale=2", "name=Police Inconnue", "size=14 refused", "bold=true", "italic=true", "colour=#ff0000"}},
        {"bold", [](RecordingPrinter &p) { p.refuse(Setting::FontBold); },
         {"scale=2", "name=Police Inconnue", "size=14", "bold=true refused", "italic=true", "colour=#ff0000"}},
        {"colour", [](RecordingPrinter &p) { p.refuse(Setting::ForeColor); },
         {"scale=2", "name=Police Inconnue", "size=14", "bold=true", "italic=true", "colour=#ff0000 refused"}},
    };
    // A printer nobody has touched supplies the values expected after a refusal, so the printer's
    // defaults are not written down a second time here.
    const RecordingPrinter fresh;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setup = c.refuse;
        printFiche(*app, *window);
        RecordingPrinter &p = printer();
        EXPECT_EQ(joined(settingsOf(p)), joined(c.settings));
        // The refused one keeps the printer's own value, the others follow.
        EXPECT_EQ(p.fontName(), c.settings[1].endsWith(QLatin1String("refused")) ? fresh.fontName()
                                                                                  : QStringLiteral("Police Inconnue"));
        // In the "font size" case settings[2] is "size=14 refused", so the fresh printer's size is
        // expected; in the other three cases it is "size=14" and 14.0 is expected.
        EXPECT_EQ(p.fontSize(), c.settings[2].endsWith(QLatin1String("refused")) ? fresh.fontSize() : 14.0);
        // A refused bold is expected to read false, which relies on the printer's own value being
        // not bold.
        EXPECT_EQ(p.fontBold(), !c.settings[3].endsWith(QLatin1String("refused")));
        EXPECT_EQ(p.foreColor(), c.settings[5].endsWith(QLatin1String("refused")) ? fresh.foreColor()
                                                                                   : QColor(Qt::red));
        // The page is printed whole all the same.
        EXPECT_EQ(p.printed().size(), 7);
        EXPECT_EQ(p.lines().size(), 3);
        EXPECT_EQ(p.endDocs(), 1);
        EXPECT_TRUE(platform->messages().isEmpty());
    }
}

// A text too long is a warning, not an end: the user is told, then the page gets its closing rule
// and the document is ended as usual.
TEST_F(PrintFicheTest, LineTooLongWarnsThenFinishesThePage)
{
    window->setFicheText(QStringLiteral("une ligne\nbien trop longue"));
    // The text to fail on is written with CR LF because the page holds it so, although the note
    // was given a bare line feed.
    setup = [](RecordingPrinter &p) { p.failPrintText(QStringLiteral("une ligne\r\nbien trop longue"), 6); };

    printFiche(*app, *window);

    ASSERT_EQ(platform->messages().size(), 1);
    const auto &m = platform->messages().first();
    EXPECT_EQ(m.prompt, kTooLong);
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, QStringLiteral("Erreur  6 - pinvelo"));
    // Records the pointer as it was when the message came up: it must be normal before the user is
    // asked to answer.
    EXPECT_FALSE(m.pointerWasBusy);
    // The third rule and the end of the document still come.
    const QStringList page = pageOf(printer());
    // Without three entries the start computed for mid() would be negative, so the test stops here
    // first.
    ASSERT_GE(page.size(), 3);
    // The text that failed is still on record, and the closing rule lies at 72, the height where
    // that text began: a failed print does not move the position down.
    EXPECT_EQ(joined(page.mid(page.size() - 3)),
              joined({"text 0,72 [une ligne\r\nbien trop longue]", "line 0,72 540,72", "end"}));
    EXPECT_EQ(printer().lines().size(), 3);
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_FALSE(platform->programEnded());
}

TEST_F(PrintFicheTest, OtherPrintingErrorEndsTheProgramWithoutTheLastRule)
{
    window->setFicheText(QStringLiteral("texte"));
    // 482 is the value of Printer::PrinterError and 7 is a code with no name in these tests; both
    // get the message for an unhandled error, with their own number in it.
    for (const int error : {482, 7}) {
        SCOPED_TRACE(error);
        // Captured by value: the loop's variable is gone at the end of the pass, while setup lives
        // on in the fixture.
        setup = [error](RecordingPrinter &p) { p.failPrintText(QStringLiteral("texte"), error); };
        platform->clearMessages();

        // Goes through the window's command rather than printFiche(), so the test covers the route
        // that leads from the error to the end of the program.
        NoteCommands::of(*window)->run(Command::PrintFiche);

        ASSERT_EQ(platform->messages().size(), 1);
        const auto &m = platform->messages().first();
        EXPECT_EQ(m.prompt, QStringLiteral("erreur non traitée : %1. arrêt de l'application").arg(error));
        EXPECT_EQ(m.style, 16);
        EXPECT_EQ(m.title, QStringLiteral("Erreur  %1 - pinvelo").arg(error));
        EXPECT_FALSE(m.pointerWasBusy);
        EXPECT_TRUE(platform->programEnded());
        // Two rules stand above the text and the third would follow it, so a count of 2 shows that
        // printing stopped at the text. The document is left without its end too.
        EXPECT_EQ(printer().lines().size(), 2);
        EXPECT_FALSE(printer().ended());
        EXPECT_EQ(pageOf(printer()).last(), QStringLiteral("text 0,72 [texte]"));
    }
}

// A printing error that ends the program: the note's owner has every note
// stored first; a note window of no collection ends the program at once.
struct PrintingEndCase {
    // Becomes the end of the test's name, where GoogleTest accepts letters, digits and underscores
    // and needs each name to be different.
    const char *name;
    bool owned;
    bool otherStored;
};

// The fixture already descends from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PrintingEndTest : public PrintFicheTest, public testing::WithParamInterface<PrintingEndCase> {};

TEST_P(PrintingEndTest, PrintingErrorThatEndsTheProgramStoresTheNotesOfTheOwner)
{
    // The window that prints is the one that decides: bareWindow() belongs to the collection,
    // strayWindow() to none. The other note is in the collection in both cases.
    Feuille1 *note = GetParam().owned ? bareWindow() : strayWindow();
    note->setFicheText(QStringLiteral("texte"));
    Feuille1 *other = bareWindow();
    other->setFicheText(QStringLiteral("une autre fiche"));
    // Unsaved text with no file yet, so finding it on disk afterwards means that the end of the
    // program stored it.
    other->setDirty(true);
    setup = [](RecordingPrinter &p) { p.failPrintText(QStringLiteral("texte"), 482); };

    NoteCommands::of(*note)->run(Command::PrintFiche);

    EXPECT_TRUE(platform->programEnded());
    bool stored = false;
    // The other note has no number beforehand, so the name of its file is not known here: each
    // note file in the folder is searched for its text. That text is plain ASCII, which keeps the
    // search independent of the encoding.
    for (const QString &name : QDir(dir()).entryList({QStringLiteral("PINVL*.TXT")}))
        stored = stored || readBytes(name).contains("une autre fiche");
    EXPECT_EQ(stored, GetParam().otherStored);
}

INSTANTIATE_TEST_SUITE_P(Owners, PrintingEndTest,
                         testing::Values(PrintingEndCase{"owned", true, true}, PrintingEndCase{"ownerless", false, false}),
                         [](const testing::TestParamInfo<PrintingEndCase> &info) { return std::string(info.param.name); });

// No printer, and the PDF cannot be written: a warning names the file and
// the reason, and the program goes on with its notes as they were.
TEST_F(PrintFicheTest, PdfThatCannotBeWrittenWarnsAndTheProgramGoesOn)
{
    window->setFicheText(QStringLiteral("texte pas encore enregistré"));
    Feuille1 *other = bareWindow();
    other->setCaption(QStringLiteral("pinvelo 5"));
    other->setFicheText(QStringLiteral("une autre fiche"));
    // The failure comes at the end of the document, after the page has been laid out; the code and
    // the reason shown to the user are set separately.
    setup = [](RecordingPrinter &p) {
        p.failEndDoc(Printer::OutputNotWritten);
        p.setOutputFailure(QStringLiteral("un dossier porte ce nom"));
    };

    printFiche(*app, *window);

    ASSERT_EQ(platform->messages().size(), 1);
    const auto &m = platform->messages().first();
    // The path comes from the note's number, the reason from the printer, and the final full stop
    // is added by the message, so the reason is given without one.
    EXPECT_EQ(m.prompt, QStringLiteral("La fiche n'a pas pu être enregistrée dans le fichier ") + path("PINVL3.pdf")
                            + QStringLiteral(" : un dossier porte ce nom."));
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
    EXPECT_FALSE(m.pointerWasBusy);
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_FALSE(platform->programEnded());
    // Every note as it was: nothing stored, nothing closed.
    EXPECT_EQ(notes->windows().count(), 2);
    EXPECT_EQ(window->ficheText(), QStringLiteral("texte pas encore enregistré"));
    EXPECT_EQ(window->noteFile().tag(), QStringLiteral(" 3"));
    EXPECT_EQ(window->isDirty(), true);
    // Still without a number: storing the note would have given it a file, and the checks for
    // PINVL1.TXT and the settings file below confirm that nothing was written.
    EXPECT_EQ(other->noteFile().tag(), QString());
    EXPECT_EQ(other->isDirty(), true);
    EXPECT_FALSE(exists(QStringLiteral("PINVL3.TXT")));
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT")));
    EXPECT_FALSE(exists(QStringLiteral("pinvelo.INI")));
}

// A note with a file number takes its PDF name from that number and ignores the caption; a note
// without one falls back on the caption, with the spaces around it trimmed, so " pinvelo 5 " gives
// "pinvelo 5.pdf".
TEST_F(PrintFicheTest, PdfIsNamedAfterTheNoteFileOrTheCaption)
{
    struct Case {
        QString tag;
        QString caption;
        QString file;
    };
    const std::vector<Case> cases = {
        {QStringLiteral(" 3"), QStringLiteral("pinvelo 4 - PINVL3.TXT"), QStringLiteral("PINVL3.pdf")},
        {QStringLiteral("12"), QStringLiteral("pinvelo 1 - PINVL12.TXT"), QStringLiteral("PINVL12.pdf")},
        {QString(), QStringLiteral("pinvelo 4"), QStringLiteral("pinvelo 4.pdf")},
        {QString(), QStringLiteral(" pinvelo 5 "), QStringLiteral("pinvelo 5.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // An empty tag stands for a note without a file, which brings the caption into play.
        window->setNoteFile(NoteFile::fromTag(c.tag));
        window->setCaption(c.caption);
        printFiche(*app, *window);
        // The paths of earlier prints stay in the list, so the last one belongs to this case.
        EXPECT_EQ(platform->printerPdfPaths().last(), path(c.file));
    }
}

// Checks the hand-over from window to page without printing: the line breaks become CR LF, the
// colour becomes a real QColor and the PDF path is already worked out.
TEST_F(PrintFicheTest, PageTakesTheWindowsValues)
{
    window->setCaption(QStringLiteral("pinvelo 4 - PINVL3.TXT"));
    window->setFicheText(QStringLiteral("une\nfiche"));
    ASSERT_TRUE(window->look().setFontName(QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(window->look().setFontSize(14));
    window->look().setFontBold(true);
    // Bold and italic differ on purpose, so that swapping the two would be noticed.
    window->look().setFontItalic(false);

    struct Case {
        const char *name;
        qint32 foreColor;
        QColor color;
    };
    const std::vector<Case> cases = {
        {"colour as 00BBGGRR", 0x0000FF, QColor(Qt::red)},
        {"system colour resolved", qint32(0x80000008u), QApplication::palette().color(QPalette::Text)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->look().setForeColor(c.foreColor);
        // The page is a copy of the window's values at this moment, so it is made again after each
        // change of colour.
        const NotePage page = notePageOf(*app, *window);
        EXPECT_EQ(page.caption, QStringLiteral("pinvelo 4 - PINVL3.TXT"));
        EXPECT_EQ(page.text, QStringLiteral("une\r\nfiche"));
        EXPECT_EQ(page.fontName, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(page.fontSize, 14.0);
        EXPECT_TRUE(page.fontBold);
        EXPECT_FALSE(page.fontItalic);
        EXPECT_EQ(page.color, c.color);
        EXPECT_EQ(page.pdfPath, path(QStringLiteral("PINVL3.pdf")));
    }
}

// ---------------------------------------------------------------------------
// The page from a note's values alone: no window is made.

class PrintNotePageTest : public AppFixture {
protected:
    // Fills in a page that prints without trouble, so that each test changes just the fields it is
    // about. Bold and italic are left at their defaults.
    void SetUp() override
    {
        AppFixture::SetUp();
        page.caption = QStringLiteral("pinvelo 4 - PINVL3.TXT");
        page.text = QStringLiteral("texte");
        page.fontName = QStringLiteral("DejaVu Serif");
        page.fontSize = 14;
        page.color = QColor(Qt::red);
        page.pdfPath = path(QStringLiteral("PINVL3.pdf"));
        platform->setPrinterSetup([this](RecordingPrinter &p) {
            busyWhenOpened = platform->busyPointerShown();
            if (setup)
                setup(p);
        });
    }

    RecordingPrinter &printer() { return *platform->lastPrinter(); }

    // Shared by the whole test: what one case changes is still there for the next, so a loop must
    // set every field its cases differ in.
    NotePage page;
    std::function<void(RecordingPrinter &)> setup;
    bool busyWhenOpened = false;
};

// Uses the same cases as the window test, which holds both routes to the same pages. The line
// breaks are converted by hand here, as no window is there to do it.
TEST_F(PrintNotePageTest, PageLayoutAsPositions)
{
    for (const PageCase &c : pageCases()) {
        SCOPED_TRACE(c.name);
        setup = [&c](RecordingPrinter &p) {
            p.setPrintableWidth(c.width);
            p.setCharWidth(c.charWidth);
        };
        page.caption = c.caption;
        // A window's text holds CR LF line breaks.
        page.text = QString(c.text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        platform->clearMessages();

        // The result tells whether the program may go on; true is expected after a page printed
        // normally.
        EXPECT_TRUE(printNotePage(*app, page)) << "printing goes on";

        EXPECT_EQ(joined(pageOf(printer())), joined(c.page));
        EXPECT_EQ(printer().scaleMode(), 2);
        EXPECT_EQ(platform->printerPdfPaths().last(), page.pdfPath);
        EXPECT_TRUE(busyWhenOpened);
        EXPECT_FALSE(platform->busyPointerShown());
        EXPECT_TRUE(platform->messages().isEmpty());
    }
}

// The page's colour is already a QColor, so no byte order is involved: green 128 is 80 in
// hexadecimal and gives #008000. The size of 9.5 shows that fractions reach the printer unrounded.
TEST_F(PrintNotePageTest, FontAndColourAreThePagesOwn)
{
    struct Case {
        QString fontName;
        double fontSize;
        bool bold;
        bool italic;
        QColor color;
        QStringList settings;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("DejaVu Serif"), 14, true, true, QColor(Qt::red),
         {"scale=2", "name=DejaVu Serif", "size=14", "bold=true", "italic=true", "colour=#ff0000"}},
        {QStringLiteral("DejaVu Sans Mono"), 9.5, false, false, QColor(0, 128, 0),
         {"scale=2", "name=DejaVu Sans Mono", "size=9.5", "bold=false", "italic=false", "colour=#008000"}},
        // An empty name is refused by the printer; the rest still follow.
        {QString(), 11, false, true, QColor(Qt::blue),
         {"scale=2", "name= refused", "size=11", "bold=false", "italic=true", "colour=#0000ff"}},
    };
    const RecordingPrinter fresh;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fontName.toStdString());
        page.fontName = c.fontName;
        page.fontSize = c.fontSize;
        page.fontBold = c.bold;
        page.fontItalic = c.italic;
        page.color = c.color;

        printNotePage(*app, page);

        EXPECT_EQ(joined(settingsOf(printer())), joined(c.settings));
        // The refused empty name leaves the printer's own font in use, so that is what the printed
        // text must carry.
        const QString usedName = c.fontName.isEmpty() ? fresh.fontName() : c.fontName;
        for (const Op &op : printer().printed()) {
            EXPECT_EQ(op.fontName, usedName);
            EXPECT_EQ(op.color, c.color);
        }
        ASSERT_EQ(printer().lines().size(), 3);
        for (const Op &op : printer().lines())
            EXPECT_EQ(op.color, c.color);
    }
}

// The error code decides everything that follows: a line too long warns and finishes the page,
// while the other codes stop right after the text and make the function return false.
TEST_F(PrintNotePageTest, TextThatCannotBePrintedWhole)
{
    struct Case {
        int error;
        QString prompt;
        int style;
        bool ended;      // printing must end the program
        QStringList tail; // the last of the page: no last rule and no end when it ended
    };
    // For the errors that end the program the last three entries reach back to the date and the
    // second rule, because nothing follows the text that failed.
    const std::vector<Case> cases = {
        {Printer::LineTooLong, kTooLong, 48, false, {"text 0,72 [texte]", "line 0,72 540,72", "end"}},
        {Printer::PrinterError, QStringLiteral("erreur non traitée : 482. arrêt de l'application"), 16, true,
         {"text 210,60 [mercredi, 17/01/2001]", "line 0,72 540,72", "text 0,72 [texte]"}},
        {7, QStringLiteral("erreur non traitée : 7. arrêt de l'application"), 16, true,
         {"text 210,60 [mercredi, 17/01/2001]", "line 0,72 540,72", "text 0,72 [texte]"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        setup = [&c](RecordingPrinter &p) { p.failPrintText(QStringLiteral("texte"), c.error); };
        platform->clearMessages();

        // printNotePage() shows the message itself but leaves the ending of the program to its
        // caller, which learns of it through this result.
        const bool goesOn = printNotePage(*app, page);

        ASSERT_EQ(platform->messages().size(), 1);
        const auto &m = platform->messages().first();
        EXPECT_EQ(m.prompt, c.prompt);
        EXPECT_EQ(m.style, c.style);
        EXPECT_EQ(m.title, QStringLiteral("Erreur  %1 - pinvelo").arg(c.error));
        EXPECT_FALSE(m.pointerWasBusy);
        EXPECT_EQ(goesOn, !c.ended) << "the caller ends the program";
        EXPECT_EQ(printer().ended(), !c.ended);
        const QStringList printed = pageOf(printer());
        ASSERT_GE(printed.size(), 3);
        EXPECT_EQ(joined(printed.mid(printed.size() - 3)), joined(c.tail));
        EXPECT_FALSE(platform->busyPointerShown());
    }
}

// Two paths and two reasons, so that neither could be a fixed text in the message. Unlike a
// printer error, an output that cannot be written still returns true.
TEST_F(PrintNotePageTest, OutputNotWrittenNamesThePagesFileAndGoesOn)
{
    struct Case {
        QString pdfPath;
        QString reason;
    };
    const std::vector<Case> cases = {
        {path(QStringLiteral("PINVL3.pdf")), QStringLiteral("un dossier porte ce nom")},
        {path(QStringLiteral("pinvelo 4.pdf")), QStringLiteral("le disque est plein")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pdfPath.toStdString());
        page.pdfPath = c.pdfPath;
        setup = [&c](RecordingPrinter &p) {
            p.failEndDoc(Printer::OutputNotWritten);
            p.setOutputFailure(c.reason);
        };
        platform->clearMessages();

        EXPECT_TRUE(printNotePage(*app, page)) << "the program goes on";

        EXPECT_EQ(platform->printerPdfPaths().last(), c.pdfPath);
        ASSERT_EQ(platform->messages().size(), 1);
        const auto &m = platform->messages().first();
        EXPECT_EQ(m.prompt, QStringLiteral("La fiche n'a pas pu être enregistrée dans le fichier ") + c.pdfPath
                                + QStringLiteral(" : ") + c.reason + QLatin1Char('.'));
        EXPECT_EQ(m.style, 48);
        EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
        EXPECT_FALSE(m.pointerWasBusy);
        EXPECT_FALSE(platform->busyPointerShown());
        // All three rules are there: the page was complete before its output failed.
        EXPECT_EQ(printer().lines().size(), 3);
    }
}
