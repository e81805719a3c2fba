#include "window/commands/keypreview.h"

#include "window/commands/notecommands.h"
#include "window/commands/notemenus.h"
#include "window/note/feuille1.h"
#include "window/table/commandtable.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr int KeyShift = KeyShiftState::Shift;
constexpr int KeyCtrl = KeyShiftState::Ctrl;
constexpr int KeyAlt = KeyShiftState::Alt;

int shiftState(Qt::KeyboardModifiers mods)
{
    int state = 0;
    if (mods & Qt::ShiftModifier)
        state |= KeyShift;
    if (mods & Qt::ControlModifier)
        state |= KeyCtrl;
    if (mods & Qt::AltModifier)
        state |= KeyAlt;
    if (mods & Qt::MetaModifier)
        state |= 8; // matches no binding
    return state;
}

} // namespace

KeyPreview *KeyPreview::installedOn(QCoreApplication *application)
{
    // Found among the application's children, not kept aside: a test that
    // makes its own application gets a filter of its own.
    auto *preview = application->findChild<KeyPreview *>(QString(), Qt::FindDirectChildrenOnly);
    if (!preview) {
        preview = new KeyPreview(application);
        application->installEventFilter(preview);
    }
    return preview;
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        // The press is over: the next press at the same address is new.
        m_lastPress = nullptr;
        m_lastReceiver = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (passingUp(key, widget))
        return false;
    m_lastPress = key;
    m_lastReceiver = widget;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier)
            helpForMenu(menu);
        return false;
    }
    auto *note = dynamic_cast<Feuille1 *>(widget->window());
    NoteCommands *commands = note && note->keyPreview() ? NoteCommands::of(*note) : nullptr;
    if (commands) {
        // A command may open a dialog whose own keys pass through here
        // meanwhile; once it is back, this press goes on up as before.
        const QPointer<QWidget> receiver = m_lastReceiver;
        commands->keyDown(key->key(), shiftState(key->modifiers()));
        m_lastPress = key;
        m_lastReceiver = receiver;
    }
    return false;
}

bool KeyPreview::passingUp(const QKeyEvent *key, QWidget *widget)
{
    if (key != m_lastPress || !m_lastReceiver || m_lastReceiver == widget)
        return false;
    if (!widget->isAncestorOf(m_lastReceiver))
        return false;
    m_lastReceiver = widget;
    return true;
}

void KeyPreview::helpForMenu(QMenu *menu)
{
    // The menus are every note's: the help is that of the note the open
    // menu acts on.
    Feuille1 *note = NoteMenus::noteOfMenu(menu);
    NoteCommands *commands = note ? NoteCommands::of(*note) : nullptr;
    if (!commands)
        return;
    // The highlighted item's topic; with none highlighted yet, the open
    // menu's own.
    QAction *item = menu->activeAction();
    if (!item)
        item = menu->menuAction();
    commands->openHelp(item->property("helpContext").toInt());
}
