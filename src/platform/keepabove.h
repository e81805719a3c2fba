#pragma once

class Platform;
class QWidget;

// A window kept above all others, as a note marked always visible and the
// About window are. The window joins or leaves the windows that stay above
// the others as it stands, at the same place and size, and is shown, raised
// and made active as it goes, so that the user sees which window changed.
void keepAbove(Platform &platform, QWidget *window, bool above);

// Whether the window is among those kept above the others.
bool keptAbove(const QWidget *window);
