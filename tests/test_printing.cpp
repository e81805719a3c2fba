#include "windowsupport.h"

#include "platform/recordingprinter.h"
#include "window/printing.h"

#include <functional>
#include <vector>

namespace {

using Op = RecordingPrinter::Op;
using Setting = RecordingPrinter::Setting;

// The page as the printer saw it: every print and line with its position.
QStringList pageOf(const RecordingPrinter &printer)
{
    QStringList page;
    for (const Op &op : printer.ops()) {
        switch (op.kind) {
        case Op::PrintText:
            page << QStringLiteral("text %1,%2 [%3]").arg(op.x).arg(op.y).arg(op.text);
            break;
        case Op::Line:
            page << QStringLiteral("line %1,%2 %3,%4").arg(op.x).arg(op.y).arg(op.x2).arg(op.y2);
            break;
        case Op::EndDoc:
            page << QStringLiteral("end");
            break;
        case Op::Set:
            break;
        }
    }
    return page;
}

// The settings asked of the printer, in order, with whether each was taken.
QStringList settingsOf(const RecordingPrinter &printer)
{
    static const char *const names[] = {"scale", "name", "size", "bold", "italic", "colour"};
    QStringList out;
    for (const Op &op : printer.ops()) {
        if (op.kind == Op::Set)
            out << QStringLiteral("%1=%2%3").arg(QLatin1String(names[int(op.setting)]), op.text,
                                                op.accepted ? QString() : QStringLiteral(" refused"));
    }
    return out;
}

// A list as one readable text, for comparisons that show what differs.
std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral("\n|")).toStdString();
}

const QString kTooLong = QStringLiteral("Ligne trop longue dans le libellé : le libellé ne sera pas imprimé en entier.\r\n"
                                        "Il faut remettre en forme le libellé pour adapter la longeur du texte.");

} // namespace

// ---------------------------------------------------------------------------
// The page, through the recording printer and real note windows.

class PrintFicheTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        window = bareWindow();
        window->setCaption(QStringLiteral("pinvelo 4 - PINVL3.TXT"));
        window->setTag(QStringLiteral(" 3"));
        // The scripted clock reads Wednesday 17 January 2001.
        platform->setPrinterSetup([this](RecordingPrinter &p) {
            busyWhenOpened = platform->busyPointerShown();
            if (setup)
                setup(p);
        });
    }

    RecordingPrinter &printer() { return *platform->lastPrinter(); }

    Feuille1 *window = nullptr;
    std::function<void(RecordingPrinter &)> setup;
    bool busyWhenOpened = false;
};

struct PageCase {
    const char *name;
    double width;
    double charWidth;
    QString caption;
    QString text;
    QStringList page;
};

TEST_F(PrintFicheTest, PageLayoutAsPositions)
{
    const QString date = QStringLiteral("mercredi, 17/01/2001"); // 20 characters
    const QStringList head = {QStringLiteral("text 0,0 []"), QStringLiteral("text 0,12 []"),
                              QStringLiteral("text 0,24 []")};
    const std::vector<PageCase> cases = {
        {"two lines, caption and date centred by halves", 540, 6, QStringLiteral("pinvelo 4 - PINVL3.TXT"),
         QStringLiteral("Bonjour\nle monde"),
         head + QStringList{QStringLiteral("text 204,36 [pinvelo 4 - PINVL3.TXT]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 540,60"), QStringLiteral("text 210,60 [") + date + ']',
                            QStringLiteral("line 0,72 540,72"), QStringLiteral("text 0,72 [Bonjour\r\nle monde]"),
                            QStringLiteral("line 0,96 540,96"), QStringLiteral("end")}},
        {"empty note: rules 2 and 3 one line apart", 540, 6, QStringLiteral("pinvelo 4"), QStringLiteral("    "),
         head + QStringList{QStringLiteral("text 243,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 540,60"), QStringLiteral("text 210,60 [") + date + ']',
                            QStringLiteral("line 0,72 540,72"), QStringLiteral("text 0,72 []"),
                            QStringLiteral("line 0,84 540,84"), QStringLiteral("end")}},
        // W 541.5 rounds to 542 (half 271); 58.5 rounds to 58 (half 29); 130 gives 65.
        {"operands rounded half to even before halving", 541.5, 6.5, QStringLiteral("pinvelo 4"),
         QStringLiteral("x"),
         head + QStringList{QStringLiteral("text 242,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 541.5,60"), QStringLiteral("text 206,60 [") + date + ']',
                            QStringLiteral("line 0,72 541.5,72"), QStringLiteral("text 0,72 [x]"),
                            QStringLiteral("line 0,84 541.5,84"), QStringLiteral("end")}},
        {"caption and date wider than the page start left of it", 30, 6, QStringLiteral("pinvelo 4"),
         QStringLiteral("x"),
         head + QStringList{QStringLiteral("text -12,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 30,60"), QStringLiteral("text -45,60 [") + date + ']',
                            QStringLiteral("line 0,72 30,72"), QStringLiteral("text 0,72 [x]"),
                            QStringLiteral("line 0,84 30,84"), QStringLiteral("end")}},
        // Spaces only are trimmed: the leading line break prints an empty line.
        {"text and caption lose spaces only", 540, 6, QStringLiteral("  pinvelo 4  "),
         QStringLiteral("  \n\tdeux  \n trois  "),
         head + QStringList{QStringLiteral("text 243,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 540,60"), QStringLiteral("text 210,60 [") + date + ']',
                            QStringLiteral("line 0,72 540,72"), QStringLiteral("text 0,72 [\r\n\tdeux  \r\n trois]"),
                            QStringLiteral("line 0,108 540,108"), QStringLiteral("end")}},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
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

TEST_F(PrintFicheTest, FontAndColourFollowTheNoteText)
{
    window->setFicheText(QStringLiteral("texte"));
    ASSERT_TRUE(window->setFontName(QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(window->setFontSize(14));
    window->setFontBold(true);
    window->setFontItalic(true);
    window->setForeColor(0x0000FF); // 00BBGGRR: red

    printFiche(*app, *window);

    EXPECT_EQ(settingsOf(printer()),
              (QStringList{"scale=2", "name=DejaVu Serif", "size=14", "bold=true", "italic=true", "colour=#ff0000"}));
    for (const Op &op : printer().printed()) {
        EXPECT_EQ(op.fontName, QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(op.color, QColor(Qt::red));
    }
    ASSERT_EQ(printer().lines().size(), 3);
    for (const Op &op : printer().lines())
        EXPECT_EQ(op.color, QColor(Qt::red));
}

TEST_F(PrintFicheTest, SystemColourOfTheTextIsResolved)
{
    window->setFicheText(QStringLiteral("texte"));
    window->setForeColor(qint32(0x80000008u)); // the window-text colour
    printFiche(*app, *window);
    EXPECT_EQ(printer().foreColor(), QApplication::palette().color(QPalette::Text));
}

TEST_F(PrintFicheTest, RefusedSettingKeepsThePrinterValueAndTheRestFollow)
{
    window->setFicheText(QStringLiteral("texte"));
    ASSERT_TRUE(window->setFontName(QStringLiteral("Police Inconnue")));
    ASSERT_TRUE(window->setFontSize(14));
    window->setFontBold(true);
    window->setFontItalic(true);
    window->setForeColor(0x0000FF);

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
        EXPECT_EQ(p.fontSize(), c.settings[2].endsWith(QLatin1String("refused")) ? fresh.fontSize() : 14.0);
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

TEST_F(PrintFicheTest, LineTooLongWarnsThenFinishesThePage)
{
    window->setFicheText(QStringLiteral("une ligne\nbien trop longue"));
    setup = [](RecordingPrinter &p) { p.failPrintText(QStringLiteral("une ligne\r\nbien trop longue"), 6); };

    printFiche(*app, *window);

    ASSERT_EQ(platform->messages().size(), 1);
    const auto &m = platform->messages().first();
    EXPECT_EQ(m.prompt, kTooLong);
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, QStringLiteral("Erreur  6 - pinvelo"));
    EXPECT_FALSE(m.pointerWasBusy);
    // The third rule and the end of the document still come.
    const QStringList page = pageOf(printer());
    ASSERT_GE(page.size(), 3);
    EXPECT_EQ(joined(page.mid(page.size() - 3)),
              joined({"text 0,72 [une ligne\r\nbien trop longue]", "line 0,72 540,72", "end"}));
    EXPECT_EQ(printer().lines().size(), 3);
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_FALSE(platform->programEnded());
}

TEST_F(PrintFicheTest, OtherPrintingErrorEndsTheProgramWithoutTheLastRule)
{
    window->setFicheText(QStringLiteral("texte"));
    for (const int error : {482, 7}) {
        SCOPED_TRACE(error);
        setup = [error](RecordingPrinter &p) { p.failPrintText(QStringLiteral("texte"), error); };
        platform->clearMessages();

        printFiche(*app, *window);

        ASSERT_EQ(platform->messages().size(), 1);
        const auto &m = platform->messages().first();
        EXPECT_EQ(m.prompt, QStringLiteral("erreur non traitée : %1. arrêt de l'application").arg(error));
        EXPECT_EQ(m.style, 16);
        EXPECT_EQ(m.title, QStringLiteral("Erreur  %1 - pinvelo").arg(error));
        EXPECT_FALSE(m.pointerWasBusy);
        EXPECT_TRUE(platform->programEnded());
        EXPECT_EQ(printer().lines().size(), 2);
        EXPECT_FALSE(printer().ended());
        EXPECT_EQ(pageOf(printer()).last(), QStringLiteral("text 0,72 [texte]"));
    }
}

// No printer, and the PDF cannot be written: a warning names the file and
// the reason, and the program goes on with its notes as they were.
TEST_F(PrintFicheTest, PdfThatCannotBeWrittenWarnsAndTheProgramGoesOn)
{
    window->setFicheText(QStringLiteral("texte pas encore enregistré"));
    Feuille1 *other = bareWindow();
    other->setCaption(QStringLiteral("pinvelo 5"));
    other->setFicheText(QStringLiteral("une autre fiche"));
    setup = [](RecordingPrinter &p) {
        p.failEndDoc(Printer::OutputNotWritten);
        p.setOutputFailure(QStringLiteral("un dossier porte ce nom"));
    };

    printFiche(*app, *window);

    ASSERT_EQ(platform->messages().size(), 1);
    const auto &m = platform->messages().first();
    EXPECT_EQ(m.prompt, QStringLiteral("La fiche n'a pas pu être enregistrée dans le fichier ") + path("PINVL3.pdf")
                            + QStringLiteral(" : un dossier porte ce nom."));
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
    EXPECT_FALSE(m.pointerWasBusy);
    EXPECT_FALSE(platform->busyPointerShown());
    EXPECT_FALSE(platform->programEnded());
    // Every note as it was: nothing stored, nothing closed.
    EXPECT_EQ(app->windows.count(), 2);
    EXPECT_EQ(window->ficheText(), QStringLiteral("texte pas encore enregistré"));
    EXPECT_EQ(window->tag(), QStringLiteral(" 3"));
    EXPECT_EQ(window->dirtyTag(), QStringLiteral("True"));
    EXPECT_EQ(other->tag(), QString());
    EXPECT_EQ(other->dirtyTag(), QStringLiteral("True"));
    EXPECT_FALSE(exists(QStringLiteral("PINVL3.TXT")));
    EXPECT_FALSE(exists(QStringLiteral("PINVL1.TXT")));
    EXPECT_FALSE(exists(QStringLiteral("pinvelo.INI")));
}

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
        window->setTag(c.tag);
        window->setCaption(c.caption);
        printFiche(*app, *window);
        EXPECT_EQ(platform->printerPdfPaths().last(), path(c.file));
    }
}
