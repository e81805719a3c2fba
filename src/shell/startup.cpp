#include "shell/startup.h"

#include "platform/platform.h"
#include "shell/appstate.h"
#include "shell/filehelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool isStartSwitch(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' ')).toUpper() == QLatin1String("/D");
}

void initAppState(AppState &app)
{
    app.crLf = QStringLiteral("\r\n");
    app.appDir = app.platform.executableDir();
    if (!app.appDir.endsWith(QLatin1Char('/')))
        app.appDir += QLatin1Char('/');
    app.settingsFile.setPath(app.appDir + app.baseName() + QStringLiteral(".INI"));
    const QString help = app.appDir + app.baseName() + QStringLiteral(".HLP");
    if (fileExists(help))
        app.helpFile = help;
}

void centerOnScreen(QWidget *window, const QSize &outerSize)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const double left = s.left() + (s.width() - outerSize.width()) / 2.0;
    const double top = s.top() + (s.height() - outerSize.height()) / 2.0;
    window->move(int(left), int(top));
}

QString secondCopyMessage(const QString &baseName, const QString &crLf)
{
    return QStringLiteral("Une instance de l'application ") + baseName
        + QStringLiteral(" est déjà en cours : vous ne pouvez lancer qu'une copie de cette Application.")
        + crLf + QStringLiteral("- Avez-vous fermé la fenêtre A propos ?") + crLf
        + QStringLiteral("- Y-a-t'il une fenêtre encore en icône ?");
}
