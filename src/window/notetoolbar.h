#pragma once

#include "window/toolbutton.h"

#include <QFrame>

#include <array>

class Feuille1;

// The toolbar of a note, `PicBar`: one widget that draws the fifteen
// picture buttons and takes the mouse for them by position. A press on a
// button keeps the mouse for that button until the release, as a button of
// its own would; a release over it is a click; the second press of a double
// click is no new press. What each event does is the window's toolbar
// handling (window/toolbar.cpp).
class NoteToolbar : public QFrame {
    Q_OBJECT

public:
    static constexpr int ButtonCount = 15;

    NoteToolbar(Feuille1 *window, QWidget *parent);

    Feuille1 *note() const { return m_window; }
    ToolButton button(int index) { return ToolButton(this, index); }
    // The button at a point of the toolbar, or -1 for the bare toolbar.
    int buttonAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    friend class ToolButton;
    static constexpr int Bare = ButtonCount; // the press was on the bare toolbar

    QRect buttonRect(int index) const;
    bool bit(quint16 bits, int index) const { return (bits >> index) & 1u; }
    void setBit(quint16 &bits, int index, bool on);
    // The pointer shown is that of the button under the mouse.
    void showPointerAt(QPoint point);
    // The button a press or release is for: the one that has the mouse, or
    // the one under it.
    int target(QPoint point) const;

    Feuille1 *m_window;
    std::array<qint16, ButtonCount> m_left{}; // twips
    std::array<qint16, ButtonCount> m_top{};
    quint16 m_pressedLook = 0; // a set bit: that button shows its pressed picture
    quint16 m_noDrop = 0;      // a set bit: that button's pointer is the no-drop sign
    qint8 m_capture = -1;      // the button (or Bare) a held mouse button went down on
    bool m_clickArmed = false; // a press on m_capture awaits its release
};
