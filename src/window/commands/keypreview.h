#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QCoreApplication;
class QKeyEvent;
class QMenu;

// One filter for the whole program, ahead of every widget's own handling:
// it hands each key pressed in a note window to that note's commands, and
// F1 in an open menu to the help at the highlighted item. Menu items only
// show their keys, so a key press runs its command once, menu bar shown or
// hidden.
//
// An application filter sees a key once for every widget the key travels
// through: a key the focused control ignores (every function key in the text
// area) goes on to its parent, and so on up to the window, and the filter is
// asked again at each step with the same event. Only the first step runs the
// binding, so a press runs its command once.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    // The filter the application runs, installed the first time it is asked
    // for; it goes with the application.
    static KeyPreview *installedOn(QCoreApplication *application);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyPreview(QObject *parent) : QObject(parent) {}
    // Whether this is the press already handled, handed on to a parent of the
    // widget that saw it last.
    bool passingUp(const QKeyEvent *key, QWidget *widget);
    static void helpForMenu(QMenu *menu);

    const QKeyEvent *m_lastPress = nullptr;
    QPointer<QWidget> m_lastReceiver;
};
