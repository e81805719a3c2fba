#include "mountsandbox.h"
#include "windowsupport.h"

#include "platform/qtplatform.h"
#include "platform/qtprinter.h"
#include "window/note/printing.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

// The text of a PDF, line by line from the top of each page, as a reader
// that searches it gets it: a ligature would come out as one character.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF as an image, 2 pixels a point.
QImage renderPage(const QString &path)
{
    const QString prefix = path + QStringLiteral("-rendered");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, prefix});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

bool inked(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 200;
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// A list as one readable text, for comparisons that show what differs.
std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral("\n|")).toStdString();
}

// The non-empty lines of a text, each without surrounding blanks.
QStringList nonEmptyLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString t = line.simplified();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// The real printer, writing PDF files (there is no printer on the test machine).

class QtPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }
    QString pdf(const QString &name) const { return m_tmp.path() + QLatin1Char('/') + name; }

    std::unique_ptr<QtPrinter> openPdf(const QString &name)
    {
        auto p = std::make_unique<QtPrinter>(pdf(name), [this](const QString &path) { notices << path; },
                                             QtPrinter::Destination::Pdf);
        p->setScaleMode(2);
        EXPECT_TRUE(p->setFontName(QStringLiteral("DejaVu Sans")));
        EXPECT_TRUE(p->setFontSize(12));
        return p;
    }
    // The height of one line, as the printer moves down for an empty text.
    static double lineHeightOf(QtPrinter &p)
    {
        const double y = p.currentY();
        p.printText(QString());
        const double h = p.currentY() - y;
        p.setCurrentY(y);
        return h;
    }

    QTemporaryDir m_tmp;
    QStringList notices;
};

TEST_F(QtPrinterTest, NotePrintedToPdfReadsBackInOrder)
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

TEST_F(QtPrinterTest, PrintPositionMovesByLines)
{
    auto p = openPdf(QStringLiteral("lines.pdf"));
    const double h = lineHeightOf(*p);
    ASSERT_GT(h, 12.0 * 0.9); // a 12-point font takes at least about its size
    ASSERT_LT(h, 12.0 * 2.0);

    p->setCurrentX(100);
    EXPECT_EQ(p->printText(QString()), 0);
    EXPECT_EQ(p->currentX(), 0.0);
    EXPECT_DOUBLE_EQ(p->currentY(), h);

    p->setCurrentX(30);
    EXPECT_EQ(p->printText(QStringLiteral("un\r\ndeux\ntrois\r\rcinq")), 0);
    EXPECT_EQ(p->currentX(), 0.0);
    EXPECT_DOUBLE_EQ(p->currentY(), 6 * h);

    p->line(200, 300);
    EXPECT_EQ(p->currentX(), 200.0);
    EXPECT_EQ(p->currentY(), 300.0);
    EXPECT_EQ(p->endDoc(), 0);
    EXPECT_EQ(joined(nonEmptyLines(pdfText(pdf(QStringLiteral("lines.pdf"))))),
              joined({"un", "deux", "trois", "cinq"}));
}

TEST_F(QtPrinterTest, SettingsRefusedKeepTheirValue)
{
    auto p = openPdf(QStringLiteral("settings.pdf"));
    EXPECT_FALSE(p->setScaleMode(1));
    EXPECT_EQ(p->scaleMode(), 2);
    EXPECT_FALSE(p->setFontName(QStringLiteral("  ")));
    EXPECT_EQ(p->fontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(p->setFontSize(0));
    EXPECT_FALSE(p->setFontSize(-3));
    EXPECT_EQ(p->fontSize(), 12.0);
    EXPECT_FALSE(p->setForeColor(QColor()));
    EXPECT_TRUE(p->setForeColor(Qt::blue));
    EXPECT_EQ(p->foreColor(), QColor(Qt::blue));
    // A bigger font measures wider.
    const double narrow = p->textWidth(QStringLiteral("mesure"));
    ASSERT_TRUE(p->setFontSize(24));
    EXPECT_NEAR(p->textWidth(QStringLiteral("mesure")), 2 * narrow, narrow * 0.1);
}

TEST_F(QtPrinterTest, LongLineWrapsAtSpacesFromTheLeftEdge)
{
    auto p = openPdf(QStringLiteral("wrap.pdf"));
    const double width = p->scaleWidth();
    const double h = lineHeightOf(*p);
    QStringList words;
    for (int i = 0; p->textWidth(words.join(QLatin1Char(' '))) < 2.5 * width; ++i)
        words << QStringLiteral("mot%1").arg(i);
    const QString line = words.join(QLatin1Char(' '));

    // Leading spaces stay with the first piece.
    p->setCurrentX(0);
    EXPECT_EQ(p->printText(QStringLiteral("  ") + line + QStringLiteral("\ncourte")), 0);
    EXPECT_EQ(p->endDoc(), 0);

    const QStringList read = nonEmptyLines(pdfText(pdf(QStringLiteral("wrap.pdf"))));
    ASSERT_EQ(read.size(), 4); // three pieces, then the short line
    EXPECT_DOUBLE_EQ(p->currentY(), 4 * h);
    // Nothing lost, broken only at spaces, every piece within the page, and
    // every piece as full as it can be.
    EXPECT_EQ(read.mid(0, 3).join(QLatin1Char(' ')), line);
    EXPECT_EQ(read.last(), QStringLiteral("courte"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(p->textWidth(read[i]), width) << read[i].toStdString();
        if (i < 2) {
            const QString nextWord = read[i + 1].section(QLatin1Char(' '), 0, 0);
            EXPECT_GT(p->textWidth(read[i] + QLatin1Char(' ') + nextWord), width);
        }
    }
}

TEST_F(QtPrinterTest, WordWiderThanThePageStopsTheTextWithError6)
{
    auto p = openPdf(QStringLiteral("long.pdf"));
    const double width = p->scaleWidth();
    const double h = lineHeightOf(*p);
    QString word;
    while (p->textWidth(word) <= width)
        word += QStringLiteral("mmmmmmmmmm");

    EXPECT_EQ(p->printText(QStringLiteral("avant\ndébut ") + word + QStringLiteral(" fin\naprès")),
              Printer::LineTooLong);
    // The pieces before the word are printed; the print position is under them.
    EXPECT_EQ(p->currentX(), 0.0);
    EXPECT_DOUBLE_EQ(p->currentY(), 2 * h);
    EXPECT_EQ(p->printText(QStringLiteral("  ") + word), Printer::LineTooLong);
    EXPECT_DOUBLE_EQ(p->currentY(), 2 * h);
    EXPECT_EQ(p->endDoc(), 0);
    EXPECT_EQ(joined(nonEmptyLines(pdfText(pdf(QStringLiteral("long.pdf"))))), joined({"avant", "début"}));
}

TEST_F(QtPrinterTest, CentredLineLeftOfThePageIsCutNotWrapped)
{
    auto p = openPdf(QStringLiteral("cut.pdf"));
    const double width = p->scaleWidth();
    const double h = lineHeightOf(*p);
    QStringList words;
    while (p->textWidth(words.join(QLatin1Char(' '))) < 1.5 * width)
        words << QStringLiteral("large");
    const QString caption = words.join(QLatin1Char(' '));
    p->setCurrentY(3 * h);
    p->setCurrentX(-(p->textWidth(caption) - width) / 2);
    EXPECT_EQ(p->printText(caption), 0);
    EXPECT_DOUBLE_EQ(p->currentY(), 4 * h);
    p->line(width, p->currentY()); // marks the printable area's edges
    EXPECT_EQ(p->endDoc(), 0);
    const QString file = pdf(QStringLiteral("cut.pdf"));
    // One line only, not wrapped.
    const QStringList read = nonEmptyLines(pdfText(file));
    ASSERT_EQ(read.size(), 1);

    // No ink of the caption beyond the rule's ends: it is cut at both edges.
    const QImage page = renderPage(file);
    ASSERT_FALSE(page.isNull());
    int ruleRow = -1;
    int ruleInk = 0;
    for (int y = 0; y < page.height() / 2; ++y) {
        int ink = 0;
        for (int x = 0; x < page.width(); ++x)
            ink += inked(page, x, y) ? 1 : 0;
        if (ink > ruleInk) {
            ruleInk = ink;
            ruleRow = y;
        }
    }
    ASSERT_GT(ruleInk, page.width() / 2);
    int left = 0;
    while (!inked(page, left, ruleRow))
        ++left;
    int right = page.width() - 1;
    while (!inked(page, right, ruleRow))
        --right;
    int inside = 0;
    const int captionTop = qMax(0, ruleRow - int(2 * h * 2));
    for (int y = captionTop; y < ruleRow - 1; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!inked(page, x, y))
                continue;
            EXPECT_GE(x, left - 1) << "ink left of the printable area at " << x << "," << y;
            EXPECT_LE(x, right + 1) << "ink right of the printable area at " << x << "," << y;
            if (x < left - 1 || x > right + 1)
                return;
            ++inside;
        }
    }
    EXPECT_GT(inside, 0); // the caption itself is there
}

TEST_F(QtPrinterTest, TextPastTheBottomGoesOnANewPage)
{
    auto p = openPdf(QStringLiteral("pages.pdf"));
    const double h = lineHeightOf(*p);
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("ligne %1").arg(i);
    EXPECT_EQ(p->printText(lines.join(QLatin1Char('\n'))), 0);
    const double y = p->currentY();
    EXPECT_LT(y, 120 * h); // started again at the top
    EXPECT_GT(y, 0.0);
    EXPECT_EQ(p->endDoc(), 0);
    const QString file = pdf(QStringLiteral("pages.pdf"));
    EXPECT_GE(pdfPages(file), 2);
    EXPECT_EQ(joined(nonEmptyLines(pdfText(file))), joined(lines));
}

// What stands where the PDF should go: the page is printed in full, then
// the document's end answers that the file was not written, and why.
TEST_F(QtPrinterTest, PdfThatCannotBeWrittenIsAnOutputFailureWithItsReason)
{
    struct Case {
        const char *name;
        QString file;
        std::function<bool(const QString &)> prepare;
        QString reason;
    };
    const std::vector<Case> cases = {
        {"a missing folder", QStringLiteral("absent/page.pdf"), [](const QString &) { return true; },
         QStringLiteral("le dossier n'existe pas")},
        {"a folder of the PDF's name", QStringLiteral("PINVL3.pdf"), [](const QString &f) { return QDir().mkdir(f); },
         QStringLiteral("un dossier porte ce nom")},
        {"a fifo of the PDF's name", QStringLiteral("fifo.pdf"),
         [](const QString &f) { return ::mkfifo(QFile::encodeName(f).constData(), 0644) == 0; },
         QStringLiteral("un élément qui n'est pas un fichier porte ce nom")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = pdf(c.file);
        ASSERT_TRUE(c.prepare(file));
        const QFileInfo before(file);
        notices.clear();
        QtPrinter p(file, [this](const QString &path) { notices << path; }, QtPrinter::Destination::Pdf);
        EXPECT_EQ(p.printText(QStringLiteral("texte")), Printer::NoError);
        EXPECT_EQ(p.outputFailure(), QString());

        EXPECT_EQ(p.endDoc(), Printer::OutputNotWritten);
        EXPECT_EQ(p.outputFailure(), c.reason);
        EXPECT_TRUE(notices.isEmpty());
        // What stood there stays as it was.
        const QFileInfo after(file);
        EXPECT_EQ(after.exists(), before.exists());
        EXPECT_EQ(after.isDir(), before.isDir());
        if (after.isDir()) {
            EXPECT_TRUE(QDir(file).isEmpty());
        }
    }
}

namespace {

// The read-only folder and the full disk are made for real in a private
// mount namespace (CI runs as root, which permission bits do not stop).
// The child prints and answers with one of these.
enum PdfChild {
    PdfChildOk = 0,
    PdfChildPrintFailed,
    PdfChildEndDocAnsweredOther,
    PdfChildWrongReason,
    PdfChildFileLeft,
    PdfChildOldFileChanged,
};

// Prints the lines to a PDF at `file`, expecting the end of the document to
// fail for `reason`, and the file to hold `oldBytes` after (none: no file).
int printExpectingFailure(const QString &file, const QStringList &lines, const QString &reason,
                          const QByteArray &oldBytes)
{
    QtPrinter p(file, QtPrinter::PdfNotice(), QtPrinter::Destination::Pdf);
    p.setScaleMode(2);
    if (p.printText(lines.join(QLatin1Char('\n'))) != Printer::NoError)
        return PdfChildPrintFailed;
    if (p.endDoc() != Printer::OutputNotWritten)
        return PdfChildEndDocAnsweredOther;
    if (p.outputFailure() != reason)
        return PdfChildWrongReason;
    QFile f(file);
    if (oldBytes.isNull())
        return f.exists() ? PdfChildFileLeft : PdfChildOk;
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != oldBytes)
        return PdfChildOldFileChanged;
    return PdfChildOk;
}

} // namespace

TEST_F(QtPrinterTest, PdfInAReadOnlyFolderIsAnOutputFailure)
{
    const QString file = pdf(QStringLiteral("PINVL3.pdf"));
    const QByteArray old = "an older print";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    QString why;
    const int code = MountSandbox::runInReadOnlyBind(
        m_tmp.path(),
        [&] { return printExpectingFailure(file, {QStringLiteral("texte")}, QStringLiteral("le dossier est en lecture seule"), old); },
        &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, PdfChildOk);
}

TEST_F(QtPrinterTest, PdfOnAFullDiskIsAnOutputFailureAndLeavesNoFile)
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("ligne %1 : àâçéèêëîïôùûü ÀÂÇÉÈÊ 0123456789 %2").arg(i).arg(i * 7919);
    // The disk holds less than half of what the page takes.
    const QString whole = pdf(QStringLiteral("whole.pdf"));
    {
        QtPrinter p(whole, QtPrinter::PdfNotice(), QtPrinter::Destination::Pdf);
        ASSERT_EQ(p.printText(lines.join(QLatin1Char('\n'))), Printer::NoError);
        ASSERT_EQ(p.endDoc(), Printer::NoError);
    }
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 3 * 4096);
    const QString disk = pdf(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkdir(disk));
    QString why;
    const int code = MountSandbox::runInTinyTmpfs(
        disk, size / 2,
        [&] {
            return printExpectingFailure(disk + QStringLiteral("/PINVL3.pdf"), lines, QStringLiteral("le disque est plein"),
                                         QByteArray());
        },
        &why);
    if (code == MountSandbox::NotPossible)
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(code, PdfChildOk);
}

// The whole print, with the folder of the PDF's name in the way: the user is
// told, and the program is not ended.
TEST_F(QtPrinterTest, NoteWhosePdfCannotBeWrittenIsReportedAndTheProgramGoesOn)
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

// A printed note can be searched: letters that a font would join into one
// ligature glyph come back from the PDF as the letters typed.
TEST_F(QtPrinterTest, PrintedTextReadsBackAsTypedWithoutLigatures)
{
    const QString typed = QStringLiteral("fin afflux effet flou office fjord");
    for (const QString &font : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"), QStringLiteral("P052")}) {
        SCOPED_TRACE(font.toStdString());
        const QString file = pdf(font + QStringLiteral(".pdf"));
        {
            QtPrinter p(file, QtPrinter::PdfNotice(), QtPrinter::Destination::Pdf);
            p.setScaleMode(2);
            ASSERT_TRUE(p.setFontName(font));
            ASSERT_TRUE(p.setFontSize(12));
            ASSERT_EQ(p.printText(typed), Printer::NoError);
            ASSERT_EQ(p.endDoc(), Printer::NoError);
        }
        const QString read = pdfText(file);
        EXPECT_EQ(joined(nonEmptyLines(read)), joined({typed}));
        for (const QChar c : read)
            EXPECT_FALSE(c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06) << "ligature U+" << std::hex << unsigned(c.unicode());
    }
}

TEST_F(QtPrinterTest, EndDocTellsWhereThePdfWent)
{
    auto p = openPdf(QStringLiteral("notice.pdf"));
    p->printText(QStringLiteral("texte"));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(p->endDoc(), 0);
    EXPECT_EQ(notices, QStringList{pdf(QStringLiteral("notice.pdf"))});
}

// The desktop platform with no printer installed: the page goes to the PDF
// and a message box names it.
TEST_F(QtPrinterTest, DesktopPlatformWithoutPrinterWritesPdfAndSaysWhere)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here";
    QtPlatform desktop;
    const QString file = pdf(QStringLiteral("PINVL3.pdf"));
    std::unique_ptr<Printer> printer = desktop.openPrinter(file);
    ASSERT_TRUE(printer);
    ASSERT_EQ(printer->printText(QStringLiteral("Bonjour")), 0);

    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                text = box->text();
                title = box->windowTitle();
                icon = box->icon();
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    closer.start();
    EXPECT_EQ(printer->endDoc(), 0);
    closer.stop();

    EXPECT_EQ(text, QStringLiteral("La fiche a été enregistrée dans le fichier ") + file + QLatin1Char('.'));
    EXPECT_EQ(title, desktop.executableBaseName());
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(joined(nonEmptyLines(pdfText(file))), joined({"Bonjour"}));
}
