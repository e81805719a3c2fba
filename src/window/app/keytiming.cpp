#include "window/app/keytiming.h"

#include "window/note/feuille1.h"
#include "window/note/notetext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWindow>

KeyTiming::KeyTiming(std::FILE *out, QObject *parent) : QObject(parent), m_out(out)
{
    m_clock.start();
}

QWidget *KeyTiming::noteViewportOf(QObject *receiver)
{
    // A key from the window system is handed to the top-level window first,
    // which passes it on to its focus widget: that first step is its arrival.
    auto *window = qobject_cast<QWindow *>(receiver);
    if (!window)
        return nullptr;
    auto *edit = qobject_cast<QPlainTextEdit *>(window->focusObject());
    if (!edit)
        return nullptr;
    auto *note = dynamic_cast<Feuille1 *>(edit->window());
    if (!note || note->noteText().editorIfMade() != edit)
        return nullptr;
    return edit->viewport();
}

bool KeyTiming::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            break;
        if (QWidget *viewport = noteViewportOf(watched)) {
            if (viewport != m_viewport)
                m_startsNs.clear();
            m_viewport = viewport;
            m_startsNs.append(m_clock.nsecsElapsed());
        }
        break;
    }
    case QEvent::Paint:
        if (m_painting || !m_viewport || watched != m_viewport)
            break;
        {
            // Filters only see an event before its receiver: let the viewport
            // paint now, through the usual path, and take the time after.
            m_painting = true;
            QCoreApplication::sendEvent(watched, event);
            m_painting = false;
            const qint64 endNs = m_clock.nsecsElapsed();
            for (const qint64 startNs : std::as_const(m_startsNs))
                std::fprintf(m_out, "pinvelo-timing: key painted in %.1f ms\n", double(endNs - startNs) / 1e6);
            std::fflush(m_out);
            m_startsNs.clear();
            m_viewport = nullptr;
        }
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

KeyTiming *installKeyTimingIfAsked(QApplication &application)
{
    if (!qEnvironmentVariableIsSet("PINVELO_TIMING"))
        return nullptr;
    auto *timing = new KeyTiming(stderr, &application);
    application.installEventFilter(timing);
    return timing;
}
