// A whole note printed through the real printer, to a PDF read back.
#include "pdfsupport.h"
#include "windowsupport.h"

#include "platform/qtprinter.h"
#include "window/note/printing.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

using PrintToPdfTest = PdfTest;

TEST_F(PrintToPdfTest, NotePrintedToPdfReadsBackInOrder)
{
    // The whole page through printFiche, in a program state of its own.
    ScriptedPlatform platform(m_tmp.path());
    AppState app(platform, locateProgram(platform));
    platform.setPrinterFactory([](const QString &path) {
        return std::make_unique<QtPrinter>(path, QtPrinter::PdfNotice(), QtPrinter::Destination::Pdf);
    });
    auto *window = new Feuille1(app);
    window->setCaption(QStringLiteral("pinvelo 4"));
    window->setFicheText(QStringLiteral("Première ligne de la fiche\nDeuxième ligne"));

    printFiche(app, *window);
    delete window;

    const QString file = pdf(QStringLiteral("pinvelo 4.pdf"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(platform.messages().isEmpty());
    EXPECT_FALSE(platform.busyPointerShown());
    EXPECT_EQ(joined(nonEmptyLines(pdfText(file))),
              joined({"pinvelo 4", "mercredi, 17/01/2001", "Première ligne de la fiche", "Deuxième ligne"}));
    EXPECT_EQ(pdfPages(file), 1);
}

// The whole print, with the folder of the PDF's name in the way: the user is
// told, and the program is not ended.
TEST_F(PrintToPdfTest, NoteWhosePdfCannotBeWrittenIsReportedAndTheProgramGoesOn)
{
    ScriptedPlatform platform(m_tmp.path());
    AppState app(platform, locateProgram(platform));
    platform.setPrinterFactory([](const QString &path) {
        return std::make_unique<QtPrinter>(path, QtPrinter::PdfNotice(), QtPrinter::Destination::Pdf);
    });
    ASSERT_TRUE(QDir().mkdir(pdf(QStringLiteral("PINVL3.pdf"))));
    auto window = std::make_unique<Feuille1>(app);
    window->setCaption(QStringLiteral("pinvelo 1 - PINVL3.TXT"));
    window->setNoteFile(NoteFile::numbered(QStringLiteral("3")));
    window->setFicheText(QStringLiteral("texte modifié"));

    printFiche(app, *window);

    EXPECT_FALSE(platform.programEnded());
    ASSERT_EQ(platform.messages().size(), 1);
    const auto &m = platform.messages().first();
    EXPECT_EQ(m.prompt, QStringLiteral("La fiche n'a pas pu être enregistrée dans le fichier ")
                            + pdf(QStringLiteral("PINVL3.pdf")) + QStringLiteral(" : un dossier porte ce nom."));
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, QStringLiteral("pinvelo"));
    EXPECT_FALSE(platform.busyPointerShown());
    EXPECT_EQ(window->noteFile().tag(), QStringLiteral("3"));
    EXPECT_EQ(window->isDirty(), true);
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("PINVL3.TXT"))));
}

} // namespace
