#pragma once

#include <QString>

// Small text rules shared by the note store and the note window.
namespace TextRules {

// Trims the space character only: tabs and line breaks are part of a name,
// a Tag or a note.
QString trimSpaces(const QString &text);

// Whether the text is one or more ASCII digits and nothing else.
bool isAllDigits(const QString &text);

} // namespace TextRules
