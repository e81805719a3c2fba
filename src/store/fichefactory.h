#pragma once

#include <QList>

class FicheView;
class NoteFile;
class QWidget;

// What the note store opens notes in and finds them by. The window layer
// owns the windows, their list and the numbers in their captions; the store
// only fills the windows and hands them back, since showing a window and
// giving it the focus belong to the layer that owns them.
class FicheFactory {
public:
    virtual ~FicheFactory() = default;
    // The open note windows, in load order (the About window is none).
    virtual QList<FicheView *> openFiches() const = 0;
    // A new note window, set up, among the open ones, captioned with the
    // next window number ("pinvelo 7"), not shown; null when none could be
    // made.
    virtual FicheView *createFiche() = 0;
    // Whether `window` is one of the open note windows: windows shown one
    // by one, letting events run after each, may be closed meanwhile. By
    // default a look through openFiches(); a maker that keeps its windows
    // in a list of its own answers without making one.
    virtual bool isOpenFiche(const QWidget *window) const;
};

// The one answer to "which open window shows this file": the window whose
// note owns `file`'s number, or shows the same copy of a note file; null
// when none does. A handled or new note shows no file.
FicheView *ficheShowing(const FicheFactory &fiches, const NoteFile &file);
