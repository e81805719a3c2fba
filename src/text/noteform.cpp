#include "text/noteform.h"

#include "text/freshpages.h"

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

// The text as if every CR LF were first turned into LF, read as plainBlocksOf
// reads it: there, a lone CR followed by a line end that was a CR LF is one
// line end with it. A large note goes through here when it is opened, so the
// common character is copied with the fewest tests.
QString plainBlocksOfNoteText(const QString &text, qsizetype *lineEnds)
{
    QString plain(text.size(), Qt::Uninitialized);
    const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
    char16_t *out = reinterpret_cast<char16_t *>(plain.data());
    const qsizetype size = text.size();
    populateFreshPages(out, size * qsizetype(sizeof(char16_t)));
    qsizetype n = 0;
    qsizetype ends = 0;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = in[i];
        // Between CR and the paragraph separator no character ends a block.
        if (c > u'\r' && c < QChar::ParagraphSeparator) {
            out[n++] = c;
            ++i;
            continue;
        }
        if (c == u'\r') {
            if (i + 1 < size && in[i + 1] == u'\n')
                i += 2; // CR LF
            else if (i + 2 < size && in[i + 1] == u'\r' && in[i + 2] == u'\n')
                i += 3; // a lone CR, then the LF a CR LF became: one end
            else
                i += 1;
            out[n++] = u'\n';
            ++ends;
            continue;
        }
        const bool end = endsBlock(c);
        out[n++] = end ? u'\n' : c;
        ends += end;
        ++i;
    }
    plain.truncate(n);
    if (lineEnds)
        *lineEnds = ends;
    return plain;
}

QString noteTextOfPlainBlocks(const QString &plain)
{
    return noteTextOfRaw(plain);
}

