#include "window/note/accessibility.h"

#include "window/note/feuille1.h"
#include "window/note/notetoolbar.h"
#include "window/note/toolbutton.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace {

// One button of the toolbar, which draws it: a push button named after its
// command, which a reader can press as a click would. It has no widget of
// its own; the toolbar's interface makes it and answers for it.
class ToolButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ToolButtonAccessible(NoteToolbar *bar, int index) : m_bar(bar), m_index(index) {}

    bool isValid() const override { return m_bar; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? NoteToolbar::hintOf(m_index) : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_bar || !m_bar->isVisible())
            s.invisible = true;
        return s;
    }

    QRect rect() const override
    {
        if (!m_bar)
            return QRect();
        const QRect r = m_bar->button(m_index).rect();
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (m_bar && actionName == pressAction())
            m_bar->button(m_index).click();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<NoteToolbar> m_bar;
    int m_index;
};

// The toolbar, which Qt would announce as a bare frame: a tool bar whose
// children are its fifteen buttons.
class ToolbarAccessible : public QAccessibleWidget {
public:
    explicit ToolbarAccessible(NoteToolbar *bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}

    ~ToolbarAccessible() override
    {
        for (QAccessible::Id id : m_ids) {
            if (id)
                QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return NoteToolbar::ButtonCount; }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= NoteToolbar::ButtonCount)
            return nullptr;
        if (!m_ids[index]) {
            auto *button = new ToolButtonAccessible(static_cast<NoteToolbar *>(widget()), index);
            m_ids[index] = QAccessible::registerAccessibleInterface(button);
        }
        return QAccessible::accessibleInterface(m_ids[index]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < NoteToolbar::ButtonCount; ++i) {
            if (m_ids[i] && QAccessible::accessibleInterface(m_ids[i]) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        auto *bar = static_cast<NoteToolbar *>(widget());
        const int index = bar->buttonAt(bar->mapFromGlobal(QPoint(x, y)));
        return index < 0 ? nullptr : child(index);
    }

private:
    mutable std::array<QAccessible::Id, NoteToolbar::ButtonCount> m_ids{};
};

// One of the window's own surfaces, told by its role.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
};

QAccessibleInterface *noteAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("NoteToolbar"))
        return new ToolbarAccessible(static_cast<NoteToolbar *>(object));
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !qobject_cast<Feuille1 *>(widget->window()))
        return nullptr;
    // The note is a window to a reader, as the toolkit tells of its main
    // windows.
    if (className == QLatin1String("Feuille1"))
        return new RoleAccessible(widget, QAccessible::Window);
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("LblStatut"))
        return new RoleAccessible(widget, QAccessible::StatusBar);
    return nullptr;
}

} // namespace

void installNoteAccessibility()
{
    QAccessible::installFactory(noteAccessible);
}

void removeNoteAccessibility()
{
    QAccessible::removeFactory(noteAccessible);
}
