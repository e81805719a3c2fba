/*
 * Notes the wall-clock time at which each window is first exposed, seen through an event filter,
 * and prints the latest among the expected windows. Times are recorded before expect() names those
 * windows as well as after, so both paths end in the same check, writeIfAllExposed(). Once the
 * line is written, later exposures are ignored.
 */
#include "platform/exposetiming.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <ctime>

ExposeTiming::ExposeTiming(std::FILE *out, const QString &prefix, QObject *parent)
    : QObject(parent), m_out(out), m_prefix(prefix)
{
}

qint64 ExposeTiming::realtimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void ExposeTiming::expect(const QList<QWidget *> &windows)
{
    for (QWidget *widget : windows) {
        // A widget without a native window has no handle yet and is not waited for.
        if (widget && widget->windowHandle())
            m_expected.append(widget->windowHandle());
    }
    m_expecting = true;
    writeIfAllExposed();
}

bool ExposeTiming::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && !m_written) {
        auto *window = qobject_cast<QWindow *>(watched);
        // The window counts as exposed by the time its event arrives; an
        // expose that hides it (unmapped, minimised) is not the moment.
        if (window && window->isExposed() && !m_firstExposedNs.contains(window)) {
            m_firstExposedNs.insert(window, realtimeNs());
            if (m_expecting)
                writeIfAllExposed();
        }
    }
    return QObject::eventFilter(watched, event);
}

void ExposeTiming::writeIfAllExposed()
{
    if (m_written)
        return;
    // Stays 0, and is printed so, when no expected window is left alive.
    qint64 last = 0;
    for (const QPointer<QWindow> &window : m_expected) {
        if (!window)
            continue;
        const auto at = m_firstExposedNs.constFind(window.data());
        if (at == m_firstExposedNs.constEnd())
            return;
        last = std::max(last, *at);
    }
    m_written = true;
    std::fprintf(m_out, "%s: every window exposed at %lld\n", qPrintable(m_prefix), static_cast<long long>(last));
    std::fflush(m_out);
}
