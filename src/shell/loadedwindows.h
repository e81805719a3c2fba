#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// What every loaded window (a note window or the About window) tells the
// collection about itself.
class LoadedWindow {
public:
    virtual ~LoadedWindow() = default;
    virtual bool isAboutWindow() const = 0;
    virtual QWidget *asWidget() = 0;
};

// The collection of loaded windows, in load order. Commands that act on
// several windows walk it in this order; closing takes a snapshot first,
// since each close removes a window.
class LoadedWindows {
public:
    void add(LoadedWindow *window);
    void remove(LoadedWindow *window);
    int count() const;
    LoadedWindow *at(int index) const;
    bool contains(const LoadedWindow *window) const;
    QList<LoadedWindow *> snapshot() const;

private:
    void prune() const;
    mutable QList<QPointer<QWidget>> m_widgets;
};
