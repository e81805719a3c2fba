#pragma once

struct AppState;
class FicheView;

// Reopening notes from their files.

// At start-up: the first listed file into the start-up window (`self`), each
// further file into a new window; shows them first, last, then backwards to
// the second; the focus ends in the first.
void restoreFiches(AppState &app, FicheView &self);

// Reopens the note files that no open window shows.
void reloadClosedFiches(AppState &app, FicheView &self);

// The open note windows that own a note number.
int countOpenFiches(AppState &app);
