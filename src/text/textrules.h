#pragma once

#include <QString>

// Small text rules shared by the note store and the note window.
namespace TextRules {

// The line break of the note files and of every message: CR LF.
inline const QString kCrLf = QStringLiteral("\r\n");

// Trims the space character only: tabs and line breaks are part of a name,
// a Tag or a note.
QString trimSpaces(const QString &text);

// Whether the text is one or more ASCII digits and nothing else.
bool isAllDigits(const QString &text);

} // namespace TextRules
