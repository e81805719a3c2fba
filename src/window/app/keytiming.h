#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QList>
#include <QPointer>

#include <cstdio>

class QApplication;
class QWidget;

// For the benchmarks: how long a character typed into a note takes to reach
// the screen. Timed from the key press's arrival in the application until
// the note's text area has finished painting it, and written as
// "pinvelo-timing: key painted in X.X ms", one line a key (keys that arrive
// before the text area paints are all painted by that paint). Only typed
// characters are timed (keys that carry text, without Ctrl, Alt or Meta); a
// key that changes nothing on screen ends its timing at the text area's next
// paint.
class KeyTiming : public QObject {
    Q_OBJECT
public:
    explicit KeyTiming(std::FILE *out, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The viewport of the note text area a key press is meant for, or null.
    static QWidget *noteViewportOf(QObject *receiver);

    std::FILE *m_out;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_viewport; // the text area that should paint the presses being timed
    QList<qint64> m_startsNs;      // their arrivals
    bool m_painting = false;
};

// Installs the timing on the whole application when PINVELO_TIMING is set;
// otherwise does nothing and costs nothing afterwards. Returns the watcher,
// or null.
KeyTiming *installKeyTimingIfAsked(QApplication &application);
