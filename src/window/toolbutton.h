#pragma once

#include <QLabel>
#include <QPixmap>

class Feuille1;

// One picture button of the toolbar. It shows one of its two pictures and
// passes its mouse events to its window's toolbar handling; positions are
// kept in twips, as everything else is.
class ToolButton : public QLabel {
    Q_OBJECT

public:
    ToolButton(Feuille1 *window, int index, QWidget *parent);

    int index() const { return m_index; }
    int leftTwips() const { return m_leftTwips; }
    int topTwips() const { return m_topTwips; }
    int widthTwips() const { return 360; }
    int heightTwips() const { return 330; }
    void setLeftTwips(int left);
    void setTopTwips(int top);
    void setPicture(const QPixmap &picture);
    // The picture shown, as the key it was set from.
    qint64 pictureKey() const { return pixmap().cacheKey(); }
    // Runs the button's command as a complete left click does: how a screen
    // reader presses it.
    void click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place();
    Feuille1 *m_window;
    int m_index;
    int m_leftTwips = 0;
    int m_topTwips = 0;
    bool m_pressed = false; // a press on this button awaits its release
};
