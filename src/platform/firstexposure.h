#pragma once

#include <QObject>

#include <functional>

// Runs a call once, just after the first of the application's windows to
// reach the screen has been drawn, or at once when one already is there.
// For what has no use before a window is on the screen and would only hold
// the first one back.
class FirstExposure : public QObject {
public:
    // Whether some window of the application is on the screen now.
    static bool anyWindowExposed();

    // Replaces a call still waiting.
    void callOnce(std::function<void()> call);
    bool waiting() const { return bool(m_call); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run();

    std::function<void()> m_call;
};
