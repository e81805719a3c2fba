/*
 * Runs command-line PDF tools on a finished file and turns their output into text, an image or a
 * page count. Each call waits up to 30 seconds, and a tool that is missing, too slow or failing
 * gives a recognisable result: a message, a null image or -1.
 */
#include "pdfsupport.h"

#include <QProcess>
#include <QStandardPaths>

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QImage renderPage(const QString &path)
{
    // With -singlefile the tool adds no page number, so a.pdf is rendered into a.pdf-rendered.png
    // beside it.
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
    // Grey runs from 0 for black to 255 for white; the point must lie inside the image.
    return qGray(image.pixel(x, y)) < 200;
}

int pdfPages(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Dropping the six characters of the label leaves the padded number: "Pages:   3" gives 3.
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral("\n|")).toStdString();
}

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

void PdfTest::SetUp()
{
    ASSERT_TRUE(m_tmp.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
}
