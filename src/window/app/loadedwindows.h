#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The loaded windows, note windows and the About window, in load order: the
// note collection's own list. Commands that act on several windows walk it
// in this order; closing takes a snapshot first, since each close removes a
// window. A window destroyed without leaving it simply drops out.
class LoadedWindows {
public:
    void add(QWidget *window);
    void remove(const QWidget *window);
    int count() const;
    QWidget *at(int index) const;
    bool contains(const QWidget *window) const;
    QList<QWidget *> snapshot() const;

private:
    void prune() const;
    mutable QList<QPointer<QWidget>> m_widgets;
};
