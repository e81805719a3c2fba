#pragma once

class FicheView;

// What the note store opens notes in. The window layer makes the windows;
// the store only fills them and hands them back, since showing a window and
// giving it the focus belong to the layer that owns the windows.
class FicheFactory {
public:
    virtual ~FicheFactory() = default;
    // A new note window, set up (its keys, its toolbar) and among the loaded
    // windows, not shown; null when none could be made.
    virtual FicheView *createFiche() = 0;
};
