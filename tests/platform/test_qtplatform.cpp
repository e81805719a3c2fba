#include "platform/firstexposure.h"
#include "platform/qtplatform.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window that tells when it is first drawn.
class PaintProbe : public QWidget {
public:
    explicit PaintProbe(std::function<void()> onFirstPaint) : m_onFirstPaint(std::move(onFirstPaint)) {}
    bool painted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!painted)
            m_onFirstPaint();
        painted = true;
    }

private:
    std::function<void()> m_onFirstPaint;
};

// The pointer as the display shows it: Qt's override cursor, if any.
bool busyOnScreen()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// The busy pointer shows on the program's windows: these cases have one on
// the screen, as the program has once its first note is up.
class DesktopPointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    QWidget window;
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

// At start-up no window is on the screen yet: the busy pointer shows once
// the first one is there and drawn, if the program is busy still; made
// normal before that, nothing ever shows.
TEST(DesktopPointerAtStartup, BusyShowsOnceTheFirstWindowIsDrawn)
{
    for (const bool normalFirst : {false, true}) {
        SCOPED_TRACE(normalFirst ? "normal again before the window is up" : "still busy when it is up");
        ASSERT_FALSE(FirstExposure::anyWindowExposed()) << "a window of another case was left on the screen";
        QtPlatform desktop;
        desktop.setBusyPointer();
        EXPECT_TRUE(desktop.busyPointerShown());
        EXPECT_FALSE(busyOnScreen());
        if (normalFirst)
            desktop.setDefaultPointer();

        bool busyWhenDrawn = true;
        PaintProbe window([&] { busyWhenDrawn = busyOnScreen(); });
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.painted; }));
        EXPECT_FALSE(busyWhenDrawn) << "the window is drawn first";
        QCoreApplication::processEvents();
        EXPECT_EQ(busyOnScreen(), !normalFirst);

        desktop.setDefaultPointer();
        QCoreApplication::processEvents();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(DesktopPointer, NormalWithoutBusyChangesNothing)
{
    desktop.setDefaultPointer();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(desktop.busyPointerShown());
}

// Off X11 (here offscreen) no window manager is asked: Qt's own record of
// the window carries the state, set on the window as it stands, and a window
// not shown yet takes it when it is shown.
TEST(DesktopStaysOnTop, ChangesTheWindowAsItStandsShownOrNot)
{
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst);
        QtPlatform desktop;
        QWidget window;
        window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window.setGeometry(120, 80, 300, 200);
        if (shownFirst) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        const WId id = shownFirst ? window.winId() : 0;
        const QRect place = window.geometry();

        desktop.setStaysOnTop(&window, true);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(window.windowFlags() & ~Qt::WindowStaysOnTopHint,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) << "the other flags stay";
        EXPECT_EQ(window.isVisible(), shownFirst) << "showing is the caller's";
        if (!shownFirst) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        if (shownFirst) {
            EXPECT_EQ(window.winId(), id) << "the native window was made again";
        }
        EXPECT_EQ(window.geometry(), place);

        const WId shownId = window.winId();
        desktop.setStaysOnTop(&window, false);
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(window.winId(), shownId);
        EXPECT_EQ(window.geometry(), place);
        EXPECT_TRUE(window.isVisible());
    }
}

} // namespace
