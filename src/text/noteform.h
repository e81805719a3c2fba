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
// The plain blocks of a note text as set into a text area: as plainBlocksOf
// after each CR LF is taken for one LF (so that a CR CR LF is a CR and one
// line end: two lines, never three), in one pass without a copy of the
// text between. Counts the LF of the result in *lineEnds when asked.
QString plainBlocksOfNoteText(const QString &text, qsizetype *lineEnds = nullptr);
// The note text of a raw text or of plain blocks: its characters as typed,
// each line end (the line separator too) as CR LF.
QString noteTextOfRaw(const QString &raw);
QString noteTextOfPlainBlocks(const QString &plain);
