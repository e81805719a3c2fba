#pragma once

#include <QString>

struct AppState;
class Feuille1;

// Prints the note of this window as one document on the default printer:
// three empty lines, the caption centred, an empty line, a rule, the date
// centred, a rule, the text from the left edge and a last rule, in the font
// and colour of the note's text. A line too long to print is reported and
// the page still ends; a page that cannot be written to its file (no
// printer installed) is reported with the file and the reason, and the
// program goes on; any other printing error of the text is reported and ends
// the program.
void printFiche(AppState &app, Feuille1 &window);

// Where the page goes when there is no printer: a PDF in the program's
// folder named after the note's file ("PINVL3.pdf"), or after the window's
// caption ("pinvelo 4.pdf") for a note that has no number yet.
QString printPdfPath(const AppState &app, const Feuille1 &window);
