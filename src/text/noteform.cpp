#include "text/noteform.h"

namespace {

// Whether a character ends a line as a text area takes a text in.
bool endsBlock(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case QChar::ParagraphSeparator:
    case 0xFDD0: // the frame marks, which a plain text only holds if typed
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// Whether a character of a document's raw text, or of plain blocks, ends a
// line of the note.
bool endsNoteLine(char16_t c)
{
    return endsBlock(c) || c == QChar::LineSeparator; // Shift+Enter
}

} // namespace

// The document's own plain text would also turn every no-break space into a
// plain space, and a note would lose them when stored: the raw text is
// turned here, character by character.

QString noteTextOfRaw(const QString &raw)
{
    const char16_t *in = reinterpret_cast<const char16_t *>(raw.constData());
    const qsizetype size = raw.size();
    qsizetype ends = 0;
    for (qsizetype i = 0; i < size; ++i)
        ends += endsNoteLine(in[i]);
    QString text(size + ends, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < size; ++i) {
        if (endsNoteLine(in[i])) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = in[i];
        }
    }
    return text;
}

QString plainBlocksOf(const QString &text)
{
    QString plain(text.size(), Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *out = reinterpret_cast<char16_t *>(plain.data());
    const qsizetype size = text.size();
    qsizetype n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (in[i] == u'\r' && i + 1 < size && in[i + 1] == u'\n')
            ++i; // CR LF is one line end
        out[n++] = endsBlock(in[i]) ? u'\n' : in[i];
    }
    plain.truncate(n);
    return plain;
}

QString noteTextOfPlainBlocks(const QString &plain)
{
    return noteTextOfRaw(plain);
}

