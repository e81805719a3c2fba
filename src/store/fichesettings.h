#pragma once

#include <QString>

struct AppState;
class FicheView;

// The thirteen settings keys of a note, in the section "fiche" + number.

// Applies the note's section to the target window. The modes go through the
// fields of `self` (the window in which this runs), which afterwards hold
// the target's values.
void loadFicheSettings(AppState &app, FicheView &self, const QString &number, FicheView &target);

// Writes this window's thirteen keys into the note's section, in one replace
// of the settings file; sets this window's HelpMode, MenusMode and
// ToolbarMode from its own state as it writes them.
void saveFicheSettings(AppState &app, FicheView &self, const QString &number);
