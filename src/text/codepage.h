#pragma once

#include <QByteArray>
#include <QString>

// Text on disk is Windows-1252, one byte a character, as the notes and the
// settings file have always been. All 256 byte values round-trip: the five
// bytes that Windows-1252 leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) map to
// the C1 control characters of the same number.
namespace CodePage {

// Bytes to text, one character per byte.
QString decode(const QByteArray &bytes);

// Text to bytes. Returns false (and leaves *out undefined) when some
// character has no Windows-1252 byte.
bool encode(const QString &text, QByteArray *out);

// Whether every character of the text has a Windows-1252 byte.
bool canEncode(const QString &text);

// For note files: Windows-1252 when the text allows it; otherwise UTF-8
// behind a byte-order mark, so that nothing typed is ever lost or replaced.
QByteArray encodeNote(const QString &text);

// The bytes encodeNote gives for the text followed by the ending, without
// first making the sum of the two (a large note would be copied whole).
QByteArray encodeNote(const QString &text, QStringView ending);

// For note files: UTF-8 when the bytes start with the UTF-8 byte-order mark
// (the mark itself is dropped), Windows-1252 otherwise.
QString decodeNote(const QByteArray &bytes);

} // namespace CodePage
