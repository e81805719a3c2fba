#pragma once

#include "shell/loadedwindows.h"

#include <QString>

// The small public face of a note window that the note store works through:
// the store reads and sets a note's text, state, geometry, font, colours and
// display modes here and never reaches into the window's widgets.
class FicheView : public LoadedWindow {
public:
    bool isAboutWindow() const override { return false; }

    // The window's own Tag: "" (no note number), the number as text (may
    // carry a leading space), or "OK" (its close has been handled).
    virtual QString tag() const = 0;
    virtual void setTag(const QString &tag) = 0;

    // The caption.
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &caption) = 0;

    // FichePath: scratch space for the path of the last note file handled.
    virtual QString fichePath() const = 0;
    virtual void setFichePath(const QString &path) = 0;

    // The note's text (Texte1). Setting it is a change of the text, so it
    // sets the dirty flag.
    virtual QString ficheText() const = 0;
    virtual void setFicheText(const QString &text) = 0;

    // The dirty flag, the Tag of Texte1: whether the text was changed since
    // it was last read or written.
    virtual bool isDirty() const = 0;
    virtual void setDirty(bool dirty) = 0;

    // Whether the note's file could not be read when it was opened: such a
    // window never deletes or overwrites that file.
    virtual bool unreadableFile() const = 0;
    virtual void setUnreadableFile(bool unreadable) = 0;

    // Geometry of the outer frame, in twips.
    virtual int topTwips() const = 0;
    virtual int leftTwips() const = 0;
    virtual int widthTwips() const = 0;
    virtual int heightTwips() const = 0;
    virtual void setTopTwips(int top) = 0;
    virtual void setLeftTwips(int left) = 0;
    virtual void setWidthTwips(int width) = 0;
    virtual void setHeightTwips(int height) = 0;
    // Moves the window onto the nearest screen when its frame lies wholly
    // outside every screen; size kept.
    virtual void keepOnScreen() = 0;

    // Font and colours of Texte1. The setters answer false when the text
    // area refuses the value (and then keep the previous one).
    virtual QString fontName() const = 0;
    virtual bool setFontName(const QString &name) = 0;
    virtual double fontSize() const = 0;
    virtual bool setFontSize(double points) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual bool fontItalic() const = 0;
    virtual void setFontItalic(bool italic) = 0;
    // Colours as stored: 32-bit 00BBGGRR, top bit set for a system colour.
    virtual qint32 backColor() const = 0;
    virtual void setBackColor(qint32 color) = 0;
    virtual qint32 foreColor() const = 0;
    virtual void setForeColor(qint32 color) = 0;

    // The toolbar (PicBar) and the check marks of the two Options items.
    virtual bool toolbarVisible() const = 0;
    virtual void setToolbarVisible(bool visible) = 0;
    virtual void setHelpItemChecked(bool checked) = 0;    // MnuOptItem(1)
    virtual void setToolbarItemChecked(bool checked) = 0; // MnuOptItem(2)

    // The records of the display modes, the Tags of Aide_Stat_visible and
    // Menus_visibles: whether each mode is shown.
    virtual bool helpModeShown() const = 0;
    virtual bool menusModeShown() const = 0;

    // The working copies of the display modes (16-bit flags, 0 off), which a
    // save or a restore sets from the records or the stored values.
    virtual void setHelpMode(int mode) = 0;
    virtual void setMenusMode(int mode) = 0;
    virtual void setToolbarMode(int mode) = 0;

    // Show the context-help mode (resp. the menu bar) on or off in this
    // window, and record it in its Tag.
    virtual void showHelpMode(bool on) = 0;
    virtual void showMenusMode(bool on) = 0;

    // Lays out the text area and the status label (LayoutTextArea, then
    // LayoutStatusLabel).
    virtual void layoutFiche() = 0;
};
