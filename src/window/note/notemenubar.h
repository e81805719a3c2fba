#pragma once

#include "window/note/tagline.h"

#include <QMenuBar>

// A note's menu bar. At rest (no title highlighted) every note of one width
// shows the same seven titles in the same colours, and drawing them through
// the style, each title's text shaped again, is a good share of what
// showing a note costs: the bar at rest is drawn once for all of them and
// kept. A highlighted title, an open menu or a keyboard walk along the bar
// is drawn by the menu bar itself, as always.
class NoteMenuBar : public QMenuBar {
public:
    explicit NoteMenuBar(QWidget *parent = nullptr) : QMenuBar(parent) {}

    // The bar shown or hidden (Escape, F11), recorded in the Tag of
    // `Menus_visibles`, which the bar keeps.
    void setShown(bool shown);
    bool shown() const { return m_shownTag.Tag; }
    TagLine *shownTag() { return &m_shownTag; }

    // The looks kept so far, and forgetting them (the next bars at rest are
    // drawn afresh and kept again).
    static int keptLooks();
    static void forgetLooks();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Everything the bar at rest looks like, as text.
    QString looksKey() const;
    // Draws the bar as it stands into the kept looks.
    void keepLook(const QString &key);

    bool m_drawingOnce = false;
    TagLine m_shownTag;
};
