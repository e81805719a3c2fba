#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QApplication;

// The text caret blinks while the user works and stays shown, steady, once
// the keyboard and mouse have been left alone for a while, so that an idle
// program runs no timer at all. A key press, a mouse press, or focus moving
// to another widget or window makes it blink again and starts the count
// over.
//
// Blinking is stopped by setting the application's cursor flash time to 0,
// which the text areas follow at once, and resumed with the desktop's own
// flash time as read when the watcher was made. A desktop that does not
// blink the caret is left alone.
class CaretBlinkTimeout : public QObject {
    Q_OBJECT
public:
    explicit CaretBlinkTimeout(std::chrono::milliseconds timeout, QObject *parent = nullptr);
    // Blinking is given back if it was stopped.
    ~CaretBlinkTimeout() override;

    // True while the quiet period is being counted; false once the caret has
    // stopped blinking (or never blinked), when nothing of ours runs.
    bool isCounting() const { return m_quiet.isActive(); }
    // What is left of the quiet period, or 0 when not counting.
    std::chrono::milliseconds quietLeft() const
    {
        return isCounting() ? std::chrono::milliseconds(m_quiet.remainingTime()) : std::chrono::milliseconds(0);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resumeBlinking();
    void stopBlinking();

    const int m_flashTime;
    bool m_stopped = false;
    QTimer m_quiet;
};

// Watches the whole application's input; the watcher belongs to the
// application and is returned for whoever needs to look at it or remove it.
CaretBlinkTimeout *installCaretBlinkTimeout(QApplication &application,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(10));
