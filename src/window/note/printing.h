#pragma once

#include <QColor>
#include <QString>

struct AppState;
class Feuille1;

// What goes on a note's printed page, as plain values: the caption and the
// text as the window holds them (CR LF line breaks; the page trims their
// spaces), the font and the colour of the text, and the PDF file the page
// goes to when there is no printer.
struct NotePage {
    QString caption;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
    QColor color;
    QString pdfPath;
};

// Prints a note as one document on the default printer: three empty lines,
// the caption centred, an empty line, a rule, the date centred, a rule, the
// text from the left edge and a last rule, in the note's font and colour. A
// line too long to print is reported and the page still ends; a page that
// cannot be written to its file (no printer installed) is reported with the
// file and the reason, and the program goes on; any other printing error of
// the text is reported and must end the program: false then, and the
// caller ends it, every note stored first.
bool printNotePage(AppState &app, const NotePage &page);

// The page of this window's note.
NotePage notePageOf(const AppState &app, const Feuille1 &window);

// Prints the note of this window (printNotePage of notePageOf). False after
// an unexpected printing error: the program must end, every note stored
// first, which is for the window's owner to do.
bool printFiche(AppState &app, Feuille1 &window);

// Where the page goes when there is no printer: a PDF in the program's
// folder named after the note's file (PINVL3.pdf), or after the window's
// caption ("pinvelo 4.pdf") for a note that has no number yet.
QString printPdfPath(const AppState &app, const Feuille1 &window);
