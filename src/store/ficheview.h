#pragma once

#include "store/fichesettings.h"
#include "store/notefile.h"

#include <QString>

class QWidget;

// The small public face of a note window that the note store works through:
// the store reads and sets a note's file, text, state and settings here as
// plain values and never reaches into the window's widgets.
class FicheView {
public:
    virtual ~FicheView() = default;
    // The window itself, for its owner to show or follow.
    virtual QWidget *asWidget() = 0;

    // The note file this window stands for.
    virtual NoteFile noteFile() const = 0;
    virtual void setNoteFile(const NoteFile &file) = 0;

    // The caption.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &caption) = 0;

    // The note's text (Texte1). Setting it is a change of the text, so it
    // sets the dirty flag.
    virtual QString ficheText() const = 0;
    virtual void setFicheText(const QString &text) = 0;

    // The dirty flag, the Tag of Texte1: whether the text was changed since
    // it was last read or written.
    virtual bool isDirty() const = 0;
    virtual void setDirty(bool dirty) = 0;

    // What the window shows, as its section would be written: the frame, the
    // font and colours of Texte1, and each display mode as -1 (shown) or 0.
    virtual FicheSettingsValues ficheSettings() const = 0;
    // Shows the values: the display modes (the toolbar, the context-help
    // mode, the menu bar; their check marks follow what is shown), the
    // frame, the font and the colours. The font is one the text area takes (usableFicheSettings).
    virtual void showFicheSettings(const FicheSettingsValues &values) = 0;
    // Moves the window onto the nearest screen when its frame lies wholly
    // outside every screen; size kept.
    virtual void keepOnScreen() = 0;
    // Lays out the text area and the status label (LayoutTextArea, then
    // LayoutStatusLabel).
    virtual void layoutFiche() = 0;
};
