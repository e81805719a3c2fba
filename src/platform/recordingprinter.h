#pragma once

#include "platform/printer.h"

#include <QHash>
#include <QList>
#include <QSet>

// The printer tests print through: it records every operation with its
// arguments and measures text with a fixed metric (every character the same
// width, every line the same height), so that a page can be checked as
// positions. It can be told to refuse a setting or to fail a print.
class RecordingPrinter : public Printer {
public:
    enum class Setting { ScaleMode, FontName, FontSize, FontBold, FontItalic, ForeColor };

    struct Op {
        enum Kind { Set, PrintText, Line, EndDoc };
        Kind kind = Set;
        Setting setting = Setting::ScaleMode; // Set: which one
        QString text;      // Set: the value asked for, as text; PrintText: the text
        bool accepted = true; // Set: whether it was taken
        double x = 0, y = 0;   // PrintText: where it starts; Line: the start point
        double x2 = 0, y2 = 0; // Line: the end point
        QColor color;      // PrintText, Line: the colour used
        QString fontName;  // PrintText: the font used
        int result = 0;    // PrintText, EndDoc: the error number answered
    };

    RecordingPrinter() = default;

    // ---- script ----
    static constexpr double kDefaultWidth = 540.0;
    void setPrintableWidth(double width) { m_width = width; }
    void setCharWidth(double width) { m_charWidth = width; }
    void setLineHeight(double height) { m_lineHeight = height; }
    // A refused value is answered false and not taken. refuse() refuses
    // every value of a setting, refuseFontName() only that one name.
    void refuse(Setting setting) { m_refused |= bit(setting); }
    void refuseFontName(const QString &name) { m_refusedNames.insert(name); }
    // Printing exactly this text answers the error number, prints nothing
    // and leaves the print position where it was.
    void failPrintText(const QString &text, int error) { m_failures.insert(text, error); }
    void failEndDoc(int error) { m_endDocError = error; }
    // What outputFailure() answers once endDoc has failed.
    void setOutputFailure(const QString &reason) { m_outputFailure = reason; }

    // ---- what happened ----
    const QList<Op> &ops() const { return m_ops; }
    QList<Op> printed() const;  // the PrintText operations
    QList<Op> lines() const;    // the Line operations
    bool ended() const { return m_endDocs > 0; }
    int endDocs() const { return m_endDocs; }
    double lineHeight() const { return m_lineHeight; }

    // ---- Printer ----
    bool setScaleMode(int mode) override;
    int scaleMode() const override { return m_scaleMode; }
    bool setFontName(const QString &name) override;
    QString fontName() const override { return m_fontName; }
    bool setFontSize(double points) override;
    double fontSize() const override { return m_fontSize; }
    bool setFontBold(bool bold) override;
    bool fontBold() const override { return m_bold; }
    bool setFontItalic(bool italic) override;
    bool fontItalic() const override { return m_italic; }
    bool setForeColor(const QColor &color) override;
    QColor foreColor() const override { return m_color; }

    double scaleWidth() const override { return m_width; }
    double textWidth(const QString &text) const override { return m_charWidth * double(text.size()); }

    double currentX() const override { return m_x; }
    void setCurrentX(double x) override { m_x = x; }
    double currentY() const override { return m_y; }
    void setCurrentY(double y) override { m_y = y; }

    int printText(const QString &text) override;
    void line(double x2, double y2) override;
    int endDoc() override;
    QString outputFailure() const override { return m_endDocs > 0 && m_endDocError != NoError ? m_outputFailure : QString(); }

private:
    static unsigned bit(Setting s) { return 1u << unsigned(s); }
    bool recordSet(Setting setting, const QString &value, bool refused);

    double m_width = kDefaultWidth;
    double m_charWidth = 6.0;
    double m_lineHeight = 12.0;
    unsigned m_refused = 0; // one bit per Setting
    QSet<QString> m_refusedNames;
    QHash<QString, int> m_failures;
    int m_endDocError = 0;
    QString m_outputFailure;

    int m_scaleMode = 0;
    QString m_fontName = QStringLiteral("Default");
    double m_fontSize = 10.0;
    bool m_bold = false;
    bool m_italic = false;
    QColor m_color = Qt::black;
    double m_x = 0.0;
    double m_y = 0.0;
    QList<Op> m_ops;
    int m_endDocs = 0;
};
