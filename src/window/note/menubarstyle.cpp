#include "window/note/menubarstyle.h"

#include <QApplication>
#include <QMenuBar>

int MenuBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // The padding of each title is all the room between two titles.
    if (metric == PM_MenuBarItemSpacing)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                     const QWidget *widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_MenuBarItem && !contents.isEmpty())
        size.setWidth(contents.width() + 2 * TitlePadding);
    return size;
}

QFont MenuBarStyle::font()
{
    QFont f = QApplication::font("QMenuBar");
    f.setPointSizeF(FontPoints);
    // A font set on a widget takes from its parent every property it does not
    // set itself, and the window's own font is bold: bold titles do not fit.
    f.setResolveMask(QFont::AllPropertiesResolved);
    return f;
}

void MenuBarStyle::apply(QMenuBar *bar)
{
    // Owned by the application, so that it outlives every note's bar.
    QCoreApplication *application = QCoreApplication::instance();
    auto *shared = application->findChild<MenuBarStyle *>(QString(), Qt::FindDirectChildrenOnly);
    if (!shared) {
        shared = new MenuBarStyle;
        shared->setParent(application);
    }
    bar->setFont(font());
    bar->setStyle(shared);
}
