#include "platform/qtplatform.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// The pointer as the display shows it: Qt's override cursor, if any.
bool busyOnScreen()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

class DesktopPointer : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    QtPlatform desktop;
};

TEST_F(DesktopPointer, BusyAtOnceNormalWhenTheProgramNextWaits)
{
    ASSERT_FALSE(busyOnScreen());
    desktop.setBusyPointer();
    EXPECT_TRUE(desktop.busyPointerShown());
    EXPECT_TRUE(busyOnScreen());

    desktop.setDefaultPointer();
    EXPECT_FALSE(desktop.busyPointerShown());
    QCoreApplication::processEvents();
    EXPECT_FALSE(busyOnScreen());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopPointer, BusyAgainBeforeTheProgramWaitsKeepsItBusyWithoutStacking)
{
    // As closing many windows does: busy and normal again for each.
    for (int i = 0; i < 3; ++i) {
        desktop.setBusyPointer();
        desktop.setBusyPointer();
        desktop.setDefaultPointer();
        EXPECT_TRUE(busyOnScreen());
    }
    desktop.setBusyPointer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(busyOnScreen());

    // One normal pointer undoes it all.
    desktop.setDefaultPointer();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopPointer, NormalWithoutBusyChangesNothing)
{
    desktop.setDefaultPointer();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(desktop.busyPointerShown());
}

} // namespace
