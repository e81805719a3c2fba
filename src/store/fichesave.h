#pragma once

#include "store/storedecision.h"

#include <QString>

struct AppState;
class FicheView;
class NoteFile;

// Storing a note: what closing a note window stores or erases, and the
// command that stores a note at once without closing it. Both do what
// decideStore (store/storedecision.h) says; they differ in what the window is
// afterwards (a closed window is handled and stays open only when its text
// could not be written; a saved one goes on showing what was stored).

// Runs in the close request of every note window. Returns false when the
// note's text could not be stored (the warning has been shown): the window
// must then stay open, holding the text, instead of losing it.
bool saveFicheOnClose(AppState &app, FicheView &window);

// "&Sauvegarder le texte maintenant".
void saveFicheNow(AppState &app, FicheView &window);

// The caption without " - " and the note file name (and what follows it).
QString stripFileFromCaption(const NoteFile &file, const QString &caption);
