#pragma once

#include <QString>

// A note's text in its forms: as a text area takes it in (one LF a line
// end, the editor's blocks) and as a note holds it (CR LF a line end, every
// character as typed). Qt Core alone, so that any thread, and the store,
// can turn a text.

// The note text of a text as a text area takes it in: each of its line ends
// (CR LF, a lone CR or LF, the paragraph separator, the frame marks) as one
// LF, as the editor's blocks hold them; the line separator stays.
QString plainBlocksOf(const QString &text);
// The note text of a raw text or of plain blocks: its characters as typed,
// each line end (the line separator too) as CR LF.
QString noteTextOfRaw(const QString &raw);
QString noteTextOfPlainBlocks(const QString &plain);
