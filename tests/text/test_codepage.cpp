#include "text/codepage.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const QByteArray kMark = QByteArrayLiteral("\xEF\xBB\xBF");

TEST(CodePage, EveryByteRoundTripsToADistinctCharacter)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = CodePage::decode(all);
    ASSERT_EQ(text.size(), 256);
    QSet<char16_t> seen;
    for (QChar c : text)
        seen.insert(c.unicode());
    EXPECT_EQ(seen.size(), 256);

    QByteArray back;
    ASSERT_TRUE(CodePage::encode(text, &back));
    EXPECT_EQ(back, all);
    EXPECT_TRUE(CodePage::canEncode(text));
}

struct ByteChar {
    unsigned char byte;
    char16_t ch;
};

TEST(CodePage, MapsTheWindows1252Table)
{
    const ByteChar table[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x82, 0x201A},
        {0x83, 0x0192}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8E, 0x017D},
        {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014},
        {0x99, 0x2122}, {0x9C, 0x0153}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9},
        {0xFF, 0x00FF},
        // The five bytes the code page leaves unassigned keep their C1 control.
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const ByteChar &row : table) {
        SCOPED_TRACE(row.byte);
        const QString text = CodePage::decode(QByteArray(1, char(row.byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), row.ch);
        QByteArray back;
        ASSERT_TRUE(CodePage::encode(QString(QChar(row.ch)), &back));
        EXPECT_EQ(back, QByteArray(1, char(row.byte)));
    }
}

TEST(CodePage, RefusesCharactersWithoutAByte)
{
    const QString refused[] = {
        QString(QChar(0x0080)), // a C1 control whose byte is the euro sign
        QString(QChar(0x009F)),
        QStringLiteral("ő"),
        QStringLiteral("Ω"),
        QStringLiteral("x\U0001F600"), // outside the BMP
        QString(QChar(0xFEFF)),
    };
    for (const QString &text : refused) {
        SCOPED_TRACE(text.toStdString());
        QByteArray out;
        EXPECT_FALSE(CodePage::encode(QStringLiteral("abc") + text, &out));
        EXPECT_FALSE(CodePage::canEncode(QStringLiteral("abc") + text));
    }
}

TEST(CodePage, NoteInWindows1252WhenTheTextAllowsIt)
{
    EXPECT_EQ(CodePage::encodeNote(QStringLiteral("Thé à 5 € – « oui »\r\n")),
              QByteArray("Th\xE9 \xE0 5 \x80 \x96 \xAB oui \xBB\r\n"));
    EXPECT_EQ(CodePage::encodeNote(QString()), QByteArray());
}

TEST(CodePage, NoteInUtf8BehindTheMarkWhenWindows1252CannotHoldIt)
{
    const QString text = QStringLiteral("Kő és 😀");
    EXPECT_EQ(CodePage::encodeNote(text), kMark + text.toUtf8());
}

TEST(CodePage, NoteTextsSurviveTheRoundTrip)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("simple"),
        QStringLiteral("ligne 1\r\nligne 2\r\n"),
        QStringLiteral("Kő és 😀"),
        // Windows-1252 text that starts with the mark's own three bytes.
        QStringLiteral("ï»¿début"),
        QStringLiteral("ï»¿"),
        // A text whose first character is the mark itself.
        QString(QChar(0xFEFF)) + QStringLiteral("x"),
        QString(QChar(0xFEFF)) + QChar(0xFEFF),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(CodePage::decodeNote(CodePage::encodeNote(text)), text);
    }
}

TEST(CodePage, NoteWithAnEndingIsTheNoteOfTheSum)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("ligne 1\r\nligne 2"),
        QStringLiteral("café €"),
        // The mark's three bytes, whole or cut short by the end of the text.
        QStringLiteral("ï»¿début"),
        QStringLiteral("ï»"),
        QStringLiteral("Kő és 😀"),
        QString(QChar(0xD800)),                        // a lone surrogate at the end
        QStringLiteral("x") + QChar(0xDC00),
    };
    const QString endings[] = {QString(), QStringLiteral("\r\n"), QStringLiteral("¿"), QStringLiteral("ő")};
    for (const QString &text : texts) {
        for (const QString &ending : endings) {
            SCOPED_TRACE((text + QLatin1Char('|') + ending).toStdString());
            EXPECT_EQ(CodePage::encodeNote(text, ending), CodePage::encodeNote(text + ending));
        }
    }
}

struct DecodeCase {
    QByteArray bytes;
    QString text;
};

TEST(CodePage, DecodesNoteFiles)
{
    const DecodeCase cases[] = {
        {QByteArray("caf\xE9"), QStringLiteral("café")},
        {kMark + QByteArray("caf\xC3\xA9"), QStringLiteral("café")},
        {kMark, QString()},
        // The mark followed by bytes that are no UTF-8: an old Windows-1252
        // note, kept whole rather than turned into replacement characters.
        {kMark + QByteArray("caf\xE9"), QStringLiteral("ï»¿café")},
        {kMark + QByteArray("ab\xC3"), QStringLiteral("ï»¿abÃ")},
        // A mark cut short is plain text.
        {QByteArray("\xEF\xBB"), QStringLiteral("ï»")},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(CodePage::decodeNote(c.bytes), c.text);
    }
}

// A note of megabytes goes into memory mapped ahead of its filling: every
// byte of it, at either end and in between, comes out as a short one does.
TEST(CodePage, ANoteOfMegabytesDecodesAndEncodesAsAShortOne)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString allText = CodePage::decode(all);
    QByteArray bytes;
    for (int i = 0; i < 3 * 4096 + 7; ++i)
        bytes += i % 2 ? all : QByteArray(all).remove(0, i % 251);
    ASSERT_GT(bytes.size(), 2 << 20);
    const QString text = CodePage::decodeNote(bytes);
    ASSERT_EQ(text.size(), bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (text[i] != allText[uchar(bytes[i])]) {
            ADD_FAILURE() << "byte " << i << " of " << bytes.size();
            break;
        }
    }
    EXPECT_EQ(CodePage::encodeNote(text), bytes);
}

} // namespace
