// The note window's key handling. It sees every key before the focused
// control and runs the bound command; menu items only show their keys, so a
// key press runs its command once, menu bar shown or hidden.
#include "window/commands/commandtable.h"
#include "window/commands/notemenus.h"
#include "window/note/feuille1.h"
#include "window/note/tagline.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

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

// One filter for the whole program, ahead of every widget's own handling:
// it hands each key pressed in a note window to that window, and F1 in an
// open menu to the help at the highlighted item.
//
// An application filter sees a key once for every widget the key travels
// through: a key the focused control ignores (every function key in the text
// area) goes on to its parent, and so on up to the window, and the filter is
// asked again at each step with the same event. Only the first step runs the
// binding, so a press runs its command once.
class KeyPreview : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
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
        if (note && note->keyPreview()) {
            // A command may open a dialog whose own keys pass through here
            // meanwhile; once it is back, this press goes on up as before.
            const QPointer<QWidget> receiver = m_lastReceiver;
            note->keyDown(key->key(), shiftState(key->modifiers()));
            m_lastPress = key;
            m_lastReceiver = receiver;
        }
        return false;
    }

private:
    // Whether this is the press already handled, handed on to a parent of the
    // widget that saw it last.
    bool passingUp(const QKeyEvent *key, QWidget *widget)
    {
        if (key != m_lastPress || !m_lastReceiver || m_lastReceiver == widget)
            return false;
        if (!widget->isAncestorOf(m_lastReceiver))
            return false;
        m_lastReceiver = widget;
        return true;
    }

    const QKeyEvent *m_lastPress = nullptr;
    QPointer<QWidget> m_lastReceiver;

    static void helpForMenu(QMenu *menu)
    {
        // The menus are every note's: the help is that of the note the open
        // menu acts on.
        Feuille1 *note = NoteMenus::noteOfMenu(menu);
        if (!note)
            return;
        // The highlighted item's topic; with none highlighted yet, the open
        // menu's own.
        QAction *item = menu->activeAction();
        if (!item)
            item = menu->menuAction();
        note->openHelp(item->property("helpContext").toInt());
    }
};

} // namespace

void Feuille1::enableKeyPreview()
{
    static KeyPreview *preview = nullptr;
    if (!preview) {
        preview = new KeyPreview;
        qApp->installEventFilter(preview);
    }
    m_keyPreview = true;
}

void Feuille1::toggleMenuBar()
{
    m_menusMode = Menus_visibles->Tag ? 0 : -1;
    applyMenusMode(*this);
}

void Feuille1::keyDown(int key, int shift)
{
    // A key whose command has nothing to act on now does nothing.
    const CommandRow *row = commandAtKey(key, shift);
    if (row && commandAllowed(row->command, CommandPath::Key))
        runCommand(row->command);
}
