#pragma once

#include "platform/scriptedplatform.h"
#include "shell/appstate.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh program state in a temporary folder, with the scripted platform,
// placed there as the program places itself.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_dir = QDir(m_tmp.path()).canonicalPath();
        platform = std::make_unique<ScriptedPlatform>(m_dir);
        app = std::make_unique<AppState>(*platform, locateProgram(*platform));
        m_oldCwd = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(m_oldCwd); }

    // The program as it starts from another place (a folder that is gone,
    // a help file beside it): a fresh state, as the next process has. Call
    // it before any window is made; whatever held the old state goes too.
    virtual void startFrom(const ProgramPlace &place) { app = std::make_unique<AppState>(*platform, place); }
    // The place as the program finds it now, in the platform's folder.
    void startAgain() { startFrom(locateProgram(*platform)); }

    QString dir() const { return m_dir; }
    QString path(const QString &name) const { return m_dir + QLatin1Char('/') + name; }

    void writeBytes(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray readBytes(const QString &name) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }
    bool exists(const QString &name) const { return QFile::exists(path(name)); }

    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<AppState> app;

private:
    QTemporaryDir m_tmp;
    QString m_dir;
    QString m_oldCwd;
};
