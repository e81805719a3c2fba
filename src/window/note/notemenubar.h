#pragma once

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
};
