#include "shell/codepage.h"

#include <QStringDecoder>

#include <array>

namespace {

// Bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1. The five bytes the
// code page leaves unassigned keep the C1 control of the same number, so that
// every byte read comes back unchanged when written.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

char16_t charOfByte(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return kHighControls[b - 0x80];
    return b;
}

// The byte of one character, or -1 when Windows-1252 has none.
int byteOfChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

namespace CodePage {

QString decode(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(charOfByte(static_cast<unsigned char>(bytes[i])));
    return text;
}

bool encode(const QString &text, QByteArray *out)
{
    out->resize(text.size());
    char *dst = out->data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteOfChar(text[i].unicode());
        if (b < 0)
            return false;
        dst[i] = static_cast<char>(b);
    }
    return true;
}

bool canEncode(const QString &text)
{
    for (QChar c : text) {
        if (byteOfChar(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray encodeNote(const QString &text)
{
    QByteArray bytes;
    // A Windows-1252 text that happens to begin with the three bytes of the
    // mark ("ï»¿") would be read back as UTF-8; it goes out as UTF-8 too.
    if (encode(text, &bytes) && !bytes.startsWith(kUtf8Mark))
        return bytes;
    return QByteArray(kUtf8Mark) + text.toUtf8();
}

QString decodeNote(const QByteArray &bytes)
{
    if (bytes.startsWith(kUtf8Mark)) {
        // A file that starts with the mark but is no UTF-8 after it is an old
        // Windows-1252 note; decoding it as UTF-8 would replace its bytes.
        // ConvertInitialBom: a second mark is the text's own character.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf8.decode(QByteArrayView(bytes).sliced(3));
        if (!utf8.hasError())
            return text;
    }
    return decode(bytes);
}

} // namespace CodePage
