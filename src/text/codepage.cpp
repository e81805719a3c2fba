#include "text/codepage.h"

#include "text/freshpages.h"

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

// Every byte's character, for decoding a note a table look-up at a time.
constexpr std::array<char16_t, 256> kCharOfByte = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b <= 0x9F) ? kHighControls[b - 0x80] : char16_t(b);
    return table;
}();

// The byte of a character outside Latin-1 (less its C1 controls), or -1
// when Windows-1252 has none.
int byteOfHighChar(char16_t c)
{
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        if (kHighControls[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// The byte of one character, or -1 when Windows-1252 has none. Latin-1,
// less its C1 controls, is the common case and needs no search.
inline int byteOfChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    return byteOfHighChar(c);
}

// Writes the Windows-1252 bytes of the text at dst, one a character.
// False at the first character that has none.
bool encodeInto(QStringView text, char *dst)
{
    const char16_t *src = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int b = byteOfChar(src[i]);
        if (b < 0)
            return false;
        dst[i] = char(b);
    }
    return true;
}

} // namespace

namespace CodePage {

QString decode(const QByteArray &bytes)
{
    // A note read is then edited: room to grow at its end lets the first
    // thousands of typed characters go in without a copy of the whole note.
    QString text;
    text.reserve(bytes.size() + bytes.size() / 16);
    text.resize(bytes.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    populateFreshPages(out, text.size() * qsizetype(sizeof(char16_t)));
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = kCharOfByte[in[i]];
    return text;
}

bool encode(const QString &text, QByteArray *out)
{
    out->resize(text.size());
    return encodeInto(text, out->data());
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
    return encodeNote(text, QStringView());
}

QByteArray encodeNote(const QString &text, QStringView ending)
{
    QByteArray bytes(text.size() + ending.size(), Qt::Uninitialized);
    populateFreshPages(bytes.data(), bytes.size());
    // A Windows-1252 text that happens to begin with the three bytes of the
    // mark ("ï»¿") would be read back as UTF-8; it goes out as UTF-8 too.
    if (encodeInto(text, bytes.data()) && encodeInto(ending, bytes.data() + text.size())
        && !bytes.startsWith(kUtf8Mark))
        return bytes;
    bytes = QByteArray();
    if (ending.isEmpty())
        return QByteArray(kUtf8Mark) + text.toUtf8();
    QString whole = text;
    whole += ending;
    return QByteArray(kUtf8Mark) + whole.toUtf8();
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
