#pragma once

// What a screen reader is told of a note window beyond what Qt tells of its
// own controls: the toolbar's pictures are push buttons that can be pressed,
// the picture box that holds them is a tool bar, the status line is a
// status bar, and the note itself a window. Installed with the notes' desk (notedesk.h), before the first
// note is made; it costs nothing until a reader asks.
void installNoteAccessibility();
void removeNoteAccessibility();
