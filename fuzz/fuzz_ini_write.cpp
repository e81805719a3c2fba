// Writing to arbitrary settings-file bytes. The input is an operation byte,
// then the section, a key, a value, a second key and value and a probe
// section and key (each ended by a lone "\"), then the file. Besides the
// sanitizers, checks what the writer promises: refused writes change
// nothing, a written value reads back, the bytes outside the section are
// kept, other keys read as before, writeValues equals successive writes, and
// erasing removes whole header and key lines only.
#include "fuzzcheck.h"
#include "text/inifile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray bytesOf(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// The refusal rule, restated: CR, LF or NUL anywhere, or "]" in a section.
bool hasBreak(const QByteArray &s)
{
    return s.contains('\r') || s.contains('\n') || s.contains('\0');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

QByteArray trimSpaces(QByteArray s)
{
    while (s.startsWith(' '))
        s.remove(0, 1);
    while (s.endsWith(' '))
        s.chop(1);
    return s;
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return trimSpaces(a).compare(trimSpaces(b), Qt::CaseInsensitive) == 0;
}

// Names that the file can hold as they are: a key that, once written, reads
// as a key of that very name (no "=", not a comment or a header, no tab or
// vertical tab left at its ends), a section that reads as that section.
bool isPlainKey(const QByteArray &key)
{
    if (hasBreak(key) || key.contains('='))
        return false;
    const QByteArray k = trimSpaces(key);
    if (k.isEmpty())
        return true;
    return !isBlank(k.front()) && !isBlank(k.back()) && k.front() != ';' && k.front() != '[';
}

bool isPlainSection(const QByteArray &section)
{
    if (hasBreak(section) || section.contains(']'))
        return false;
    const QByteArray s = trimSpaces(section);
    return s.isEmpty() || (s.front() != '\t' && s.back() != '\t');
}

// A value that reads back unchanged: nothing trimmed, no quotes removed.
bool readsBackAsIs(const QByteArray &value)
{
    if (value.size() > 254)
        return false;
    if (value.isEmpty())
        return true;
    return !isBlank(value.front()) && !isBlank(value.back()) && value.front() != '"'
        && value.front() != '\'';
}

struct Line {
    QByteArray text;
    qsizetype start; // offset of the line in the file
    qsizetype next;  // offset after its line end
};

QList<Line> linesOf(const QByteArray &file)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < file.size()) {
        qsizetype end = pos;
        while (end < file.size() && file[end] != '\r' && file[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < file.size())
            next += (file[next] == '\r' && next + 1 < file.size() && file[next + 1] == '\n') ? 2 : 1;
        lines.append({file.mid(pos, end - pos), pos, next});
        pos = next;
    }
    return lines;
}

// The section name of a header line, or a null array for another line.
QByteArray headerName(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size() || line[i] != '[')
        return {};
    qsizetype e = line.indexOf(']', i + 1);
    QByteArray name = line.mid(i + 1, (e < 0 ? line.size() : e) - i - 1);
    while (!name.isEmpty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == ' ' || name.back() == '\t'))
        name.chop(1);
    return name.isNull() ? QByteArray("") : name;
}

bool isKeyLine(const QByteArray &line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return headerName(line).isNull() && (i == line.size() || line[i] != ';')
        && line.contains('=');
}

// Where the first section of that name starts and ends (the next header or
// the end of the file); start is -1 when there is none.
struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
};

Span firstSection(const QByteArray &file, const QByteArray &section)
{
    Span span;
    for (const Line &line : linesOf(file)) {
        const QByteArray name = headerName(line.text);
        if (name.isNull())
            continue;
        if (span.start >= 0) {
            span.end = line.start;
            return span;
        }
        if (sameName(name, section))
            span.start = line.start;
    }
    if (span.start >= 0)
        span.end = file.size();
    return span;
}

void checkWrite(const QByteArray &before, const QByteArray &section, const QByteArray &key,
                const QByteArray &value, const QByteArray &probeSection,
                const QByteArray &probeKey)
{
    QByteArray after = before;
    const bool writable = !hasBreak(section) && !section.contains(']') && !hasBreak(key)
        && !hasBreak(value);
    const bool written = IniFile::writeValue(&after, section, key, value);
    FUZZ_CHECK(written == writable);
    if (!written) {
        FUZZ_CHECK(after == before);
        return;
    }

    const Span span = firstSection(before, section);
    if (span.start < 0) {
        // A new section goes at the end, after a line end for the last line.
        QByteArray expected = before;
        if (!expected.isEmpty() && !expected.endsWith('\r') && !expected.endsWith('\n'))
            expected += "\r\n";
        expected += '[' + trimSpaces(section) + "]\r\n" + trimSpaces(key) + '=' + value + "\r\n";
        FUZZ_CHECK(after == expected);
    } else {
        // Only the section itself may change.
        FUZZ_CHECK(after.startsWith(before.left(span.start)));
        FUZZ_CHECK(after.endsWith(before.mid(span.end)));
        FUZZ_CHECK(after.size() >= span.start + (before.size() - span.end));
    }

    if (!isPlainKey(key) || !isPlainSection(section))
        return;
    // Writing the same again changes nothing more.
    QByteArray again = after;
    FUZZ_CHECK(IniFile::writeValue(&again, section, key, value));
    FUZZ_CHECK(again == after);
    QByteArray read;
    FUZZ_CHECK(IniFile::findValue(after, section, key, &read));
    if (readsBackAsIs(value))
        FUZZ_CHECK(read == value);
    // Every other key reads as before.
    if (!(sameName(probeSection, section) && sameName(probeKey, key))) {
        FUZZ_CHECK(IniFile::readValue(after, probeSection, probeKey, "\x01")
                   == IniFile::readValue(before, probeSection, probeKey, "\x01"));
    }
}

void checkWriteValues(const QByteArray &before, const QByteArray &section,
                      const QList<QPair<QByteArray, QByteArray>> &keyValues)
{
    QByteArray together = before;
    const bool written = IniFile::writeValues(&together, section, keyValues);
    QByteArray oneByOne = before;
    bool allWritten = true;
    for (const auto &kv : keyValues)
        allWritten = IniFile::writeValue(&oneByOne, section, kv.first, kv.second) && allWritten;
    FUZZ_CHECK(written == allWritten);
    if (!written) {
        FUZZ_CHECK(together == before);
        return;
    }
    bool plain = isPlainSection(section);
    for (const auto &kv : keyValues)
        plain = plain && isPlainKey(kv.first);
    if (plain)
        FUZZ_CHECK(together == oneByOne);
}

void checkErase(const QByteArray &before, const QByteArray &section,
                const QByteArray &probeSection, const QByteArray &probeKey)
{
    QByteArray after = before;
    IniFile::eraseSection(&after, section);
    const Span span = firstSection(before, section);
    if (span.start < 0) {
        FUZZ_CHECK(after == before);
        return;
    }
    FUZZ_CHECK(after.startsWith(before.left(span.start)));
    FUZZ_CHECK(after.endsWith(before.mid(span.end)));
    // Inside the section, the header and key lines go and every other line
    // stays, whole and in order.
    QByteArray kept;
    bool first = true;
    for (const Line &line : linesOf(before.mid(span.start, span.end - span.start))) {
        const bool drop = first || isKeyLine(line.text);
        first = false;
        if (!drop)
            kept += before.mid(span.start + line.start, line.next - line.start);
    }
    FUZZ_CHECK(after == before.left(span.start) + kept + before.mid(span.end));
    // Other sections read as before.
    if (!sameName(probeSection, section)) {
        FUZZ_CHECK(IniFile::readValue(after, probeSection, probeKey, "\x01")
                   == IniFile::readValue(before, probeSection, probeKey, "\x01"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t op = in.ConsumeIntegral<uint8_t>();
    const QByteArray section = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray key = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray value = bytesOf(in.ConsumeRandomLengthString(300));
    const QByteArray key2 = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray value2 = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray probeSection = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray probeKey = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray file = bytesOf(in.ConsumeRemainingBytesAsString());

    switch (op % 3) {
    case 0:
        checkWrite(file, section, key, value, probeSection, probeKey);
        break;
    case 1:
        checkWriteValues(file, section, {{key, value}, {key2, value2}, {key, value2}});
        checkWriteValues(file, section, {{key2, value}, {key, value2}});
        break;
    default:
        checkErase(file, section, probeSection, probeKey);
        break;
    }
    return 0;
}
