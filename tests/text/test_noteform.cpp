#include "text/codepage.h"
#include "text/noteform.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// How a note text read from its file became the blocks a text area shows,
// in two passes: every CR LF turned into LF first when the text holds a
// CR CR LF, then plainBlocksOf. The one pass must give the same text.
QString twoPassBlocks(const QString &text)
{
    QString lines = text;
    if (text.contains(QLatin1String("\r\r\n")))
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return plainBlocksOf(lines);
}

void expectAsTwoPasses(const QString &text)
{
    SCOPED_TRACE(text.toUtf8().toHex(' ').toStdString());
    qsizetype ends = -1;
    const QString plain = plainBlocksOfNoteText(text, &ends);
    const QString expected = twoPassBlocks(text);
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(ends, expected.count(QLatin1Char('\n')));
}

QString u(const char16_t *text)
{
    return QString::fromUtf16(text);
}

TEST(NoteForm, OnePassGivesTheBlocksOfTheTwoPasses)
{
    const QList<QString> texts = {
        QString(),                      // an empty file
        u(u"une ligne"),                // a last line without CR LF
        u(u"a\r\nb\r\n"),               // CR LF, and one at the end
        u(u"a\rb"),                     // a lone CR
        u(u"\r"),
        u(u"a\nb\n"),                   // a lone LF
        u(u"\n\r"),                     // LF CR: two ends
        u(u"a\r\r\nb"),                 // CR CR LF: a CR, then one end
        u(u"\r\r\r\n"),
        u(u"\r\r\n\n"),
        u(u"\r\r\n\r\r\n"),
        u(u"\r\n\r\n\r\n"),
        u(u"\r\r"),
        u(u"x\u2028y\u2029z"),          // the line separator stays, the paragraph one ends
        u(u"\uFDD0a\uFDD1"),            // the frame marks end a block
        u(u"\u00A0\u000B\u000C\t"),     // no-break space, vertical tab, form feed, tab stay
    };
    for (const QString &text : texts)
        expectAsTwoPasses(text);
}

// Every byte a note file may hold, decoded as a note is: the bytes 0x80 to
// 0x9F (the C1 controls and the code page's letters), CR and LF among them.
TEST(NoteForm, OnePassGivesTheBlocksOfEveryDecodedByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    expectAsTwoPasses(CodePage::decodeNote(all));
    QByteArray high;
    for (int b = 0x80; b <= 0x9F; ++b)
        high += QByteArray(1, char(b)) + "\r\n" + QByteArray(1, char(b)) + "\r\r\n";
    expectAsTwoPasses(CodePage::decodeNote(high));
}

// Every text of up to seven characters from the line ends and a letter: all
// the ways line ends follow one another.
TEST(NoteForm, OnePassGivesTheBlocksOfEveryShortMixOfLineEnds)
{
    const char16_t alphabet[] = {u'a', u'\r', u'\n', 0x2029, 0x2028};
    constexpr int kinds = 5;
    for (int length = 0; length <= 7; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= kinds;
        for (int n = 0; n < combinations; ++n) {
            QString text;
            for (int i = 0, rest = n; i < length; ++i, rest /= kinds)
                text += QChar(alphabet[rest % kinds]);
            const QString plain = plainBlocksOfNoteText(text);
            if (plain != twoPassBlocks(text)) {
                expectAsTwoPasses(text);
                return;
            }
        }
    }
}

// A note of megabytes, as the benchmark opens one, and its store: the blocks
// come back as the same note text.
TEST(NoteForm, ALargeNoteGivesItsBlocksAndBack)
{
    QString line;
    for (int i = 0; i < 98; ++i)
        line += QChar(u'a' + i % 26);
    line += QChar(0x20AC);
    QString text;
    for (int i = 0; i < 30000; ++i)
        text += line + (i % 1000 == 7 ? QStringLiteral("\r\r\n") : QStringLiteral("\r\n"));
    text += line;
    expectAsTwoPasses(text);
    EXPECT_EQ(noteTextOfPlainBlocks(plainBlocksOfNoteText(text)), noteTextOfPlainBlocks(twoPassBlocks(text)));
}

} // namespace
