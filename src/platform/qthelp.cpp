#include "platform/qtplatform.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

// The help window: the help file is HTML with one anchor per context
// number ("ctx100"); context 0 is the top of the file.
void QtPlatform::showHelp(const QString &helpFile, int contextId)
{
    static QPointer<QTextBrowser> viewer;
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowTitle(QStringLiteral("Aide"));
        viewer->resize(560, 480);
        viewer->setOpenExternalLinks(false);
    }
    const QUrl url = QUrl::fromLocalFile(helpFile);
    viewer->setSource(url, QTextDocument::HtmlResource);
    if (contextId != 0)
        viewer->scrollToAnchor(QStringLiteral("ctx%1").arg(contextId));
    else
        viewer->scrollToAnchor(QStringLiteral("ctx0"));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}
