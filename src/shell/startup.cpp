/*
 * Stateless start-up helpers: one tests the arguments, one moves a window, and one only builds a
 * text, which the caller has to show.
 */
#include "shell/startup.h"

#include "text/textrules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool isStartSwitch(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' ')).toUpper() == QLatin1String("/D");
}

void centerOnScreen(QWidget *window, const QSize &outerSize)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // With no primary screen the window stays where it is.
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // A 401-pixel frame on a 1920-pixel screen starting at 0 gives 759.5, which int() cuts to 759.
    const double left = s.left() + (s.width() - outerSize.width()) / 2.0;
    const double top = s.top() + (s.height() - outerSize.height()) / 2.0;
    window->move(int(left), int(top));
}

QString secondCopyMessage(const QString &baseName)
{
    using TextRules::kCrLf;
    return QStringLiteral("Une instance de l'application ") + baseName
        + QStringLiteral(" est déjà en cours : vous ne pouvez lancer qu'une copie de cette Application.")
        + kCrLf + QStringLiteral("- Avez-vous fermé la fenêtre A propos ?") + kCrLf
        + QStringLiteral("- Y-a-t'il une fenêtre encore en icône ?");
}
