#pragma once

#include "window/table/commandtable.h"

class Feuille1;
class feuille2;

// What a note's commands ask of the owner of the note windows: to allow and
// run a command that acts on several notes, to open the About window, and to
// store every note and end. Declared beside the commands so that they need
// nothing of the room above them; the note collection implements it.
class NoteOwner {
public:
    virtual ~NoteOwner() = default;
    virtual bool commandAllowed(Feuille1 &from, Command command, CommandPath path) = 0;
    virtual void runCommand(Feuille1 &from, Command command) = 0;
    virtual feuille2 *openAbout() = 0;
    // Every note stored, then the end; `unattended`: no message box waits.
    virtual void storeEverythingAndEnd(bool unattended) = 0;
};
