#include "window/accessibility.h"

#include "window/feuille1.h"
#include "window/toolbutton.h"

#include <QAccessibleWidget>

namespace {

// A toolbar picture, which Qt would announce as an image: a push button
// named after its command, which a reader can press as a click would.
class ToolButtonAccessible : public QAccessibleWidget {
public:
    explicit ToolButtonAccessible(ToolButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            static_cast<ToolButton *>(widget())->click();
    }
};

// One of the window's own surfaces, told by its role.
class RoleAccessible : public QAccessibleWidget {
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
};

QAccessibleInterface *noteAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ToolButton"))
        return new ToolButtonAccessible(static_cast<ToolButton *>(object));
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || !qobject_cast<Feuille1 *>(widget->window()))
        return nullptr;
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String("LblStatut"))
        return new RoleAccessible(widget, QAccessible::StatusBar);
    if (className == QLatin1String("QFrame") && object->objectName() == QLatin1String("PicBar"))
        return new RoleAccessible(widget, QAccessible::ToolBar);
    return nullptr;
}

} // namespace

void installNoteAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(noteAccessible);
}
