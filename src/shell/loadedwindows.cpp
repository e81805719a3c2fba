/*
 * Keeps the loaded windows as guarded widget pointers, which turn null by themselves when a widget
 * is destroyed. Each query first drops the null entries, then casts the remaining widgets back to
 * LoadedWindow, so counts and indexes refer to live windows.
 */
#include "shell/loadedwindows.h"

namespace {
LoadedWindow *asLoaded(QWidget *widget)
{
    return dynamic_cast<LoadedWindow *>(widget);
}
} // namespace

void LoadedWindows::add(LoadedWindow *window)
{
    if (!window || contains(window))
        return;
    m_widgets.append(QPointer<QWidget>(window->asWidget()));
}

void LoadedWindows::remove(LoadedWindow *window)
{
    // The window must still be alive here, since it is asked for its widget.
    if (!window)
        return;
    QWidget *widget = window->asWidget();
    m_widgets.removeIf([widget](const QPointer<QWidget> &p) { return p.isNull() || p.data() == widget; });
}

void LoadedWindows::prune() const
{
    // A window destroyed without going through remove() (a test tearing down)
    // simply drops out of the collection.
    m_widgets.removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
}

int LoadedWindows::count() const
{
    prune();
    return m_widgets.size();
}

LoadedWindow *LoadedWindows::at(int index) const
{
    prune();
    if (index < 0 || index >= m_widgets.size())
        return nullptr;
    return asLoaded(m_widgets.at(index).data());
}

// Compares addresses only and never dereferences the argument.
bool LoadedWindows::contains(const LoadedWindow *window) const
{
    prune();
    for (const auto &p : m_widgets)
        if (asLoaded(p.data()) == window)
            return true;
    return false;
}

// These are plain pointers: one goes stale if its window is destroyed while the list is walked.
QList<LoadedWindow *> LoadedWindows::snapshot() const
{
    prune();
    QList<LoadedWindow *> list;
    for (const auto &p : m_widgets)
        list.append(asLoaded(p.data()));
    return list;
}
