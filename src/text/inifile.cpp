/*
 * Reads and edits settings text held in a byte array, working on byte positions so that untouched
 * lines are copied unchanged. lineAt cuts out one line, parseLine classifies it, and the functions
 * that search or edit walk the file with the two, going on from each line's next. Reading, writing
 * and erasing share one rule: the first section with the wanted name counts, and the next header
 * ends it. The edits build a new array and assign it to *file last, because the positions they
 * hold refer to the old content.
 */
#include "text/inifile.h"

#include <algorithm>

namespace {

// What the caller's 255-byte buffer can hold besides its terminating zero.
constexpr qsizetype kMaxValue = 254;

// Lines written here end in CR LF even in a file that uses LF alone; the other lines keep their
// own ends.
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

char asciiLower(char c)
{
    // Bytes from 0x80 up are left as they are, so accented letters match only in the same case,
    // whatever the locale.
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// One line of the file: [start, end) is its text, [end, next) its line end
// (CR LF, CR or LF; empty on a last line without one).
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool hasLineEnd() const { return end != next; }
};

// Needs pos below the file's size; next then lies past pos, even for an empty line, which is what
// ends the callers' loops. In "a=1\r\nb", position 0 gives end 3 and next 5; position 5 gives end
// 6 and next 6, a line without a line end.
Line lineAt(const QByteArray &file, qsizetype pos)
{
    const char *p = file.constData();
    const qsizetype size = file.size();
    Line line;
    line.start = pos;
    qsizetype i = pos;
    while (i < size && p[i] != '\r' && p[i] != '\n')
        ++i;
    line.end = i;
    if (i < size) {
        if (p[i] == '\r' && i + 1 < size && p[i + 1] == '\n')
            i += 2;
        else
            i += 1;
    }
    line.next = i;
    return line;
}

enum class Kind { Other, Header, Key, Comment };

// What a line is, with the span of its section name (headers) or of its
// key and value (key lines), names already trimmed.
struct Parsed {
    Kind kind = Kind::Other;
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

// The order of the tests matters: "[a=b]" is a header and ";a=b" a comment, though both contain
// "=". For "  Top = 12 " the name is [2, 5) and the value [7, 11), still with its blanks, which
// valueText removes.
Parsed parseLine(const QByteArray &file, const Line &line)
{
    const char *p = file.constData();
    Parsed r;
    qsizetype i = line.start;
    while (i < line.end && isBlank(p[i]))
        ++i;
    if (i < line.end && p[i] == '[') {
        r.kind = Kind::Header;
        qsizetype s = i + 1;
        qsizetype e = s;
        while (e < line.end && p[e] != ']') // a missing "]" is tolerated
            ++e;
        while (s < e && (p[s] == ' ' || p[s] == '\t'))
            ++s;
        while (e > s && (p[e - 1] == ' ' || p[e - 1] == '\t'))
            --e;
        r.nameStart = s;
        r.nameEnd = e;
        return r;
    }
    if (i < line.end && p[i] == ';') {
        r.kind = Kind::Comment;
        return r;
    }
    // The first "=" divides the line, so later ones belong to the value. A line without one stays
    // Other.
    qsizetype eq = i;
    while (eq < line.end && p[eq] != '=')
        ++eq;
    if (eq == line.end)
        return r;
    r.kind = Kind::Key;
    qsizetype s = i;
    qsizetype e = eq;
    while (e > s && isBlank(p[e - 1]))
        --e;
    r.nameStart = s;
    r.nameEnd = e;
    r.valueStart = eq + 1;
    r.valueEnd = line.end;
    return r;
}

// The name asked for is trimmed of spaces only.
QByteArray trimSpaces(const QByteArray &name)
{
    qsizetype s = 0;
    qsizetype e = name.size();
    while (s < e && name[s] == ' ')
        ++s;
    while (e > s && name[e - 1] == ' ')
        --e;
    return name.mid(s, e - s);
}

bool sameName(const QByteArray &file, qsizetype start, qsizetype end, const QByteArray &name)
{
    if (end - start != name.size())
        return false;
    const char *p = file.constData() + start;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiLower(p[i]) != asciiLower(name[i]))
            return false;
    }
    return true;
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return sameName(a, 0, a.size(), b);
}

bool isHeaderOf(const QByteArray &file, const Parsed &parsed, const QByteArray &section)
{
    return parsed.kind == Kind::Header && sameName(file, parsed.nameStart, parsed.nameEnd, section);
}

// The stored value as the caller sees it: trimmed, one matching pair of outer
// quotes removed, ended at a NUL byte as a zero-terminated buffer ends it,
// and cut to the buffer.
QByteArray valueText(const QByteArray &file, qsizetype s, qsizetype e)
{
    const char *p = file.constData();
    while (s < e && isBlank(p[s]))
        ++s;
    while (e > s && isBlank(p[e - 1]))
        --e;
    // Blanks outside the quotes are gone by now, while those inside survive. A lone quote is too
    // short to be a pair and stays.
    if (e - s >= 2 && (p[s] == '"' || p[s] == '\'') && p[e - 1] == p[s]) {
        ++s;
        --e;
    }
    const char *nul = std::find(p + s, p + e, '\0');
    e = nul - p;
    // The cut comes last, so quotes and outer blanks use up none of the 254 bytes.
    return file.mid(s, std::min(e - s, kMaxValue));
}

// A line break would split the entry into two lines when read back, and a NUL would cut a value
// short.
bool hasLineBreakOrNul(const QByteArray &text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

} // namespace

namespace IniFile {

bool findValue(const QByteArray &file, const QByteArray &section, const QByteArray &key,
               QByteArray *value)
{
    const QByteArray wantedSection = trimSpaces(section);
    const QByteArray wantedKey = trimSpaces(key);
    bool inSection = false;
    for (qsizetype pos = 0; pos < file.size();) {
        const Line line = lineAt(file, pos);
        pos = line.next;
        const Parsed parsed = parseLine(file, line);
        if (parsed.kind == Kind::Header) {
            if (inSection)
                return false; // only the first section of a name counts
            inSection = sameName(file, parsed.nameStart, parsed.nameEnd, wantedSection);
        } else if (inSection && parsed.kind == Kind::Key
                   && sameName(file, parsed.nameStart, parsed.nameEnd, wantedKey)) {
            *value = valueText(file, parsed.valueStart, parsed.valueEnd);
            // The first of several equal keys wins, and a key stored with an empty value counts as
            // found.
            return true;
        }
    }
    return false;
}

QByteArray readValue(const QByteArray &file, const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue)
{
    QByteArray value;
    if (findValue(file, section, key, &value))
        return value;
    qsizetype e = defaultValue.size();
    // Trailing tabs stay in the default, unlike in a stored value.
    while (e > 0 && defaultValue[e - 1] == ' ')
        --e;
    return defaultValue.left(std::min(e, kMaxValue));
}

bool isWritableSection(const QByteArray &section)
{
    // A name "a]b" would be read back as "a".
    return !hasLineBreakOrNul(section) && !section.contains(']');
}

bool isWritableKey(const QByteArray &key)
{
    return !hasLineBreakOrNul(key);
}

bool isWritableValue(const QByteArray &value)
{
    return !hasLineBreakOrNul(value);
}

bool writeValue(QByteArray *file, const QByteArray &section, const QByteArray &key,
                const QByteArray &value)
{
    return writeValues(file, section, {{key, value}});
}

bool writeValues(QByteArray *file, const QByteArray &section,
                 const QList<QPair<QByteArray, QByteArray>> &keyValues)
{
    if (!isWritableSection(section))
        return false;
    // All pairs are checked before any edit, so one bad pair leaves the whole file as it was.
    for (const auto &kv : keyValues) {
        if (!isWritableKey(kv.first) || !isWritableValue(kv.second))
            return false;
    }
    // Without pairs, no empty section is created either.
    if (keyValues.isEmpty())
        return true;

    // One entry per key, as successive single writes would leave it: the
    // first spelling (the line it created) and the last value.
    struct Entry {
        QByteArray key;
        QByteArray value;
        Line line;          // the key's line in the file, when found
        bool found = false;
        QByteArray fileKey; // its spelling in the file
    };
    QList<Entry> entries;
    for (const auto &kv : keyValues) {
        const QByteArray key = trimSpaces(kv.first);
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry &e) { return sameName(e.key, key); });
        // "a"=1 followed by "A"=2 leaves one entry, key "a" with value 2. Without this merging, a
        // new key would be added twice.
        if (it != entries.end())
            it->value = kv.second;
        else
            entries.append({key, kv.second, {}, false, {}});
    }

    const QByteArray wantedSection = trimSpaces(section);
    const QByteArray &in = *file;
    bool sectionFound = false;
    Line anchor; // the header, then the section's last key line
    for (qsizetype pos = 0; pos < in.size();) {
        const Line line = lineAt(in, pos);
        pos = line.next;
        const Parsed parsed = parseLine(in, line);
        if (parsed.kind == Kind::Header) {
            if (sectionFound)
                break;
            if (isHeaderOf(in, parsed, wantedSection)) {
                sectionFound = true;
                anchor = line;
            }
        } else if (sectionFound && parsed.kind == Kind::Key) {
            // Moves on at every key line, wanted or not, so new keys land after the last one and
            // before any comments that follow it.
            anchor = line;
            for (Entry &e : entries) {
                // Once found, an entry takes no second line: a duplicate key further down stays as
                // it is, and findValue never reaches it.
                if (!e.found && sameName(in, parsed.nameStart, parsed.nameEnd, e.key)) {
                    e.found = true;
                    e.line = line;
                    e.fileKey = in.mid(parsed.nameStart, parsed.nameEnd - parsed.nameStart);
                    break;
                }
            }
        }
    }

    QByteArray out;
    out.reserve(in.size() + 64 + entries.size() * 32);

    if (!sectionFound) {
        out = in;
        // A last line without an end gets one first, or the new header would run on behind it.
        if (!out.isEmpty() && !out.endsWith('\r') && !out.endsWith('\n'))
            out += kLineEnd;
        out += '[' + wantedSection + ']' + kLineEnd;
        for (const Entry &e : entries)
            out += e.key + '=' + e.value + kLineEnd;
        *file = out;
        return true;
    }

    // The edits, in file order: each replaced key line, then the new keys
    // straight after the anchor line.
    struct Edit {
        qsizetype from;
        qsizetype to;
        QByteArray text;
    };
    QList<Edit> edits;
    bool anchorReplaced = false;
    for (const Entry &e : entries) {
        if (e.found) {
            edits.append({e.line.start, e.line.next, e.fileKey + '=' + e.value + kLineEnd});
            anchorReplaced = anchorReplaced || e.line.start == anchor.start;
        }
    }
    QByteArray added;
    for (const Entry &e : entries) {
        if (!e.found)
            added += e.key + '=' + e.value + kLineEnd;
    }
    if (!added.isEmpty()) {
        // When the anchor ends the file without a line end, the new keys need one before them:
        // "[s]\r\na=1" plus b=2 gets "\r\nb=2\r\n". If a is replaced in the same call, its new
        // line already brings CR LF, and a second would leave an empty line.
        if (!anchor.hasLineEnd() && !anchorReplaced)
            added.prepend(kLineEnd);
        edits.append({anchor.next, anchor.next, added});
    }
    // Entries come in the caller's order, but the copying below only moves forward through the old
    // content, so the edits must be in file order.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &a, const Edit &b) { return a.from < b.from; });

    qsizetype copied = 0;
    for (const Edit &edit : edits) {
        out.append(in.constData() + copied, edit.from - copied);
        out += edit.text;
        copied = edit.to;
    }
    out.append(in.constData() + copied, in.size() - copied);
    *file = out;
    return true;
}

void eraseSection(QByteArray *file, const QByteArray &section)
{
    const QByteArray wantedSection = trimSpaces(section);
    const QByteArray &in = *file;
    QByteArray out;
    bool inSection = false;
    qsizetype copied = 0; // everything before this is decided
    qsizetype pos = 0;
    while (pos < in.size()) {
        const Line line = lineAt(in, pos);
        pos = line.next;
        const Parsed parsed = parseLine(in, line);
        bool drop = false;
        if (parsed.kind == Kind::Header) {
            if (inSection)
                break; // only the first section of that name goes
            if (isHeaderOf(in, parsed, wantedSection)) {
                inSection = true;
                drop = true;
            }
        } else if (inSection && parsed.kind == Kind::Key) {
            // Lines that are neither header nor key stay and then follow whatever stood above:
            // erasing a from "[a]\nx=1\n;c\n[b]\n" leaves ";c\n[b]\n".
            drop = true;
        }
        if (drop) {
            // Memory is set aside only once there is something to drop, so a missing section costs
            // no copy.
            if (out.isEmpty())
                out.reserve(in.size());
            out.append(in.constData() + copied, line.start - copied);
            copied = line.next;
        }
    }
    if (!inSection)
        return;
    out.append(in.constData() + copied, in.size() - copied);
    *file = out;
}

} // namespace IniFile
