// Reading a value from arbitrary settings-file bytes. The input is the
// section name, the key name and the default (each ended by a lone "\"), then
// the file. Besides the sanitizers, checks the rules that must hold for any
// file: the 254-byte cut, findValue agreeing with readValue, and reads that
// do not depend on the line-end style, the letter case or padding of names.
#include "fuzzcheck.h"
#include "text/inifile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray bytesOf(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Every line end as a lone LF: CR LF first, so that it stays one line end.
QByteArray withLfOnly(QByteArray file)
{
    file.replace("\r\n", "\n");
    file.replace('\r', '\n');
    return file;
}

QByteArray withCrLf(const QByteArray &file)
{
    QByteArray out = withLfOnly(file);
    out.replace("\n", "\r\n");
    return out;
}

// Names match without regard to ASCII case only.
QByteArray asciiSwapCase(QByteArray s)
{
    for (char &c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return s;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

QByteArray trimmedOf(QByteArray s, const char *blanks)
{
    while (!s.isEmpty() && std::strchr(blanks, s.front()) && s.front() != '\0')
        s.remove(0, 1);
    while (!s.isEmpty() && std::strchr(blanks, s.back()) && s.back() != '\0')
        s.chop(1);
    return s;
}

// Whether some line of the file is a header of that section, by the header
// rule: first non-blank "[", name up to "]" trimmed of spaces and tabs.
bool hasSection(const QByteArray &file, const QByteArray &section)
{
    const QByteArray wanted = trimmedOf(section, " ");
    for (const QByteArray &line : withLfOnly(file).split('\n')) {
        qsizetype i = 0;
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size() || line[i] != '[')
            continue;
        const qsizetype close = line.indexOf(']', i);
        const QByteArray name = line.mid(i + 1, (close < 0 ? line.size() : close) - i - 1);
        if (trimmedOf(name, " \t").compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Names that read back as themselves once written in a header or key line.
bool isPlainName(const QByteArray &name, bool isKey)
{
    if (name.contains('\r') || name.contains('\n') || name.contains('\0'))
        return false;
    const QByteArray n = trimmedOf(name, " ");
    if (isKey && (n.contains('=') || n.startsWith(';') || n.startsWith('[')))
        return false;
    if (!isKey && n.contains(']'))
        return false;
    return n.isEmpty() || (!isBlank(n.front()) && !isBlank(n.back()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray section = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray key = bytesOf(in.ConsumeRandomLengthString(64));
    const QByteArray def = bytesOf(in.ConsumeRandomLengthString(300));
    const QByteArray file = bytesOf(in.ConsumeRemainingBytesAsString());

    const QByteArray value = IniFile::readValue(file, section, key, def);
    FUZZ_CHECK(value.size() <= 254);

    QByteArray found = "untouched";
    if (IniFile::findValue(file, section, key, &found)) {
        FUZZ_CHECK(found == value);
        // A stored value reads like a zero-terminated buffer, and trimmed.
        FUZZ_CHECK(!found.contains('\0'));
        FUZZ_CHECK(!found.contains('\r') && !found.contains('\n'));
    } else {
        FUZZ_CHECK(found == "untouched");
        QByteArray expected = def;
        while (expected.endsWith(' '))
            expected.chop(1);
        FUZZ_CHECK(value == expected.left(254));
    }

    // CR LF, CR and LF are all one line end.
    FUZZ_CHECK(IniFile::readValue(withLfOnly(file), section, key, def) == value);
    FUZZ_CHECK(IniFile::readValue(withCrLf(file), section, key, def) == value);
    // The names asked for are trimmed of spaces and matched without case.
    FUZZ_CHECK(IniFile::readValue(file, "  " + asciiSwapCase(section) + " ",
                                  " " + asciiSwapCase(key) + "  ", def) == value);
    // Anything after the last line end cannot hide an earlier match, and
    // lines before the first header are never found.
    if (!key.contains('\r') && !key.contains('\n') && !key.trimmed().startsWith('['))
        FUZZ_CHECK(IniFile::readValue(key + "=x\r\n" + file, section, key, def) == value);

    // Only the first section of a name is searched: a later one of the same
    // name is ignored, and a new one is found.
    if (isPlainName(section, false) && isPlainName(key, true)) {
        const QByteArray later = file + "\r\n[" + section + "]\r\n" + key + "=\x02\r\n";
        FUZZ_CHECK(IniFile::readValue(later, section, key, def)
                   == (hasSection(file, section) ? value : QByteArray("\x02")));
    }
    return 0;
}
