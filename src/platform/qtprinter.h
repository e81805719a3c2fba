#pragma once

#include "platform/printer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// The printer on the desktop: a QPainter on a QPrinter. It prints on the
// default printer without asking; with no printer installed it writes the
// page as a PDF file instead and, once the document is ended, tells where.
// The PDF is made in memory and written when the document ends, so that a
// file that cannot be written is a failure with its reason, and never a
// half-written file.
// Text is set letter by letter, without ligatures: a printed "fin" reads
// back from the PDF as the three letters typed, so the page can be searched.
class QtPrinter : public Printer {
public:
    enum class Destination {
        DefaultPrinterOrPdf, // the default printer, or the PDF when there is none
        Pdf,                 // always the PDF
    };
    // Called after endDoc with the path of the PDF written.
    using PdfNotice = std::function<void(const QString &pdfPath)>;

    explicit QtPrinter(const QString &pdfPath, PdfNotice notice = {},
                       Destination destination = Destination::DefaultPrinterOrPdf);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter &) = delete;
    QtPrinter &operator=(const QtPrinter &) = delete;

    // Whether the page goes to a PDF file rather than to a printer.
    bool writesPdf() const { return m_pdf; }

    bool setScaleMode(int mode) override;
    int scaleMode() const override { return 2; }
    bool setFontName(const QString &name) override;
    QString fontName() const override { return m_font.family(); }
    bool setFontSize(double points) override;
    double fontSize() const override { return m_font.pointSizeF(); }
    bool setFontBold(bool bold) override;
    bool fontBold() const override { return m_font.bold(); }
    bool setFontItalic(bool italic) override;
    bool fontItalic() const override { return m_font.italic(); }
    bool setForeColor(const QColor &color) override;
    QColor foreColor() const override { return m_color; }

    double scaleWidth() const override;
    double textWidth(const QString &text) const override;

    double currentX() const override { return m_x; }
    void setCurrentX(double x) override { m_x = x; }
    double currentY() const override { return m_y; }
    void setCurrentY(double y) override { m_y = y; }

    int printText(const QString &text) override;
    void line(double x2, double y2) override;
    int endDoc() override;
    QString outputFailure() const override { return m_outputFailure; }

private:
    double lineHeight() const { return m_metrics.lineSpacing() / m_pointPx; }
    void fontChanged();
    bool ensureStarted();
    void applyPainterState();
    int printLine(const QString &line);
    int drawPiece(const QString &piece);
    void openPdf(const QString &docName);
    int endPdf();

    std::unique_ptr<QPrinter> m_printer; // the printer, when there is one
    QBuffer m_pdfBytes;                  // the PDF, when there is none
    std::unique_ptr<QPdfWriter> m_pdfWriter;
    QPagedPaintDevice *m_device = nullptr; // whichever of the two
    QPainter m_painter; // after the devices: ended before they go
    QString m_pdfPath;
    PdfNotice m_notice;
    QString m_outputFailure;
    bool m_pdf = false;
    bool m_failed = false; // the page could not be started
    double m_pointPx = 1.0; // device pixels in one point
    QRect m_area;           // the printable area, in device pixels
    QFont m_font;
    QFontMetricsF m_metrics; // of m_font on the printer, in device pixels
    QColor m_color = Qt::black;
    double m_x = 0.0;
    double m_y = 0.0;
};
