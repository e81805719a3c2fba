#pragma once

#include "fakeficheview.h"
#include "window/note/notewindow.h"

// A note window reduced to its recorded state, with what only the window
// layer does with it: showing it, in front or behind, and giving it the
// keyboard.
class FakeNoteWindow : public FakeViewOf<NoteWindow> {
public:
    void showNote() override { shown = true; }
    void showNoteBehind() override
    {
        showNote();
        shownBehind = true;
    }
    void focusText() override { ++focusCalls; }

    int focusCalls = 0;
    bool shown = false;
    bool shownBehind = false;
};
