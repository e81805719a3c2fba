// Keeping a window above the others, the one way both the note window and
// the About window do it.
#include "platform/keepabove.h"
#include "platform/scriptedplatform.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Two windows side by side, the other one shown and active, as when a note
// or the About window is kept above while the user works elsewhere.
class KeepAboveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_other.setGeometry(40, 40, 200, 150);
        m_other.show();
        m_other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_other));
        m_window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_window.setGeometry(300, 120, 250, 180);
    }

    ScriptedPlatform m_platform{QString()};
    QWidget m_other;
    QWidget m_window;
};

// Each change goes through the platform once, leaves the window's other
// flags, place and size alone, and ends with the window shown and active,
// whether it was shown before or not and whichever way the state goes.
TEST_F(KeepAboveTest, ChangesTheStateThroughThePlatformAndBringsTheWindowForward)
{
    const Qt::WindowFlags otherFlags = m_window.windowFlags();
    const QRect place = m_window.geometry();
    for (const bool above : {true, false, true}) {
        SCOPED_TRACE(above);
        m_other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_other));
        const qsizetype callsBefore = m_platform.staysOnTopCalls.size();

        keepAbove(m_platform, &m_window, above);

        ASSERT_EQ(m_platform.staysOnTopCalls.size(), callsBefore + 1);
        EXPECT_EQ(m_platform.staysOnTopCalls.last().window, &m_window);
        EXPECT_EQ(m_platform.staysOnTopCalls.last().onTop, above);
        EXPECT_EQ(keptAbove(&m_window), above);
        EXPECT_EQ(m_window.windowFlags() & ~Qt::WindowStaysOnTopHint, otherFlags) << "the other flags stay";
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window)) << "the window changed is not the active one";
        EXPECT_EQ(m_window.geometry(), place);
    }
}

// The state read back is the window's own: a window never kept above is
// not, and a window given the flag some other way is.
TEST(KeptAbove, ReadsTheWindowsOwnState)
{
    QWidget plain;
    EXPECT_FALSE(keptAbove(&plain));
    QWidget flagged;
    flagged.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(keptAbove(&flagged));
}

} // namespace
