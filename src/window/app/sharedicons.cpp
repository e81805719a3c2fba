#include "window/app/sharedicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

#include <functional>

namespace {

// An icon read when it is first drawn or measured. The menu bar's overflow
// button asks for its icon when the bar is built, and at a note's width
// that button is never shown: reading the picture then would probe every
// image plugin on the first note's way to the screen.
class IconMadeWhenUsed : public QIconEngine {
public:
    explicit IconMadeWhenUsed(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The style has these pictures: asking would read them.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("IconMadeWhenUsed"); }
    QIconEngine *clone() const override { return new IconMadeWhenUsed(*this); }

private:
    const QIcon &icon()
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

bool isOverflowButton(QStyle::StandardPixmap icon)
{
    return icon == QStyle::SP_ToolBarHorizontalExtensionButton || icon == QStyle::SP_ToolBarVerticalExtensionButton;
}

} // namespace

QIcon SharedIconsStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // An option may ask for a particular state or size: only the plain
    // request, the one every menu bar makes, is kept.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    auto kept = m_icons.constFind(int(icon));
    if (kept == m_icons.constEnd()) {
        QIcon made;
        if (isOverflowButton(icon))
            made = QIcon(new IconMadeWhenUsed([this, icon] { return QProxyStyle::standardIcon(icon, nullptr, nullptr); }));
        else
            made = QProxyStyle::standardIcon(icon, nullptr, nullptr);
        kept = m_icons.insert(int(icon), made);
    }
    return *kept;
}

int SharedIconsStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                QStyleHintReturn *returnData) const
{
    if (hint == SH_Widget_Animation_Duration)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void SharedIconsStyle::install()
{
    // Setting a style resets the palette to the style's own; the notes keep
    // the one the desktop gave.
    const QPalette palette = QApplication::palette();
    QApplication::setStyle(new SharedIconsStyle);
    QApplication::setPalette(palette);
}
