// The note window's key handling. It sees every key before the focused
// control and runs the bound command; menu items only show their keys, so a
// key press runs its command once, menu bar shown or hidden.
#include "platform/platform.h"
#include "shell/appstate.h"
#include "window/tagline.h"
#include "store/fichesave.h"
#include "store/ficherestore.h"
#include "window/editcommands.h"
#include "window/feuille1.h"
#include "window/printing.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

constexpr int KeyShift = 1;
constexpr int KeyCtrl = 2;
constexpr int KeyAlt = 4;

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
        QWidget *owner = menu;
        while (owner && !dynamic_cast<Feuille1 *>(owner))
            owner = owner->parentWidget();
        auto *note = dynamic_cast<Feuille1 *>(owner);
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
    m_menusMode = Menus_visibles->Tag == QLatin1String("True") ? 0 : -1;
    applyMenusMode(*this);
}

void Feuille1::keyDown(int key, int shift)
{
    if (key == Qt::Key_Escape) {
        toggleMenuBar();
        return;
    }
    switch (key) {
    case Qt::Key_F1:
        if (shift == KeyCtrl) {
            mnuFileItemClick(0);
        } else if (shift == KeyShift) {
            int others = 0, minimized = 0;
            for (LoadedWindow *w : m_app.windows.snapshot()) {
                auto *note = dynamic_cast<Feuille1 *>(w);
                if (!note || note == this)
                    continue;
                ++others;
                if (note->isMinimized())
                    ++minimized;
            }
            if (minimized < others)
                menFenItemClick(0);
        } else if (shift == 0) {
            openHelp(m_helpContextId);
        }
        break;
    case Qt::Key_F2:
        if (shift == 0) {
            insertDateTime(Texte1, m_app.platform.now());
        } else if (shift == KeyCtrl) {
            mnuFileItemClick(1);
        } else if (shift == KeyShift) {
            bool anyMinimized = false;
            for (LoadedWindow *w : m_app.windows.snapshot())
                if (w && !w->isAboutWindow() && w->asWidget()->isMinimized())
                    anyMinimized = true;
            if (anyMinimized)
                menFenItemClick(1);
        }
        break;
    case Qt::Key_F3:
        if (shift == KeyCtrl) {
            if (!isEmptyNoteText(ficheText()) && m_dirtyTag == QLatin1String("True"))
                saveFicheNow(m_app, *this);
        } else if (shift == KeyShift) {
            if (m_app.windows.count() > 1)
                menFenItemClick(2);
        }
        break;
    case Qt::Key_F4:
        if (shift == 0)
            printFiche(m_app, *this);
        else if (shift == KeyCtrl)
            quitAll();
        else if (shift == KeyShift)
            reloadClosedFiches(m_app, *this);
        break;
    case Qt::Key_F5:
        if (shift == KeyCtrl) {
            if (!ficheText().isEmpty())
                selectAllText(Texte1);
        } else if (shift == KeyShift) {
            menFenItemClick(5);
        }
        break;
    case Qt::Key_F6:
        if (shift == KeyCtrl) {
            if (clipboardHasText())
                clearClipboardIfText();
        } else if (shift == KeyShift) {
            newFiche();
        }
        break;
    case Qt::Key_F7:
        if (shift == 0)
            chooseFont();
        else if (shift == KeyShift)
            destroyAllFiches();
        break;
    case Qt::Key_F8:
        if (shift == 0)
            chooseBackColor();
        else if (shift == KeyCtrl)
            mnuOptItemClick(1);
        break;
    case Qt::Key_F9:
        if (shift == 0)
            chooseTextColor();
        else if (shift == KeyCtrl)
            mnuOptItemClick(2);
        break;
    case Qt::Key_F11:
        if (shift == 0)
            toggleMenuBar();
        break;
    default:
        break;
    }
}
