#include "window/app/keyboardreturn.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Long enough for a window manager on a busy machine to have shown the
// notes, short enough that a note the user picks himself is left alone.
constexpr int kWatchMs = 1500;

} // namespace

KeyboardReturn::KeyboardReturn(std::function<void(QWidget *)> giveBack) : m_giveBack(std::move(giveBack))
{
    m_expiry.setSingleShot(true);
    m_expiry.setInterval(kWatchMs);
    connect(&m_expiry, &QTimer::timeout, this, &KeyboardReturn::stop);
}

void KeyboardReturn::watch(QWidget *owner, const QList<QWidget *> &shown)
{
    stop();
    m_owner = owner;
    for (QWidget *w : shown)
        if (w != owner)
            m_shown.append(w);
    if (!m_owner || m_shown.isEmpty())
        return;
    m_watching = connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardReturn::windowActivated);
    m_expiry.start();
}

void KeyboardReturn::windowActivated(QWindow *window)
{
    if (!window || !m_owner)
        return;
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        QWidget *w = m_shown[i];
        if (w && w->windowHandle() == window) {
            m_shown.removeAt(i);
            m_giveBack(m_owner);
            break;
        }
    }
    if (m_shown.isEmpty())
        stop();
}

void KeyboardReturn::stop()
{
    m_expiry.stop();
    disconnect(m_watching);
    m_owner = nullptr;
    m_shown.clear();
}
