#include "window/note/caretblink.h"

#include <QApplication>
#include <QEvent>

CaretBlinkTimeout::CaretBlinkTimeout(std::chrono::milliseconds timeout, QObject *parent)
    : QObject(parent)
    , m_flashTime(QApplication::cursorFlashTime())
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(timeout);
    connect(&m_quiet, &QTimer::timeout, this, &CaretBlinkTimeout::stopBlinking);
    // The program has just started and nobody has typed yet: count from now.
    if (m_flashTime > 0)
        m_quiet.start();
}

CaretBlinkTimeout::~CaretBlinkTimeout()
{
    // When the application itself is going away (it owns us), its style
    // settings may already be gone: touch nothing then.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_stopped)
        QApplication::setCursorFlashTime(m_flashTime);
}

bool CaretBlinkTimeout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // a key taken by a shortcut never arrives as KeyPress
    case QEvent::InputMethod:      // typing through an input method
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        // Filters run before the receiver, so a text area getting focus
        // already sees the flash time given back.
        resumeBlinking();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkTimeout::resumeBlinking()
{
    if (m_flashTime <= 0)
        return;
    if (m_stopped) {
        m_stopped = false;
        QApplication::setCursorFlashTime(m_flashTime);
    }
    m_quiet.start();
}

void CaretBlinkTimeout::stopBlinking()
{
    m_stopped = true;
    // The text areas stop their blink timer and leave the caret shown.
    QApplication::setCursorFlashTime(0);
}

CaretBlinkTimeout *installCaretBlinkTimeout(QApplication &application, std::chrono::milliseconds timeout)
{
    auto *watcher = new CaretBlinkTimeout(timeout, &application);
    application.installEventFilter(watcher);
    return watcher;
}
