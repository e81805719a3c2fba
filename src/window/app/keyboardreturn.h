#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;
class QWindow;

// After the minimized notes are shown again, the keyboard belongs to the
// note the command ran in. Its activation is asked for last, but a window
// manager may still hand the keyboard to a note it shows again afterwards:
// Xfce's takes that last request for the window it believes active already,
// while the change to the shown notes is under way. For a moment, a shown
// note that becomes the active window hands the keyboard back, once.
class KeyboardReturn : public QObject {
public:
    explicit KeyboardReturn(std::function<void(QWidget *)> giveBack);

    // From now on, for a second and a half at most, the first activation
    // of each of `shown` gives the keyboard back to `owner`.
    void watch(QWidget *owner, const QList<QWidget *> &shown);

private:
    void windowActivated(QWindow *window);
    void stop();

    std::function<void(QWidget *)> m_giveBack;
    QPointer<QWidget> m_owner;
    QList<QPointer<QWidget>> m_shown;
    QTimer m_expiry;
    QMetaObject::Connection m_watching;
};
