#pragma once

class NoteCollection;
class QObject;

// When the desktop session ends, or the program is asked to stop by
// SIGTERM, SIGHUP or SIGINT, every open note is stored as "Quitter
// l'application" stores it, and the program ends without waiting for
// anyone: a note that cannot be stored is rescued instead, and no message
// box holds the end up. The signal handler only wakes the event loop; the
// storing runs there. Should the loop not get to it in time, the program
// ends anyway a few seconds after the signal. The handling lasts as long as
// its owner.
void installShutdownHandling(NoteCollection &notes, QObject *owner);

// How long after a stop signal the program ends at the latest, in seconds,
// whether or not its notes could all be stored or rescued by then.
constexpr unsigned kSecondsToEndAfterSignal = 4;
