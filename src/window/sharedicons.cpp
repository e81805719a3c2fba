#include "window/sharedicons.h"

#include <QApplication>
#include <QPalette>

QIcon SharedIconsStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // An option may ask for a particular state or size: only the plain
    // request, the one every menu bar makes, is kept.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    auto kept = m_icons.constFind(int(icon));
    if (kept == m_icons.constEnd())
        kept = m_icons.insert(int(icon), QProxyStyle::standardIcon(icon, nullptr, nullptr));
    return *kept;
}

void SharedIconsStyle::install()
{
    // Setting a style resets the palette to the style's own; the notes keep
    // the one the desktop gave.
    const QPalette palette = QApplication::palette();
    QApplication::setStyle(new SharedIconsStyle);
    QApplication::setPalette(palette);
}
