#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's own style, with each standard icon made once. Every
// note's menu bar makes its overflow button when it is built, and that button
// asks the style for its icon: without this, each of hundreds of notes would
// decode the same pictures again and keep its own copy of them.
class SharedIconsStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // Makes it the application's style, keeping the palette the desktop gave.
    static void install();

private:
    mutable QHash<int, QIcon> m_icons;
};
