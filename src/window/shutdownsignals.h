#pragma once

class NoteCollection;
class QObject;
struct AppState;

// When the desktop session ends, or the program is asked to stop by
// SIGTERM, SIGHUP or SIGINT, every open note is stored as "Quitter
// l'application" stores it, and the program ends without waiting for
// anyone: a note that cannot be stored is rescued instead, and no message
// box holds the end up. The signal handler only wakes the event loop; the
// storing runs there. Should the loop not get to it in time, the program
// ends anyway a few seconds after the signal. The handling lasts as long as
// its owner.
void installShutdownHandling(NoteCollection &notes, QObject *owner);

// Stores every open note through its window's own close handling and ends
// the program, with the user there to read the warnings (after a printing
// error, say). The notes' collection runs it (QuitAll from the first note);
// with no note of a collection left, the program just ends.
void storeEverythingAndEnd(AppState &app);

// The same with nobody to answer: nothing waits for an answer, and the
// program ends whatever could be stored.
void storeEverythingAndEndUnattended(AppState &app);

// How long after a stop signal the program ends at the latest, in seconds,
// whether or not its notes could all be stored or rescued by then.
constexpr unsigned kSecondsToEndAfterSignal = 4;
