#include "platform/qtplatform.h"
#include "shell/appstate.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QtPlatform platform;
    AppState app(platform);
    QMainWindow window;
    window.setWindowTitle(platform.executableBaseName());
    window.show();
    return application.exec();
}
