#pragma once

#include <QDateTime>

class QPlainTextEdit;

// The edit commands of a note's text area. Cut, copy and delete act only on
// a selection, paste only when the clipboard holds text; each leaves the
// focus in the text area when it acts.
void cutSelection(QPlainTextEdit *text);
void copySelection(QPlainTextEdit *text);
void pasteText(QPlainTextEdit *text);
void deleteSelection(QPlainTextEdit *text);
void selectAllText(QPlainTextEdit *text);
// Replaces the selection (or inserts at the caret) with the date and time;
// the focus is not moved.
void insertDateTime(QPlainTextEdit *text, const QDateTime &now);

// The clipboard: whether it holds text, and emptying it (all of it, pictures
// included) only when it does.
bool clipboardHasText();
void clearClipboardIfText();

// The selection length and text of the text area.
int selectionLength(const QPlainTextEdit *text);
