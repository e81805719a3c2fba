#pragma once

#include <QProxyStyle>

class QMenuBar;

// The note's menu bar at the scale it was drawn for: the desktop's menu font
// at 8 points, each title padded by 6 pixels either side and the titles side
// by side, so that the seven titles share one line at the note's designed
// width (413 pixels) whatever the desktop's style pads its menu bars with.
class MenuBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr double FontPoints = 8.0;
    static constexpr int TitlePadding = 6; // pixels either side of a title

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override;

    // Gives a note's menu bar its font and style. Every note shares one style.
    static void apply(QMenuBar *bar);
    // The desktop's menu font at the menu bar's size, every property set, so
    // that none of the window's own (bold) font reaches the menu bar.
    static QFont font();
};
