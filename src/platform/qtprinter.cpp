#include "platform/qtprinter.h"

#include "platform/outputfile.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// A text's lines: CR LF, LF and CR each end one.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

bool hasNonSpace(QStringView text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return true;
    }
    return false;
}

// The width of the rules: thin, but one that every printer shows.
constexpr double kLineWidthPoints = 0.5;

} // namespace

QtPrinter::QtPrinter(const QString &pdfPath, PdfNotice notice, Destination destination)
    : m_pdfPath(pdfPath), m_notice(std::move(notice)), m_metrics(m_font)
{
    // Shaping would join "fi" into one ligature glyph, which a reader of the
    // PDF takes for one character; scripts that need shaping still get it.
    m_font.setStyleStrategy(QFont::PreferNoShaping);
    const QString docName = QFileInfo(pdfPath).completeBaseName();
    int resolution = 0;
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
    if (destination == Destination::DefaultPrinterOrPdf && !installed.isNull()) {
        m_printer = std::make_unique<QPrinter>(installed, QPrinter::HighResolution);
        m_printer->setDocName(docName);
        m_device = m_printer.get();
        resolution = m_printer->resolution();
    } else {
        openPdf(docName);
        m_device = m_pdfWriter.get();
        resolution = m_pdfWriter->resolution();
    }
    m_pointPx = resolution / 72.0;
    m_area = m_device->pageLayout().paintRectPixels(resolution);
    fontChanged();
}

QtPrinter::~QtPrinter()
{
    // A document never ended (its printing stopped on an error) is closed
    // in memory only: no file is written for it.
    if (m_painter.isActive())
        m_painter.end();
}

void QtPrinter::openPdf(const QString &docName)
{
    m_pdf = true;
    // The page, the margins and the resolution of the desktop's own PDF
    // printer, so that the page looks as it would on paper.
    QPrinter desktopPdf(QPrinter::HighResolution);
    desktopPdf.setOutputFormat(QPrinter::PdfFormat);
    m_pdfBytes.open(QIODevice::WriteOnly);
    m_pdfWriter = std::make_unique<QPdfWriter>(&m_pdfBytes);
    m_pdfWriter->setResolution(desktopPdf.resolution());
    m_pdfWriter->setPageLayout(desktopPdf.pageLayout());
    m_pdfWriter->setCreator(QStringLiteral("Pinvelo"));
    m_pdfWriter->setTitle(docName);
}

bool QtPrinter::setScaleMode(int mode)
{
    return mode == 2;
}

bool QtPrinter::setFontName(const QString &name)
{
    // Any family the desktop can stand in for is taken, as the note's own
    // text area takes it, so that the page looks like the note.
    if (name.trimmed().isEmpty())
        return false;
    m_font.setFamily(name);
    fontChanged();
    return true;
}

bool QtPrinter::setFontSize(double points)
{
    if (!(points > 0.0 && points <= 1000.0))
        return false;
    m_font.setPointSizeF(points);
    fontChanged();
    return true;
}

bool QtPrinter::setFontBold(bool bold)
{
    m_font.setBold(bold);
    fontChanged();
    return true;
}

bool QtPrinter::setFontItalic(bool italic)
{
    m_font.setItalic(italic);
    fontChanged();
    return true;
}

bool QtPrinter::setForeColor(const QColor &color)
{
    if (!color.isValid())
        return false;
    m_color = color;
    applyPainterState();
    return true;
}

double QtPrinter::scaleWidth() const
{
    return m_area.width() / m_pointPx;
}

double QtPrinter::textWidth(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / m_pointPx;
}

void QtPrinter::fontChanged()
{
    // Measured on the printer itself: its resolution, not the screen's.
    m_metrics = QFontMetricsF(m_font, m_device);
    applyPainterState();
}

bool QtPrinter::ensureStarted()
{
    if (m_painter.isActive())
        return true;
    if (m_failed)
        return false;
    if (!m_painter.begin(m_device)) {
        m_failed = true;
        return false;
    }
    applyPainterState();
    return true;
}

void QtPrinter::applyPainterState()
{
    if (!m_painter.isActive())
        return;
    m_painter.setFont(m_font);
    QPen pen(m_color);
    pen.setWidthF(kLineWidthPoints * m_pointPx);
    m_painter.setPen(pen);
    // What lies outside the printable area is cut, not drawn in the margin.
    m_painter.setClipRect(QRect(QPoint(0, 0), m_area.size()));
}

int QtPrinter::printText(const QString &text)
{
    if (!ensureStarted())
        return PrinterError;
    const QStringList lines = splitLines(text);
    for (const QString &line : lines) {
        const int error = printLine(line);
        if (error != NoError)
            return error;
    }
    return NoError;
}

int QtPrinter::printLine(const QString &line)
{
    if (line.isEmpty()) {
        m_x = 0.0;
        m_y += lineHeight();
        return NoError;
    }
    // Only a line that starts at the left edge wraps: a line placed left of
    // it (centred and wider than the page) is printed as it stands and cut.
    const double width = scaleWidth();
    if (std::fabs(m_x) >= 0.5 || textWidth(line) <= width)
        return drawPiece(line);

    QStringView rest(line);
    while (!rest.isEmpty()) {
        // Word by word, each with the spaces before it, while the run still
        // fits: summing the words keeps a long line linear; the piece chosen
        // is measured whole before it is printed.
        QList<qsizetype> breaks; // ends of runs of whole words that fit
        double run = 0.0;
        bool seenWord = false;
        bool overflow = false;
        qsizetype from = 0; // where the current word and the spaces before it start
        qsizetype next = 0; // where to look for the space that ends it
        for (;;) {
            const qsizetype space = rest.indexOf(QLatin1Char(' '), next);
            const qsizetype to = space < 0 ? rest.size() : space;
            const QStringView word = rest.mid(from, to - from);
            seenWord = seenWord || hasNonSpace(word);
            run += textWidth(word.toString());
            if (run > width) {
                overflow = true;
                break;
            }
            if (space < 0)
                break;
            if (seenWord)
                breaks.append(space);
            from = space;
            next = space + 1;
        }
        if (!overflow && textWidth(rest.toString()) <= width)
            return drawPiece(rest.toString());
        while (!breaks.isEmpty() && textWidth(rest.left(breaks.last()).toString()) > width)
            breaks.removeLast();
        if (breaks.isEmpty()) {
            // One word is wider than the page: the text stops here, and the
            // print position stays under what was printed.
            m_x = 0.0;
            return LineTooLong;
        }
        const int error = drawPiece(rest.left(breaks.last()).toString());
        if (error != NoError)
            return error;
        rest = rest.mid(breaks.last());
        while (!rest.isEmpty() && rest.front() == QLatin1Char(' '))
            rest = rest.mid(1);
    }
    return NoError;
}

int QtPrinter::drawPiece(const QString &piece)
{
    const double height = lineHeight();
    if (m_y > 0.0 && m_y + height > m_area.height() / m_pointPx) {
        if (!m_device->newPage())
            return PrinterError;
        m_y = 0.0;
        applyPainterState();
    }
    m_painter.drawText(QPointF(m_x * m_pointPx, m_y * m_pointPx + m_metrics.ascent()), piece);
    m_x = 0.0;
    m_y += height;
    return NoError;
}

void QtPrinter::line(double x2, double y2)
{
    if (ensureStarted())
        m_painter.drawLine(QPointF(m_x * m_pointPx, m_y * m_pointPx), QPointF(x2 * m_pointPx, y2 * m_pointPx));
    m_x = x2;
    m_y = y2;
}

int QtPrinter::endDoc()
{
    if (!ensureStarted())
        return PrinterError;
    if (m_pdf)
        return endPdf();
    const bool sent = m_painter.end();
    if (!sent || m_printer->printerState() == QPrinter::Error)
        return PrinterError;
    return NoError;
}

int QtPrinter::endPdf()
{
    if (!m_painter.end())
        return PrinterError;
    if (!writeOutputFile(m_pdfPath, m_pdfBytes.data(), &m_outputFailure))
        return OutputNotWritten;
    if (m_notice)
        m_notice(m_pdfPath);
    return NoError;
}
