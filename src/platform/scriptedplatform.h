#pragma once

#include "platform/platform.h"
#include "platform/recordingprinter.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

// The test double of the platform: answers message boxes from a script,
// records every call, and records "program ended" instead of leaving.
class ScriptedPlatform : public Platform {
public:
    struct Message {
        QString prompt;
        int style = 0;
        QString title;
        bool pointerWasBusy = false; // the pointer when the box appeared
        bool waited = true;          // false once answers are no longer waited for
    };

    explicit ScriptedPlatform(QString dir, QString baseName = QStringLiteral("pinvelo"));

    int messageBox(const QString &prompt, int style, const QString &title) override;
    void stopWaitingForAnswers() override { m_waitsForAnswers = false; }
    bool waitsForAnswers() const { return m_waitsForAnswers; }
    void setBusyPointer() override;
    void setDefaultPointer() override;
    bool busyPointerShown() const override { return m_busy; }
    void endProgram() override;
    QString executableDir() const override { return m_dir; }
    QString executableBaseName() const override { return m_baseName; }
    QStringList arguments() const override { return m_arguments; }
    bool anotherCopyRunning() override { return m_anotherCopy; }
    // No other copy running, and the lock not refused for another reason.
    bool holdsFolderLock() const override { return !m_anotherCopy && m_lockTaken; }
    QDateTime now() const override { return m_now; }
    // A recording printer that the platform keeps, so that a test can look
    // at it after the caller is done with it.
    std::unique_ptr<Printer> openPrinter(const QString &pdfPath) override;

    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    void showHelp(const QString &helpFile, int contextId) override;
    // Recorded, and kept in Qt's record of the window as the desktop's
    // platform does where no window manager is asked (offscreen).
    void setStaysOnTop(QWidget *window, bool onTop) override;
    // Hidden folders inside the test's folder unless a test sets its own.
    QStringList rescueFolders() const override { return m_rescueFolders; }
    void setRescueFolders(const QStringList &folders) { m_rescueFolders = folders; }
    // Recorded; a test that gives the platform a data folder gets the real
    // Trash made there (dated by the platform's clock), and without one the
    // Trash refuses every file, as a file system with no trash does.
    bool moveToTrash(const QString &path) override;
    void setTrashDataHome(const QString &dataHome) { m_trashDataHome = dataHome; }
    QStringList trashCalls;

    // Script and inspection.
    void queueFont(std::optional<FontChoice> answer) { m_fontAnswers.append(answer); }
    void queueColor(std::optional<QColor> answer) { m_colorAnswers.append(answer); }
    QList<FontChoice> fontRequests;
    QList<QColor> colorRequests;
    struct HelpCall {
        QString file;
        int context;
    };
    QList<HelpCall> helpCalls;
    struct StaysOnTopCall {
        QWidget *window;
        bool onTop;
    };
    QList<StaysOnTopCall> staysOnTopCalls;
    // Recorded in order, then done as the desktop's platform does where no
    // window manager is asked (offscreen): a minimized window is put back
    // to the normal state, then activated.
    void activateWindow(QWidget *window) override;
    QList<QWidget *> activateCalls;
    // Recorded; the activation that follows it is recorded as usual.
    void takeLaunchContext(const QByteArray &startupId, unsigned long userTime) override
    {
        launchContexts.append({startupId, userTime});
    }
    struct LaunchContextCall {
        QByteArray startupId;
        unsigned long userTime;
    };
    QList<LaunchContextCall> launchContexts;

    void queueAnswer(int button) { m_answers.append(button); }
    void setArguments(const QStringList &args) { m_arguments = args; }
    void setAnotherCopyRunning(bool running) { m_anotherCopy = running; }
    // A folder that will not hold the lock (read-only, say): the start goes
    // on without it.
    void setLockTaken(bool taken) { m_lockTaken = taken; }
    void setNow(const QDateTime &now) { m_now = now; }
    void setDir(const QString &dir) { m_dir = dir; }
    // Runs on every printer opened, before it is handed out: refusals,
    // failures, page width.
    void setPrinterSetup(std::function<void(RecordingPrinter &)> setup) { m_printerSetup = std::move(setup); }
    // Hands out the factory's printers instead of recording ones (a real
    // printer writing a PDF, say); lastPrinter() then stays null.
    using PrinterFactory = std::function<std::unique_ptr<Printer>(const QString &pdfPath)>;
    void setPrinterFactory(PrinterFactory factory) { m_printerFactory = std::move(factory); }

    const QList<Message> &messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    bool programEnded() const { return m_ended; }
    int busyCalls() const { return m_busyCalls; }
    int defaultCalls() const { return m_defaultCalls; }
    // The last printer opened (null before any), and the PDF paths asked for.
    RecordingPrinter *lastPrinter() const { return m_printers.empty() ? nullptr : m_printers.back().get(); }
    const QStringList &printerPdfPaths() const { return m_printerPdfPaths; }

private:
    QList<std::optional<FontChoice>> m_fontAnswers;
    QList<std::optional<QColor>> m_colorAnswers;
    QString m_dir;
    QString m_baseName;
    QStringList m_arguments;
    bool m_anotherCopy = false;
    bool m_lockTaken = true;
    bool m_waitsForAnswers = true;
    QStringList m_rescueFolders;
    QString m_trashDataHome;
    QDateTime m_now;
    QList<int> m_answers;
    QList<Message> m_messages;
    bool m_busy = false;
    bool m_ended = false;
    int m_busyCalls = 0;
    int m_defaultCalls = 0;
    std::function<void(RecordingPrinter &)> m_printerSetup;
    PrinterFactory m_printerFactory;
    std::vector<std::unique_ptr<RecordingPrinter>> m_printers;
    QStringList m_printerPdfPaths;
};
