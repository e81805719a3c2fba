#include "platform/qtplatform.h"

#include "platform/folderlock.h"
#include "platform/launchcontext.h"
#include "platform/qtprinter.h"
#include "platform/staysontop.h"
#include "platform/trash.h"
#include "platform/userfolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <unistd.h>

#include <utility>

// The package's build names the system folder its program is installed in;
// every other build runs from a folder of its own, which holds its notes.
#ifndef PINVELO_SYSTEM_DIR
#define PINVELO_SYSTEM_DIR ""
#endif

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case MsgBox::StyleCritical:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case MsgBox::StyleExclamation:
        return QMessageBox::Warning;
    case MsgBox::StyleInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QtPlatform::QtPlatform()
{
    m_pointerRestore.setSingleShot(true);
    m_pointerRestore.setInterval(0);
    QObject::connect(&m_pointerRestore, &QTimer::timeout, [this] { showPointerNow(); });

    // The running executable, links resolved: its folder holds the notes.
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    QString path = exe.canonicalFilePath();
    if (path.isEmpty())
        path = QCoreApplication::applicationFilePath();
    QFileInfo info(path);
    m_dir = UserFolders::programFolder(info.absolutePath(), QStringLiteral(PINVELO_SYSTEM_DIR), QDir::homePath());
    m_baseName = info.completeBaseName();
    if (m_baseName.isEmpty())
        m_baseName = info.fileName();
    m_userInput.install();
}

QtPlatform::~QtPlatform() = default;

int QtPlatform::messageBox(const QString &prompt, int style, const QString &title)
{
    if (!m_waitsForAnswers) {
        // The program is ending with nobody to answer: the box would hold
        // the end up until the session kills us. Its words go to the log.
        QString line = prompt;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(line));
        std::fflush(stderr);
        return MsgBox::defaultButton(style);
    }
    showPointerNow();
    QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const bool yesNo = (style & 7) == MsgBox::StyleYesNo;
    if (yesNo) {
        QAbstractButton *yes = box.addButton(QMessageBox::Yes);
        QAbstractButton *no = box.addButton(QMessageBox::No);
        box.setDefaultButton(static_cast<QPushButton *>((style & MsgBox::StyleDefaultButton2) ? no : yes));
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MsgBox::Yes : MsgBox::No;
    }
    box.addButton(QMessageBox::Ok);
    box.exec();
    return MsgBox::Ok;
}

// Changing the pointer is a request to the display for every window we
// have. A command that sets and clears the busy pointer once for each of
// many windows (closing them all, say) would redraw every window's pointer
// twice per window closed. So the busy pointer shows at once, and the normal
// one comes back when the program next waits for the user, unless it was
// made busy again by then.
//
// Before any window is on the screen there is nothing to show it on: it
// shows once the first window is there and drawn, if the program is still
// busy by then. Asked for earlier, it would only have the first window wait
// while the pointer's pictures are read.
void QtPlatform::setBusyPointer()
{
    m_busy = true;
    m_pointerRestore.stop();
    if (m_cursorBusy || m_firstWindow.waiting())
        return;
    m_firstWindow.callOnce([this] { showBusyNow(); });
}

void QtPlatform::showBusyNow()
{
    if (!m_busy || m_cursorBusy)
        return;
    m_cursorBusy = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::setDefaultPointer()
{
    m_busy = false;
    if (m_cursorBusy)
        m_pointerRestore.start();
}

void QtPlatform::showPointerNow()
{
    m_pointerRestore.stop();
    if (m_cursorBusy && !m_busy) {
        m_cursorBusy = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

void QtPlatform::endProgram()
{
    // At once: no other window's close handling runs. Every note file and
    // the settings file are written whole before this point, so there is
    // nothing left to flush but our own lock.
    if (m_lock)
        m_lock->unlock();
    std::fflush(nullptr);
    ::_exit(0);
}

void QtPlatform::setStaysOnTop(QWidget *window, bool onTop)
{
    recordStaysOnTop(window, onTop);
    askWindowManagerStaysOnTop(window, onTop);
}

void QtPlatform::activateWindow(QWidget *window)
{
    const bool minimized = window->isMinimized();
    const bool unmaximize = minimized && (window->windowState() & Qt::WindowMaximized);
    const QByteArray launch = std::exchange(m_launchId, QByteArray());
    LaunchContext::markWindow(window, launch);
    const bool asked = askWindowManagerActivate(window, m_userInput.last(), unmaximize);
    LaunchContext::endLaunchFeedback(window, launch);
    if (asked)
        return;
    if (minimized)
        window->setWindowState(Qt::WindowNoState);
    window->activateWindow();
}

void QtPlatform::takeLaunchContext(const QByteArray &startupId, unsigned long userTime)
{
    unsigned long time = userTime ? userTime : LaunchContext::timeInStartupId(startupId);
    if (!time)
        time = LaunchContext::x11ServerTime();
    if (time)
        m_userInput.setLast(time);
    m_launchId = startupId;
}

QStringList QtPlatform::rescueFolders() const
{
    return UserFolders::rescueFolders(qEnvironmentVariable("XDG_STATE_HOME"), QDir::homePath(), QDir::tempPath(),
                                      ::geteuid());
}

bool QtPlatform::moveToTrash(const QString &path)
{
    const Trash trash(UserFolders::dataHome(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));
    return trash.take(path, now());
}

QStringList QtPlatform::arguments() const
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

bool QtPlatform::anotherCopyRunning()
{
    if (m_lockChecked)
        return m_anotherCopy;
    m_lockChecked = true;
    // A hidden lock beside the executable, held for the whole run.
    m_lock = std::make_unique<QLockFile>(m_dir + QLatin1Char('/') + FolderLock::fileName(m_baseName));
    // A folder that will not hold a lock (read-only, say) cannot tell, and
    // refusing to start would keep the user from their notes.
    m_anotherCopy = FolderLock::take(*m_lock) == FolderLock::Outcome::HeldHere;
    return m_anotherCopy;
}

std::unique_ptr<Printer> QtPlatform::openPrinter(const QString &pdfPath)
{
    return std::make_unique<QtPrinter>(pdfPath, [this](const QString &path) {
        // The user looks for the page at the printer: say where it went.
        setDefaultPointer();
        messageBox(QStringLiteral("La fiche a été enregistrée dans le fichier ") + path + QLatin1Char('.'),
                   MsgBox::StyleInformation, m_baseName);
    });
}
