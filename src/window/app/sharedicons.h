#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's own style, with each standard icon made once. Every
// note's menu bar makes its overflow button when it is built, and that button
// asks the style for its icon: without this, each of hundreds of notes would
// decode the same pictures again and keep its own copy of them.
//
// Nothing in a note moves by animation: a window laying out its bars would
// otherwise make an animation object for each bar it places, at every
// resize, only to run it for no time.
class SharedIconsStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    // Makes it the application's style, keeping the palette the desktop gave.
    static void install();

private:
    mutable QHash<int, QIcon> m_icons;
};
