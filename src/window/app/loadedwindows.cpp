/*
 * Holds guarded pointers to windows it does not own, and each query first drops the destroyed
 * ones, so counts and positions cover living windows only.
 */
#include "window/app/loadedwindows.h"

void LoadedWindows::add(QWidget *window)
{
    if (!window || contains(window))
        return;
    m_widgets.append(QPointer<QWidget>(window));
}

void LoadedWindows::remove(const QWidget *window)
{
    m_widgets.removeIf([window](const QPointer<QWidget> &p) { return p.isNull() || p.data() == window; });
}

void LoadedWindows::prune() const
{
    m_widgets.removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
}

int LoadedWindows::count() const
{
    prune();
    return int(m_widgets.size());
}

QWidget *LoadedWindows::at(int index) const
{
    // Pruning can shift positions: with a destroyed window before A, at(0) gives A and at(1) null.
    prune();
    if (index < 0 || index >= m_widgets.size())
        return nullptr;
    return m_widgets.at(index).data();
}

bool LoadedWindows::contains(const QWidget *window) const
{
    if (!window)
        return false;
    prune();
    for (const auto &p : m_widgets)
        if (p.data() == window)
            return true;
    return false;
}

// The copied pointers are unguarded: check each with contains(), which only compares addresses,
// before using it.
QList<QWidget *> LoadedWindows::snapshot() const
{
    prune();
    QList<QWidget *> list;
    for (const auto &p : m_widgets)
        list.append(p.data());
    return list;
}
