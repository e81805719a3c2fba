#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

// Reading back the PDF files the real printer writes (there is no printer on
// the test machine), for the printer's own tests and for those that print a
// whole note through it.

// The text of a PDF, line by line from the top of each page, as a reader
// that searches it gets it: a ligature would come out as one character.
QString pdfText(const QString &path);
// The first page of a PDF as an image, 2 pixels a point.
QImage renderPage(const QString &path);
bool inked(const QImage &image, int x, int y);
// The number of pages; -1 when it cannot be told.
int pdfPages(const QString &path);
// A list as one readable text, for comparisons that show what differs.
std::string joined(const QStringList &list);
// The non-empty lines of a text, each without surrounding blanks.
QStringList nonEmptyLines(const QString &text);

// A temporary folder for the PDF files; skips when the reader is missing.
class PdfTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString pdf(const QString &name) const { return m_tmp.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_tmp;
};
