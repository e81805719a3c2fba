/*
 * Holds one call until a window is exposed, watching through an event filter on the application.
 * callOnce() either runs the call itself or leaves it to eventFilter(), which queues run().
 */
#include "platform/firstexposure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

bool FirstExposure::anyWindowExposed()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (window->isExposed())
            return true;
    }
    return false;
}

void FirstExposure::callOnce(std::function<void()> call)
{
    // Read before m_call is replaced: a waiting call already has its filter or its queued run,
    // which then takes the new call.
    const bool wasWaiting = waiting();
    m_call = std::move(call);
    if (anyWindowExposed()) {
        run();
        return;
    }
    if (!wasWaiting)
        QCoreApplication::instance()->installEventFilter(this);
}

bool FirstExposure::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow *>(watched)->isExposed()) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Queued: the window draws itself on this very event, first.
        QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FirstExposure::run()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Empty when callOnce() ran a call while an earlier run() was still queued.
    if (!m_call)
        return;
    // Emptied before the call is made, since the call may itself use callOnce().
    const std::function<void()> call = std::move(m_call);
    m_call = nullptr;
    call();
}
