/*
 * Ties message boxes, the pointer, window activation, printing and the one-copy lock to Qt and the
 * desktop. The pointer asked for and the one shown are kept apart, and the launch id given to
 * takeLaunchContext waits here until the next activateWindow uses it up.
 */
#pragma once

#include "platform/activation.h"
#include "platform/firstexposure.h"
#include "platform/platform.h"

#include <QLockFile>
#include <QTimer>

#include <memory>

// The platform on the real desktop, through Qt.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    int messageBox(const QString &prompt, int style, const QString &title) override;
    void stopWaitingForAnswers() override { m_waitsForAnswers = false; }
    void setBusyPointer() override;
    void setDefaultPointer() override;
    bool busyPointerShown() const override { return m_busy; }
    [[noreturn]] void endProgram() override;
    QString executableDir() const override { return m_dir; }
    QString executableBaseName() const override { return m_baseName; }
    QStringList arguments() const override;
    bool anotherCopyRunning() override;
    // False until anotherCopyRunning has been called, as that call creates the lock and tries to
    // take it.
    bool holdsFolderLock() const override { return m_lock && m_lock->isLocked(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    void showHelp(const QString &helpFile, int contextId) override;
    std::unique_ptr<Printer> openPrinter(const QString &pdfPath) override;
    void setStaysOnTop(QWidget *window, bool onTop) override;
    void activateWindow(QWidget *window) override;
    void takeLaunchContext(const QByteArray &startupId, unsigned long userTime) override;
    QStringList rescueFolders() const override;
    bool moveToTrash(const QString &path) override;

private:
    QString m_dir;
    QString m_baseName;
    // The pointer on screen catches up with the one asked for.
    void showPointerNow();
    void showBusyNow();

    bool m_waitsForAnswers = true;
    bool m_busy = false;       // as asked
    // True while our override cursor is on Qt's stack, so that each push is matched by one restore
    // even when busy is asked for twice.
    bool m_cursorBusy = false; // as shown
    // Single shot at 0 ms: it fires once control is back in the event loop, so default then busy
    // within one command leaves the shown pointer alone.
    QTimer m_pointerRestore;
    FirstExposure m_firstWindow;
    UserInputTime m_userInput;
    QByteArray m_launchId; // the launch the next activation answers
    // Set by the first check; later calls return m_anotherCopy without trying the lock again.
    bool m_lockChecked = false;
    bool m_anotherCopy = false;
    std::unique_ptr<QLockFile> m_lock;
};
