#pragma once

#include "platform/recordingprinter.h"

#include <QStringList>

#include <string>
#include <vector>

// A printed note's page as the recording printer saw it, for the tests of
// printing, with the pages both a note window and a note's values print.
namespace pagesupport {

using Op = RecordingPrinter::Op;

// The page as the printer saw it: every print and line with its position.
inline QStringList pageOf(const RecordingPrinter &printer)
{
    QStringList page;
    for (const Op &op : printer.ops()) {
        switch (op.kind) {
        case Op::PrintText:
            page << QStringLiteral("text %1,%2 [%3]").arg(op.x).arg(op.y).arg(op.text);
            break;
        case Op::Line:
            page << QStringLiteral("line %1,%2 %3,%4").arg(op.x).arg(op.y).arg(op.x2).arg(op.y2);
            break;
        case Op::EndDoc:
            page << QStringLiteral("end");
            break;
        case Op::Set:
            break;
        }
    }
    return page;
}

// The settings asked of the printer, in order, with whether each was taken.
inline QStringList settingsOf(const RecordingPrinter &printer)
{
    static const char *const names[] = {"scale", "name", "size", "bold", "italic", "colour"};
    QStringList out;
    for (const Op &op : printer.ops()) {
        if (op.kind == Op::Set)
            out << QStringLiteral("%1=%2%3").arg(QLatin1String(names[int(op.setting)]), op.text,
                                                op.accepted ? QString() : QStringLiteral(" refused"));
    }
    return out;
}

// A list as one readable text, for comparisons that show what differs.
inline std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral("\n|")).toStdString();
}

// The warning of a line too long to print.
inline const QString kTooLong =
    QStringLiteral("Ligne trop longue dans le libellé : le libellé ne sera pas imprimé en entier.\r\n"
                   "Il faut remettre en forme le libellé pour adapter la longeur du texte.");

struct PageCase {
    const char *name;
    double width;
    double charWidth;
    QString caption;
    QString text;
    QStringList page;
};

// Pages by printable width and character width; the scripted clock reads
// Wednesday 17 January 2001.
inline std::vector<PageCase> pageCases()
{
    const QString date = QStringLiteral("mercredi, 17/01/2001"); // 20 characters
    const QStringList head = {QStringLiteral("text 0,0 []"), QStringLiteral("text 0,12 []"),
                              QStringLiteral("text 0,24 []")};
    return {
        {"two lines, caption and date centred by halves", 540, 6, QStringLiteral("pinvelo 4 - PINVL3.TXT"),
         QStringLiteral("Bonjour\nle monde"),
         head + QStringList{QStringLiteral("text 204,36 [pinvelo 4 - PINVL3.TXT]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 540,60"), QStringLiteral("text 210,60 [") + date + ']',
                            QStringLiteral("line 0,72 540,72"), QStringLiteral("text 0,72 [Bonjour\r\nle monde]"),
                            QStringLiteral("line 0,96 540,96"), QStringLiteral("end")}},
        {"empty note: rules 2 and 3 one line apart", 540, 6, QStringLiteral("pinvelo 4"), QStringLiteral("    "),
         head + QStringList{QStringLiteral("text 243,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 540,60"), QStringLiteral("text 210,60 [") + date + ']',
                            QStringLiteral("line 0,72 540,72"), QStringLiteral("text 0,72 []"),
                            QStringLiteral("line 0,84 540,84"), QStringLiteral("end")}},
        // W 541.5 rounds to 542 (half 271); 58.5 rounds to 58 (half 29); 130 gives 65.
        {"operands rounded half to even before halving", 541.5, 6.5, QStringLiteral("pinvelo 4"),
         QStringLiteral("x"),
         head + QStringList{QStringLiteral("text 242,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 541.5,60"), QStringLiteral("text 206,60 [") + date + ']',
                            QStringLiteral("line 0,72 541.5,72"), QStringLiteral("text 0,72 [x]"),
                            QStringLiteral("line 0,84 541.5,84"), QStringLiteral("end")}},
        {"caption and date wider than the page start left of it", 30, 6, QStringLiteral("pinvelo 4"),
         QStringLiteral("x"),
         head + QStringList{QStringLiteral("text -12,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 30,60"), QStringLiteral("text -45,60 [") + date + ']',
                            QStringLiteral("line 0,72 30,72"), QStringLiteral("text 0,72 [x]"),
                            QStringLiteral("line 0,84 30,84"), QStringLiteral("end")}},
        // Spaces only are trimmed: the leading line break prints an empty line.
        {"text and caption lose spaces only", 540, 6, QStringLiteral("  pinvelo 4  "),
         QStringLiteral("  \n\tdeux  \n trois  "),
         head + QStringList{QStringLiteral("text 243,36 [pinvelo 4]"), QStringLiteral("text 0,48 []"),
                            QStringLiteral("line 0,60 540,60"), QStringLiteral("text 210,60 [") + date + ']',
                            QStringLiteral("line 0,72 540,72"), QStringLiteral("text 0,72 [\r\n\tdeux  \r\n trois]"),
                            QStringLiteral("line 0,108 540,108"), QStringLiteral("end")}},
    };
}

} // namespace pagesupport
