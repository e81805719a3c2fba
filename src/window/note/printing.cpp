#include "window/note/printing.h"

#include "text/textrules.h"


#include "platform/platform.h"
#include "platform/printer.h"
#include "shell/appstate.h"
#include "text/dates.h"
#include "text/numbers.h"
#include "window/note/colors.h"
#include "window/note/feuille1.h"

namespace {

// Sets x so that the text lies in the middle of the page; it may start left
// of the printable area when it is wider.
void centre(Printer &printer, double pageWidth, const QString &text)
{
    printer.setCurrentX(double(Numbers::intDiv(pageWidth, 2) - Numbers::intDiv(printer.textWidth(text), 2)));
}

// A rule from the print position across the page, at the current height.
void rule(Printer &printer)
{
    const double width = printer.scaleWidth();
    const double y = printer.currentY();
    printer.line(width, y);
}

// The page could not be written to its file. That is a file that failed,
// like a note that could not be stored, not a reason to stop: the user is
// told which file and why, and every note stays as it was.
void warnNotWritten(AppState &app, const QString &pdfPath, const Printer &printer)
{
    app.platform.setDefaultPointer();
    app.platform.messageBox(QStringLiteral("La fiche n'a pas pu être enregistrée dans le fichier ") + pdfPath
                                + QStringLiteral(" : ") + printer.outputFailure() + QLatin1Char('.'),
                            MsgBox::StyleExclamation, app.place.baseName());
}

// The top of the page: three empty lines, the caption centred, an empty
// line, a rule, the date centred and a rule.
void printHeading(Printer &printer, const QString &caption, const QString &date)
{
    const double pageWidth = printer.scaleWidth();
    for (int i = 0; i < 3; ++i)
        printer.printText(QString());
    centre(printer, pageWidth, caption);
    printer.printText(caption);
    printer.printText(QString());
    rule(printer);
    centre(printer, pageWidth, date);
    printer.printText(date);
    rule(printer);
}

// The note's font and the colour of its text. Each copy on its own: a value
// the printer will not take leaves its own, and the rest still follow the
// note.
void takeLooks(Printer &printer, const NotePage &page)
{
    printer.setFontName(page.fontName);
    printer.setFontSize(page.fontSize);
    printer.setFontBold(page.fontBold);
    printer.setFontItalic(page.fontItalic);
    printer.setForeColor(page.color);
}

// Tells the user why the text could not be printed whole. A line too long
// only loses its end: answers true, the page is finished. Any other error
// ends the program: answers false.
bool reportTextError(AppState &app, int error)
{
    Platform &platform = app.platform;
    const QString title = QStringLiteral("Erreur  ") + QString::number(error) + QStringLiteral(" - ") + app.place.baseName();
    platform.setDefaultPointer();
    if (error == Printer::LineTooLong) {
        platform.messageBox(
            QStringLiteral("Ligne trop longue dans le libellé : le libellé ne sera pas imprimé en entier.")
                + QStringLiteral("\r\n")
                + QStringLiteral("Il faut remettre en forme le libellé pour adapter la longeur du texte."),
            MsgBox::StyleExclamation, title);
        return true;
    }
    platform.messageBox(QStringLiteral("erreur non traitée : ") + QString::number(error)
                            + QStringLiteral(". arrêt de l'application"),
                        MsgBox::StyleCritical, title);
    return false;
}

} // namespace

QString printPdfPath(const AppState &app, const Feuille1 &window)
{
    const NoteFile file = window.noteFile();
    QString name;
    if (TextRules::isAllDigits(file.number().trimmed()))
        name = NoteFile::numbered(file.number().trimmed()).stem();
    else
        name = window.caption().trimmed();
    if (name.isEmpty())
        name = app.place.baseName();
    return app.place.folder() + name + QStringLiteral(".pdf");
}

NotePage notePageOf(const AppState &app, const Feuille1 &window)
{
    NotePage page;
    page.caption = window.caption();
    page.text = window.ficheText();
    page.fontName = window.look().fontName();
    page.fontSize = window.look().fontSize();
    page.fontBold = window.look().fontBold();
    page.fontItalic = window.look().fontItalic();
    page.color = Colors::resolve(window.look().foreColor());
    page.pdfPath = printPdfPath(app, window);
    return page;
}

bool printFiche(AppState &app, Feuille1 &window)
{
    return printNotePage(app, notePageOf(app, window));
}

bool printNotePage(AppState &app, const NotePage &page)
{
    Platform &platform = app.platform;
    platform.setBusyPointer();
    const std::unique_ptr<Printer> printer = platform.openPrinter(page.pdfPath);

    printer->setScaleMode(2);
    takeLooks(*printer, page);

    printHeading(*printer, TextRules::trimSpaces(page.caption), Dates::longDate(platform.now().date()));

    printer->setCurrentX(0);
    const int error = printer->printText(TextRules::trimSpaces(page.text));
    if (error != Printer::NoError && !reportTextError(app, error))
        return false;

    rule(*printer);
    if (printer->endDoc() == Printer::OutputNotWritten) {
        warnNotWritten(app, page.pdfPath, *printer);
        return true;
    }
    platform.setDefaultPointer();
    return true;
}
