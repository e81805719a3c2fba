#pragma once

#include "store/ficheview.h"

// A note window as the collection sees it: the store's view of a note, plus
// what only the window layer does with it, showing it and giving it the
// keyboard. The store fills windows; the collection shows them.
class NoteWindow : public FicheView {
public:
    // Shows the window (not modal).
    virtual void showNote() = 0;
    // Shows the window (not modal) behind the active one, which keeps the
    // keyboard: a window the focus is given to afterwards need not take it
    // back from each of them.
    virtual void showNoteBehind() = 0;
    // Shows the window (not modal) as the start-up shows its first: the
    // window manager frames it before its contents are laid out, which
    // come at the next turn of the event loop, before the first paint.
    virtual void showNoteFrameFirst() { showNote(); }
    // Gives Texte1 the keyboard focus.
    virtual void focusText() = 0;
};
