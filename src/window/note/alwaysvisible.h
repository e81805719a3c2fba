#pragma once

#include <QObject>

class Platform;
class QWidget;

// A note's "Toujours visible": the check mark of its Fenêtre item, and the
// window kept above the others while it is on. Only one note carries the
// mark at a time: marking one tells the owner, which takes it from the rest.
class AlwaysVisible : public QObject {
    Q_OBJECT

public:
    // A child of the window, which it goes with.
    AlwaysVisible(Platform &platform, QWidget &window);

    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    // The command: the mark turned over, the window kept above or let go.
    void toggle();
    // Keeps the window above the others (and reports the mark), or lets it go.
    void keepAbove();
    void release();
    // Whether the desktop keeps the window above the others now.
    bool keptAbove() const;

signals:
    void checkedChanged();
    // The window has just been kept above as the one always-visible note.
    void marked();

private:
    Platform &m_platform;
    QWidget &m_window;
    bool m_checked = false;
};
