// Decoding arbitrary note-file bytes. Besides the sanitizers, checks that
// nothing read is lost: a Windows-1252 file comes back byte for byte, any
// text read is written so that it reads back the same, and the note reading
// rule (drop the CR LF the writer adds) undoes the note writing rule.
#include "fuzzcheck.h"
#include "text/codepage.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
const QString kCrLf = QStringLiteral("\r\n");

// The note file rules of readFicheText and writeFicheText, without the files
// and the window.
QString noteTextOfBytes(const QByteArray &bytes)
{
    QString text = CodePage::decodeNote(bytes);
    if (text.endsWith(kCrLf))
        text.chop(kCrLf.size());
    return text;
}

QByteArray noteBytesOfText(const QString &text)
{
    return CodePage::encodeNote(text + kCrLf);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString text = CodePage::decodeNote(bytes);
    if (!bytes.startsWith(kUtf8Mark)) {
        // One character a byte, and every byte comes back.
        FUZZ_CHECK(text.size() == bytes.size());
        FUZZ_CHECK(text == CodePage::decode(bytes));
        FUZZ_CHECK(CodePage::canEncode(text));
        QByteArray again;
        FUZZ_CHECK(CodePage::encode(text, &again));
        FUZZ_CHECK(again == bytes);
        FUZZ_CHECK(CodePage::encodeNote(text) == bytes);
    }

    // Whatever was read is written so that it reads back the same.
    const QByteArray written = CodePage::encodeNote(text);
    FUZZ_CHECK(CodePage::decodeNote(written) == text);
    FUZZ_CHECK(CodePage::encodeNote(CodePage::decodeNote(written)) == written);
    FUZZ_CHECK(CodePage::canEncode(text) == !written.startsWith(kUtf8Mark)
               || text.startsWith(QStringLiteral("\u00EF\u00BB\u00BF")));

    // A note read, stored and read again is unchanged, and storing it again
    // gives the same file.
    const QString note = noteTextOfBytes(bytes);
    const QByteArray stored = noteBytesOfText(note);
    FUZZ_CHECK(noteTextOfBytes(stored) == note);
    FUZZ_CHECK(noteBytesOfText(noteTextOfBytes(stored)) == stored);
    // A Windows-1252 note that already ended in CR LF is stored unchanged.
    if (!bytes.startsWith(kUtf8Mark) && bytes.endsWith("\r\n"))
        FUZZ_CHECK(stored == bytes);
    return 0;
}
