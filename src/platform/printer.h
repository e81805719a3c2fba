#pragma once

#include <QColor>
#include <QString>

// The page a note is printed on. Positions and widths are in points (1/72
// inch) from the top left corner of the printable area, x to the right and
// y downward; a position left of or above that area is allowed and what
// falls outside is cut.
class Printer {
public:
    // Error numbers printText and endDoc answer with.
    static constexpr int NoError = 0;
    static constexpr int LineTooLong = 6;   // a word wider than the page
    static constexpr int PrinterError = 482; // the page could not be started or sent
    // The document could not be written to the file it goes to (no printer
    // installed): endDoc answers it, and outputFailure() says why.
    static constexpr int OutputNotWritten = 75;

    virtual ~Printer() = default;

    // 2 (points) is the only scale there is; any other mode is refused.
    virtual bool setScaleMode(int mode) = 0;
    virtual int scaleMode() const = 0;

    // Each setter answers whether the printer took the value; a refused
    // value leaves the previous one in place.
    virtual bool setFontName(const QString &name) = 0;
    virtual QString fontName() const = 0;
    virtual bool setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual bool setFontBold(bool bold) = 0;
    virtual bool fontBold() const = 0;
    virtual bool setFontItalic(bool italic) = 0;
    virtual bool fontItalic() const = 0;
    // The colour of the text and of the lines.
    virtual bool setForeColor(const QColor &color) = 0;
    virtual QColor foreColor() const = 0;

    // The width of the printable area.
    virtual double scaleWidth() const = 0;
    // The width of a text in the current font.
    virtual double textWidth(const QString &text) const = 0;

    // The print position.
    virtual double currentX() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentY(double y) = 0;

    // Writes the text with its top left corner at the print position, then
    // x goes back to 0 and y moves down one line of the current font. Each
    // line break starts a new line at x = 0; an empty text only moves down.
    // A line wider than the page wraps at spaces, the further pieces from
    // the left edge; a word wider than the page stops the text there and
    // answers LineTooLong. A line that would run past the bottom goes to a
    // new page. Answers an error number, NoError when all was printed.
    virtual int printText(const QString &text) = 0;

    // Draws a line from the print position to (x2, y2) in the foreground
    // colour with the default width; the print position becomes (x2, y2).
    virtual void line(double x2, double y2) = 0;

    // Ends the document and sends it. Answers an error number.
    virtual int endDoc() = 0;

    // Once endDoc has answered OutputNotWritten: why the file could not be
    // written, in words for the user ("un dossier porte ce nom"). Empty
    // otherwise.
    virtual QString outputFailure() const = 0;
};
