#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The settings-file layout, on the bytes of a whole file, with the rules of
// the classic Windows profile routines (see the settings-file notes of the
// project). Names and values here are bytes in the file's 8-bit code page;
// conversion is the caller's. No I/O happens here.
namespace IniFile {

// The value of key in the first section named section (names trimmed of
// spaces and matched without regard to ASCII case), trimmed of spaces, tabs
// and vertical tabs, with one matching pair of outer quotes removed. Returns
// the default (trailing spaces removed) when the section or key is missing.
// The result is cut to 254 bytes.
QByteArray readValue(const QByteArray &file, const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue);

// As readValue, but tells a missing section or key (false, *value untouched)
// from a stored one, for callers that keep the default in another form.
bool findValue(const QByteArray &file, const QByteArray &section, const QByteArray &key,
               QByteArray *value);

// Whether a name or value can be written safely: no CR, LF or NUL, and for a
// section name no "]".
bool isWritableSection(const QByteArray &section);
bool isWritableKey(const QByteArray &key);
bool isWritableValue(const QByteArray &value);

// Sets key=value in section and returns the new file content. A missing
// section is appended at the end, a missing key goes straight after the last
// key line of its section, an existing key's line is replaced in place
// keeping its spelling. Everything else stays byte for byte. Returns false
// (file untouched) when a name or value is not writable.
bool writeValue(QByteArray *file, const QByteArray &section, const QByteArray &key,
                const QByteArray &value);

// Several keys of one section in one pass, in the order given; the result is
// the same as calling writeValue for each in turn. Returns false and changes
// nothing when any name or value is not writable.
bool writeValues(QByteArray *file, const QByteArray &section,
                 const QList<QPair<QByteArray, QByteArray>> &keyValues);

// Deletes the header and key lines of the first section of that name;
// comment lines inside it stay. A missing section changes nothing.
void eraseSection(QByteArray *file, const QByteArray &section);

} // namespace IniFile
