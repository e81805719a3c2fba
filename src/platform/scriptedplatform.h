#pragma once

#include "platform/platform.h"

#include <QList>

// The test double of the platform: answers message boxes from a script,
// records every call, and records "program ended" instead of leaving.
class ScriptedPlatform : public Platform {
public:
    struct Message {
        QString prompt;
        int style = 0;
        QString title;
        bool pointerWasBusy = false; // the pointer when the box appeared
    };

    explicit ScriptedPlatform(QString dir, QString baseName = QStringLiteral("pinvelo"));

    int messageBox(const QString &prompt, int style, const QString &title) override;
    void setBusyPointer() override;
    void setDefaultPointer() override;
    bool busyPointerShown() const override { return m_busy; }
    void endProgram() override;
    QString executableDir() const override { return m_dir; }
    QString executableBaseName() const override { return m_baseName; }
    QStringList arguments() const override { return m_arguments; }
    bool anotherCopyRunning() override { return m_anotherCopy; }
    QDateTime now() const override { return m_now; }

    // Script and inspection.
    void queueAnswer(int button) { m_answers.append(button); }
    void setArguments(const QStringList &args) { m_arguments = args; }
    void setAnotherCopyRunning(bool running) { m_anotherCopy = running; }
    void setNow(const QDateTime &now) { m_now = now; }
    void setDir(const QString &dir) { m_dir = dir; }

    const QList<Message> &messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    bool programEnded() const { return m_ended; }
    int busyCalls() const { return m_busyCalls; }
    int defaultCalls() const { return m_defaultCalls; }

private:
    QString m_dir;
    QString m_baseName;
    QStringList m_arguments;
    bool m_anotherCopy = false;
    QDateTime m_now;
    QList<int> m_answers;
    QList<Message> m_messages;
    bool m_busy = false;
    bool m_ended = false;
    int m_busyCalls = 0;
    int m_defaultCalls = 0;
};
