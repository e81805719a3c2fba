#pragma once

struct AppState;

// When the desktop session ends, or the program is asked to stop by
// SIGTERM, SIGHUP or SIGINT, every open note is stored as "Quitter
// l'application" stores it, and the program ends. The signal handler only
// wakes the event loop; the storing runs there.
void installShutdownHandling(AppState &app);

// Stores every open note through its window's own close handling and ends
// the program.
void storeEverythingAndEnd(AppState &app);
